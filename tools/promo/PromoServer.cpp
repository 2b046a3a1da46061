/*
 * Serves the promotion protocol on the loopback interface through two listeners: an httplib server
 * for well-formed replies and a plain socket for replies that break HTTP. start() registers the
 * routes, binds both and gives each a thread; stop() wakes and joins them. Handlers run on
 * httplib's threads while the caller changes apps, pictures, fixed replies and holds, so that
 * shared state is guarded by mutex_. A request is logged before it waits on a hold, which lets a
 * caller see that it has arrived, change the reply and then release it.
 */
#include "tools/promo/PromoServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <httplib.h>

#include "tools/promo/PictureMaker.h"

namespace spin::tools {

// The picture names match those of addDefaultPictures, which is a separate call; until a picture
// is added, its URL answers 404.
PromoServer::PromoServer() : http_(std::make_unique<httplib::Server>()) {
    apps_ = {{"a_DOT_b", "promo0.gif", "Landscape"},
             {"c_DOT_d", "promo1.gif", "Portrait"},
             {"e_DOT_f", "promo2.gif", "Landscape"}};
}

// Joins the threads through stop(), since destroying a joinable std::thread terminates the
// process.
PromoServer::~PromoServer() {
    stop();
}

// Meaningful once start() has bound the port, as port 0 leaves the choice to the system.
std::string PromoServer::root() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

// kind selects the broken reply in serveRaw: "noheaders", "garbage" or "cut"; other values get a
// connection closed without data.
std::string PromoServer::rawUrl(const std::string& kind) const {
    return "http://127.0.0.1:" + std::to_string(rawPort_) + "/" + kind;
}

void PromoServer::addDefaultPictures() {
    addPicture("promo0.gif", PictureMaker::gif(60, 40, 3));
    addPicture("promo1.gif", PictureMaker::gif(40, 60, 3));
    addPicture("promo2.gif", PictureMaker::gif(60, 40, 4));
    addPicture("still.png", PictureMaker::png(60, 40, Rgba{200, 40, 160, 255}));
}

void PromoServer::setApps(std::vector<PromotedApp> apps) {
    std::lock_guard lock(mutex_);
    apps_ = std::move(apps);
}
void PromoServer::addPicture(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    pictures_[name] = std::move(bytes);
}
// Takes precedence over the built-in answer for that endpoint, including its status, and also
// works for names answer() does not know. Setting it again replaces the earlier reply.
void PromoServer::setReply(const std::string& endpoint, std::string body, int status) {
    std::lock_guard lock(mutex_);
    replies_[endpoint] = {std::move(body), status};
}
// Requests to the endpoint are still logged but get no reply until release() or stop(). A picture
// is held under "pictures/" plus its name.
void PromoServer::hold(const std::string& endpoint) {
    std::lock_guard lock(mutex_);
    held_.insert(endpoint);
}
void PromoServer::release(const std::string& endpoint) {
    {
        std::lock_guard lock(mutex_);
        held_.erase(endpoint);
    }
    changed_.notify_all();
}

std::vector<std::string> PromoServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> PromoServer::endpoints() const {
    std::vector<std::string> out;
    // requests() takes the lock and returns a copy, so the loop runs unlocked. Without a '?' the
    // whole entry is kept.
    for (const std::string& r : requests()) out.push_back(r.substr(0, r.find('?')));
    return out;
}

int PromoServer::count(const std::string& endpoint) const {
    int n = 0;
    for (const std::string& e : endpoints()) n += e == endpoint;
    return n;
}

std::size_t PromoServer::hugeBytesSent() const {
    std::lock_guard lock(mutex_);
    return hugeSent_;
}

void PromoServer::waitIfHeld(const std::string& endpoint) {
    std::unique_lock lock(mutex_);
    // The mutex is let go while waiting, so release() can get in. Checking stopping_ as well frees
    // held handlers when the server shuts down.
    changed_.wait(lock, [&] { return stopping_ || !held_.count(endpoint); });
}

namespace {
// Finds a parameter's raw value, without percent-decoding, or an empty string. In
// "x=5&PromoAppID=a_DOT_b" the match for PromoAppID is at 4, after '&', and the value runs to the
// end.
std::string param(const std::string& query, const std::string& name) {
    const std::string key = name + "=";
    std::size_t at = 0;
    while ((at = query.find(key, at)) != std::string::npos) {
        // Accepts a match only at the start of a parameter, so looking for "AppID" does not stop
        // inside "PromoAppID".
        if (at == 0 || query[at - 1] == '&' || query[at - 1] == '?') {
            const std::size_t end = query.find('&', at);
            return query.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
        }
        at += key.size();
    }
    return {};
}
} // namespace

// The protocol's replies, plain text as the game reads them.
std::string PromoServer::answer(const std::string& endpoint, const std::string& query, int& status) {
    // Held to the end, because appOf returns pointers into apps_ that setApps could invalidate.
    std::lock_guard lock(mutex_);
    status = 200;
    if (auto it = replies_.find(endpoint); it != replies_.end()) {
        status = it->second.second;
        return it->second.first;
    }
    auto appOf = [&](const std::string& id) -> const PromotedApp* {
        for (const PromotedApp& a : apps_)
            if (a.id == id) return &a;
        return nullptr;
    };
    if (endpoint == "registernewappid" || endpoint == "registerappiddeviceid" || endpoint == "getisadenabledfromappid")
        return "1";
    if (endpoint == "getcategoryidfromourappid") return "\"7\"";
    if (endpoint == "getallappidsfromdeviceid") {
        std::string list = "[";
        // Two apps a and b give ["a","b"]; no apps give [].
        for (std::size_t i = 0; i < apps_.size(); ++i) list += (i ? ",\"" : "\"") + apps_[i].id + "\"";
        return list + "]";
    }
    if (endpoint == "getimagefromappid") {
        const PromotedApp* a = appOf(param(query, "PromoAppID"));
        if (!a) return "\"0\"";
        // A picture that starts with "http" or contains a colon is passed on as it stands; a bare
        // name such as promo0.gif becomes a URL under this server's pictures/ path.
        const bool full = a->picture.rfind("http", 0) == 0 || a->picture.find(':') != std::string::npos;
        return "\"" + (full ? a->picture : root() + "pictures/" + a->picture) + "\"";
    }
    if (endpoint == "getorientationfromappid") {
        const PromotedApp* a = appOf(param(query, "PromoAppID"));
        // An unknown app gets "Landscape" instead of an error.
        return "\"" + (a ? a->orientation : std::string("Landscape")) + "\"";
    }
    if (endpoint == "appidimpressioncount" || endpoint == "appidclickcount" ||
        endpoint == "appiddeviceidconversioncount")
        return "1";
    status = 404;
    return "unknown request";
}

void PromoServer::route() {
    auto protocol = [this](const httplib::Request& req, httplib::Response& res) {
        const std::string endpoint = req.matches[1];
        std::string query;
        // Taken from the raw request target, so the log and param() see the query exactly as the
        // client sent it.
        const std::size_t q = req.target.find('?');
        if (q != std::string::npos) query = req.target.substr(q + 1);
        {
            // The inner scope ends the lock before waitIfHeld takes the same mutex.
            std::lock_guard lock(mutex_);
            requests_.push_back(endpoint + (query.empty() ? "" : "?" + query));
        }
        waitIfHeld(endpoint);
        int status = 200;
        // Worked out after the hold, so a setReply() made while the request waits still takes
        // effect.
        std::string body = answer(endpoint, query, status);
        res.status = status;
        res.set_content(body, "text/plain");
    };
    http_->Get(R"(/prod_Android/([A-Za-z]+))", protocol);
    http_->Get(R"(/prod/([A-Za-z]+))", protocol);
    http_->Get(R"(/AppPromoAndroid/([A-Za-z]+))", protocol);

    http_->Get(R"(/pictures/([A-Za-z0-9_.-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        {
            std::lock_guard lock(mutex_);
            requests_.push_back("pictures/" + name);
        }
        waitIfHeld("pictures/" + name);
        // Kept while the bytes are copied into the response, since addPicture may replace them
        // from another thread.
        std::lock_guard lock(mutex_);
        auto it = pictures_.find(name);
        if (it == pictures_.end()) {
            res.status = 404;
            return;
        }
        res.set_content(it->second, "application/octet-stream");
    });

    // Endless chunked data: 64 KB chunks until the client hangs up.
    http_->Get("/case/huge", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [this](std::size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'x');
            // The loop ends by itself after 4096 chunks, 256 MiB in all, if the client keeps
            // reading.
            for (int i = 0; i < 4096; ++i) {
                if (!sink.write(chunk.data(), chunk.size())) return false;
                // Locked after the write, so a slow client does not block the other handlers. The
                // count covers chunks whose write succeeded.
                std::lock_guard lock(mutex_);
                hugeSent_ += chunk.size();
                if (stopping_) return false;
            }
            sink.done();
            return true;
        });
    });
    // One byte a second, for a minute.
    http_->Get("/case/drip", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
            for (int i = 0; i < 60; ++i) {
                if (!sink.write("1", 1)) return false;
                std::unique_lock lock(mutex_);
                // Serves as the one-second pause and returns early, with true, once stop() sets
                // the flag.
                if (changed_.wait_for(lock, std::chrono::seconds(1), [&] { return stopping_; })) return false;
            }
            sink.done();
            return true;
        });
    });
    http_->Get("/case/loop", [this](const httplib::Request&, httplib::Response& res) {
        {
            // Every hop is logged, so count("case/loop") tells how many redirects a client
            // followed.
            std::lock_guard lock(mutex_);
            requests_.push_back("case/loop");
        }
        res.set_redirect("/case/loop");
    });
    http_->Get("/case/tofile",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    // The body is the protocol's usual "1", so only the status tells a client that the request
    // failed.
    http_->Get("/case/status", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("1", "text/plain");
    });
}

// Replies no HTTP library would send, chosen by the request's path.
void PromoServer::serveRaw() {
    while (true) {
        pollfd p{rawSocket_, POLLIN, 0};
        // The 50 ms timeout lets the thread notice stopping_ even when nobody connects.
        if (poll(&p, 1, 50) <= 0) {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            continue;
        }
        const int c = accept(rawSocket_, nullptr, nullptr);
        if (c < 0) continue;
        char request[1024];
        const ssize_t n = recv(c, request, sizeof request - 1, 0);
        const std::string head(request, n > 0 ? static_cast<std::size_t>(n) : 0);
        std::string reply;
        // Compares the start of the request, so "/noheaders" matches with or without a query. The
        // reply is a bare body with no status line.
        if (head.find("GET /noheaders") == 0) {
            reply = "1";
        } else if (head.find("GET /garbage") == 0) {
            // A fixed formula gives the same 4096 bytes on every run: the first is 13, the second
            // 7932 & 0xff = 252.
            for (int i = 0; i < 4096; ++i) reply += static_cast<char>((i * 7919 + 13) & 0xff);
        } else if (head.find("GET /cut") == 0) {
            // Announces 100000 bytes but delivers 500 before the connection closes.
            reply =
                "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nContent-Type: text/plain\r\n\r\n" + std::string(500, 'y');
        }
        // "empty" and anything else: close without a byte.
        if (!reply.empty()) send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(c);
    }
}

bool PromoServer::start(int port) {
    route();
    // One request per connection: stopping never waits for an idle keep-alive.
    http_->set_keep_alive_max_count(1);
    // Port 0 takes any free port, otherwise the given one is tried; a failed bind leaves a value
    // that is not positive.
    port_ = port == 0 ? http_->bind_to_any_port("127.0.0.1") : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) return false;
    httpThread_ = std::thread([this] { http_->listen_after_bind(); });
    // A stop before the listener runs would be missed by it; wait for it to run.
    while (!http_->is_running()) std::this_thread::yield();

    rawSocket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The address was zeroed, so the system picks the port and getsockname reads it back. On
    // failure the HTTP thread is already running; stop() ends it.
    if (bind(rawSocket_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(rawSocket_, 16) != 0 ||
        getsockname(rawSocket_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return false;
    rawPort_ = ntohs(a.sin_port);
    // Started last, because serveRaw uses rawSocket_ from its first step.
    rawThread_ = std::thread([this] { serveRaw(); });
    return true;
}

void PromoServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that a waiter between checking its condition and going to sleep
        // cannot miss the change.
        stopping_ = true;
    }
    changed_.notify_all();
    // Comes after the wake-up: a handler still waiting on a hold would keep the listener from
    // finishing, and the join below would hang.
    if (http_) http_->stop();
    if (httpThread_.joinable()) httpThread_.join();
    if (rawThread_.joinable()) rawThread_.join();
    // Closed after the join, because serveRaw polls this socket until it returns. The -1 makes a
    // second stop(), such as the destructor's, harmless.
    if (rawSocket_ >= 0) close(rawSocket_);
    rawSocket_ = -1;
}

} // namespace spin::tools

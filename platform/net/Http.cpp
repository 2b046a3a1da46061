/*
 * Runs GET requests on one shared libcurl multi handle. get() checks the address, sets up an easy
 * handle and stores it in the pool beside its transfer; poll(), called at the start of each frame,
 * lets libcurl move the data, which arrives through onBytes(). When libcurl reports a request
 * done, finish() settles its state and poll() releases the handle. The caller's reference then
 * keeps the result alive. A handle is always taken out of the multi handle before it is cleaned
 * up.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

namespace spin {
namespace {

// libcurl holds raw pointers to errorText and to the transfer, so an entry must stay at one
// address and outlive its easy handle. The pool stores entries by unique_ptr, so growing the
// vector does not move them.
struct Entry {
    CURL* easy = nullptr;
    std::shared_ptr<HttpTransfer> transfer;
    std::array<char, CURL_ERROR_SIZE> errorText{};
};

struct Pool {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Entry>> entries;
};

Pool& pool() {
    static Pool p;
    return p;
}

// A URL as it may appear in a log line: printable and short, whatever a server sent.
std::string shown(const std::string& url) {
    std::string s;
    // Works byte by byte, so a two-byte UTF-8 character shows as two question marks.
    for (char c : url.substr(0, 160)) s += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (url.size() > 160) s += "...";
    return s;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

class HttpSystem : public System {
public:
    void beginFrame() override { Http::poll(); }
};

// Runs on the first get(), so the multi handle is null until then.
void install() {
    static bool installed = false; // systems outlive Engine::reset, so this does too
    if (installed) return;
    installed = true;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    pool().multi = curl_multi_init();
    static HttpSystem system;
    Engine::addSystem(&system, -150);
    Statics::registerReset([] { Http::cancelAll(); });
}

} // namespace

// Counts the reply into the transfer; one byte over its cap aborts it (a
// chunked reply carries no length, so libcurl's own size option cannot).
std::size_t Http::onBytes(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto* t = static_cast<HttpTransfer*>(transfer);
    const std::size_t n = size * count;
    // With a cap of 65536 and 65000 bytes held, 536 more still fit and 537 do not. Returning 0 for
    // a non-empty block makes libcurl end the transfer with a write error; the flag lets finish()
    // name the cap as the reason.
    if (t->body_.size() + n > t->cap_) {
        t->capExceeded_ = true;
        return 0;
    }
    t->body_.append(data, n);
    return n;
}

// Drops the partial body and its memory, so a failed transfer never exposes half a reply.
void Http::fail(HttpTransfer& t, const std::string& reason) {
    t.state_ = HttpTransfer::State::Failed;
    t.body_.clear();
    t.body_.shrink_to_fit();
    t.error_ = reason;
    Log::info("HTTP GET " + shown(t.url_) + " failed: " + reason);
}

std::shared_ptr<HttpTransfer> Http::get(const std::string& url, const HttpLimits& limits) {
    install();
    auto t = std::make_shared<HttpTransfer>(url);
    t->cap_ = limits.maxBytes;
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        // A refused address never reaches the pool: the caller gets a transfer that is already
        // finished.
        fail(*t, "only http and https addresses are fetched");
        return t;
    }
    if (std::any_of(url.begin(), url.end(), [](char c) { return c <= 0x20 || c == 0x7f; })) {
        fail(*t, "the address holds spaces or control characters");
        return t;
    }

    auto e = std::make_unique<Entry>();
    e->transfer = t;
    CURL* easy = e->easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, e->errorText.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The prefix check above sees only the first address, so redirects need their own protocol
    // limit.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_HTTP09_ALLOWED, 0L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "SpinRush/" SPIN_VERSION);
    curl_multi_add_handle(pool().multi, easy);
    pool().entries.push_back(std::move(e));
    return t;
}

// The entry is an Entry and the code a CURLcode, passed as types the header can name without
// libcurl. Must run before the easy handle is cleaned up, since it reads the status from it.
void Http::finish(void* entry, int code) {
    auto* e = static_cast<Entry*>(entry);
    HttpTransfer& t = *e->transfer;
    long status = 0;
    curl_easy_getinfo(e->easy, CURLINFO_RESPONSE_CODE, &status);
    t.status_ = status;
    const auto result = static_cast<CURLcode>(code);
    // Tested before the other results, because a cap hit in onBytes() arrives here as a plain
    // write error.
    if (t.capExceeded_ || result == CURLE_FILESIZE_EXCEEDED) {
        fail(t, "the reply passed the " + std::to_string(t.cap_) + "-byte cap");
    } else if (result == CURLE_TOO_MANY_REDIRECTS) {
        fail(t, "too many redirects");
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
        fail(t, "redirected to an address that is not http or https");
    } else if (result != CURLE_OK) {
        // The buffer holds the more specific text when libcurl wrote one; otherwise the general
        // text for the code is used.
        const std::string detail = e->errorText[0] ? e->errorText.data() : curl_easy_strerror(result);
        fail(t, shown(detail));
    } else if (status < 200 || status > 299) {
        fail(t, "the server answered status " + std::to_string(status));
    } else {
        t.state_ = HttpTransfer::State::Succeeded;
    }
}

void Http::poll() {
    Pool& p = pool();
    // Also covers calls before the first get(), when there is no multi handle yet.
    if (p.entries.empty()) return;
    // A transfer nobody holds any more (its routine ended) is dropped unfinished.
    std::erase_if(p.entries, [&](std::unique_ptr<Entry>& e) {
        // The entry itself holds one reference, so a count of 1 means the caller has let go.
        if (e->transfer.use_count() > 1) return false;
        curl_multi_remove_handle(p.multi, e->easy);
        curl_easy_cleanup(e->easy);
        return true;
    });
    int running = 0;
    curl_multi_perform(p.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(p.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(p.entries.begin(), p.entries.end(),
                               [&](const std::unique_ptr<Entry>& e) { return e->easy == msg->easy_handle; });
        if (it == p.entries.end()) continue;
        // The result is read here because msg is no longer valid once its handle is removed.
        finish(it->get(), msg->data.result);
        curl_multi_remove_handle(p.multi, (*it)->easy);
        curl_easy_cleanup((*it)->easy);
        p.entries.erase(it);
    }
}

std::size_t Http::activeCount() {
    // An abandoned transfer still counts until the next poll() drops it.
    return pool().entries.size();
}

// Only waits; data moves in poll(), so a pumping loop must call both. Returns at once before the
// first get().
void Http::waitForActivity(int ms) {
    if (!pool().multi) return;
    int fds = 0;
    curl_multi_poll(pool().multi, nullptr, 0, ms, &fds);
}

void Http::cancelAll() {
    Pool& p = pool();
    for (auto& e : p.entries) {
        curl_multi_remove_handle(p.multi, e->easy);
        curl_easy_cleanup(e->easy);
        // Callers may still hold the transfer, so it is marked finished to end their waiting.
        e->transfer->state_ = HttpTransfer::State::Failed;
        e->transfer->error_ = "cancelled";
        e->transfer->body_.clear();
    }
    p.entries.clear();
}

} // namespace spin

#pragma once
// A reference promotion server on loopback for the tests and for trying the
// panel by hand. It speaks the promotion protocol under "prod_Android/" and
// "prod/", serves pictures under "pictures/", records every request in
// order, and can be told to misbehave: any endpoint can be given another
// reply or status, or held until released; the "case/" paths and a second,
// raw TCP listener produce broken replies (huge, dripping, headerless,
// redirect loops, garbage, empty, cut off).
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace spin::tools {

struct PromotedApp {
    std::string id;          // as listed, with "_DOT_"
    std::string picture;     // file name under pictures/ (or a full address)
    std::string orientation; // "Portrait" or "Landscape"
};

class PromoServer {
public:
    PromoServer();
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port). False when it cannot bind.
    bool start(int port = 0);
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/", the root the game's setting takes.
    std::string root() const;
    // The raw listener's address for `kind`: "noheaders", "garbage", "empty", "cut".
    std::string rawUrl(const std::string& kind) const;

    // The apps the list names and their pictures and orientations.
    void setApps(std::vector<PromotedApp> apps);
    // Serves `bytes` at pictures/<name>.
    void addPicture(const std::string& name, std::string bytes);
    // Replaces the reply (and status) of an endpoint ("registernewappid" ...).
    void setReply(const std::string& endpoint, std::string body, int status = 200);
    // Requests to `endpoint` wait (in the server) until released.
    void hold(const std::string& endpoint);
    void release(const std::string& endpoint);

    // Every request as "endpoint?query" (endpoint without the platform folder), in arrival order.
    std::vector<std::string> requests() const;
    std::vector<std::string> endpoints() const;
    int count(const std::string& endpoint) const;
    // Bytes the huge reply managed to send before the client hung up.
    std::size_t hugeBytesSent() const;

    // Default pictures: "promo0.gif" ... "promo2.gif" (animated), "still.png".
    void addDefaultPictures();

private:
    void route();
    void serveRaw();
    std::string answer(const std::string& endpoint, const std::string& query, int& status);
    void waitIfHeld(const std::string& endpoint);

    std::unique_ptr<httplib::Server> http_;
    std::thread httpThread_;
    std::thread rawThread_;
    int port_ = 0;
    int rawPort_ = 0;
    int rawSocket_ = -1;
    bool stopping_ = false;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<PromotedApp> apps_;
    std::map<std::string, std::string> pictures_;
    std::map<std::string, std::pair<std::string, int>> replies_;
    std::set<std::string> held_;
    std::vector<std::string> requests_;
    std::size_t hugeSent_ = 0;
};

} // namespace spin::tools

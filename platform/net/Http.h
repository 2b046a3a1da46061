#pragma once
// HTTP GET over libcurl's multi interface, driven by the frame loop: each
// frame one non-blocking curl_multi_perform moves every transfer on and the
// finished ones are read from curl_multi_info_read. No thread of ours, no
// wait in the frame. Only http and https are spoken, also after redirects;
// every transfer runs under its HttpLimits. Each refusal or failure writes
// one log line starting with "HTTP".
#include <memory>
#include <string>

#include "platform/net/HttpLimits.h"
#include "platform/net/HttpTransfer.h"

namespace spin {

class Http {
public:
    // Starts a GET of `url`. A URL that is not http or https (or is malformed)
    // gives a transfer that has already failed.
    static std::shared_ptr<HttpTransfer> get(const std::string& url, const HttpLimits& limits = {});

    // Moves every transfer on without blocking; the frame loop calls it once a frame.
    static void poll();
    // Transfers still running.
    static std::size_t activeCount();
    // Blocks up to `ms` for socket activity (tools and tests pumping transfers
    // outside a frame loop; the game never calls it).
    static void waitForActivity(int ms);
    // Aborts every running transfer (they read as failed).
    static void cancelAll();

private:
    static std::size_t onBytes(char* data, std::size_t size, std::size_t count, void* transfer);
    static void fail(HttpTransfer& t, const std::string& reason);
    static void finish(void* entry, int code);
};

} // namespace spin

#pragma once
// Bounds on one web request. A server that never answers, drips a byte at a
// time, redirects for ever or sends gigabytes must not hold a routine or the
// memory of the game; each transfer gives up at the first bound it meets.
#include <cstddef>

namespace spin {

struct HttpLimits {
    long connectTimeoutMs = 5000;     // TCP (and TLS) connection established within this
    long lowSpeedBytesPerSecond = 64; // slower than this ...
    long lowSpeedSeconds = 10;        // ... for this long aborts the transfer
    long totalTimeoutMs = 30000;      // hard ceiling for the whole transfer
    std::size_t maxBytes = 64 * 1024; // reply bytes kept; one more aborts the transfer
    long maxRedirects = 3;            // redirects followed, each checked for http/https
};

// Limits for the short text replies of a service.
inline HttpLimits textReplyLimits() {
    return {};
}

// Limits for a picture download: larger replies, same time bounds.
inline HttpLimits pictureLimits() {
    HttpLimits l;
    l.maxBytes = 4 * 1024 * 1024;
    return l;
}

} // namespace spin

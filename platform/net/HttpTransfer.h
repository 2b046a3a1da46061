#pragma once
// One HTTP GET in flight or finished. Made by Http::get and filled by the
// frame loop; the caller polls finished() (typically from a routine's
// waitUntil). Dropping the last reference to a running transfer cancels it.
#include <cstddef>
#include <string>

namespace spin {

class HttpTransfer {
public:
    enum class State { Running, Succeeded, Failed };

    explicit HttpTransfer(std::string url) : url_(std::move(url)) {}

    State state() const { return state_; }
    bool finished() const { return state_ != State::Running; }
    bool succeeded() const { return state_ == State::Succeeded; }

    const std::string& url() const { return url_; }
    // The reply body (bytes, possibly binary); empty on failure.
    const std::string& body() const { return body_; }
    // HTTP status of the last response, 0 when none arrived.
    long status() const { return status_; }
    // Why the transfer failed, in a few words; empty on success.
    const std::string& error() const { return error_; }

private:
    friend class Http;
    std::string url_;
    std::string body_;
    std::string error_;
    long status_ = 0;
    std::size_t cap_ = 0;
    bool capExceeded_ = false;
    State state_ = State::Running;
};

} // namespace spin

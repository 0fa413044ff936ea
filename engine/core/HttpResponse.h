#pragma once
// HttpResponse: what an HTTP GET came back with, handed to the request's
// callback on the UI thread.

#include <string>

namespace engine {

struct HttpResponse {
    // True when the transfer finished and the status was 2xx.
    bool succeeded = false;
    // The HTTP status, 0 when no response arrived (refused, timed out, bad URL).
    long statusCode = 0;
    // The body bytes as received; also kept for a non-2xx status.
    std::string body;
    // Why the request failed; empty on success.
    std::string error;
    // The request's tag and user data, passed through untouched.
    std::string tag;
    void* userData = nullptr;
};

}  // namespace engine

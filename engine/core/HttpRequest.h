#pragma once
// HttpRequest: one HTTP GET for HttpClient. The tag and the user data are the
// caller's own and come back unchanged in the response; the client never
// reads the user data nor frees it.

#include <functional>
#include <string>

#include "engine/core/HttpResponse.h"

namespace engine {

class HttpClient;

struct HttpRequest {
    using Callback = std::function<void(HttpClient* client, const HttpResponse& response)>;

    std::string url;  // http:// or https:// only
    std::string tag;
    void* userData = nullptr;
    Callback callback;  // runs on the UI thread; may be empty
};

}  // namespace engine

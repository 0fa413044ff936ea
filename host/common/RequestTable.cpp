/*
 * Maps "module/method" keys to handlers and answers request texts through them. Both on() and
 * answer() build the key, so their form has to stay the same.
 */
#include "host/common/RequestTable.h"

#include <rapidjson/document.h>

#include "engine/core/Log.h"

namespace desktop {

void RequestTable::on(const char* module, const char* method, Handler handler) {
    handlers_[std::string(module) + "/" + method] = std::move(handler);
}

std::string RequestTable::answer(const std::string& json) {
    rapidjson::Document doc;
    // The iterative parser keeps deeply nested input from using up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    // The order matters: RapidJSON's member lookups require an object.
    const bool ok = !doc.HasParseError() && doc.IsObject() && doc.HasMember("module") && doc["module"].IsString() &&
                    doc.HasMember("method") && doc["method"].IsString();
    if (!ok) {
        LUMO_LOGW("%s: a request that is not {\"module\":…,\"method\":…} was answered \"\"", logPrefix_.c_str());
        return "";
    }
    std::string key = std::string(doc["module"].GetString()) + "/" + doc["method"].GetString();
    auto it = handlers_.find(key);
    if (it == handlers_.end()) {
        // insert() reports true only for a new key, which limits the warning to the first request.
        if (reportedUnknown_.insert(key).second) {
            LUMO_LOGW("%s: no method %s; answered \"\"", logPrefix_.c_str(), key.c_str());
        }
        return "";
    }
    auto data = doc.FindMember("data");
    return it->second(RequestArgs(data == doc.MemberEnd() ? nullptr : &data->value));
}

}  // namespace desktop

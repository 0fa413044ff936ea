#pragma once
// RequestTable: a host's answers by module and method. It reads the request
// text ({"module":…,"method":…,"data":…}), finds the row and hands the row
// its data. A text that is not such a request, and a method no row knows,
// answer "" with a warning (once per unknown method), named with the host's
// log prefix.
//
//   RequestTable table("box");
//   table.on("wifi", "getWifiTitle", [&](const RequestArgs&) { return title; });
//   std::string reply = table.answer(json);

#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "host/common/RequestArgs.h"

namespace desktop {

class RequestTable {
public:
    using Handler = std::function<std::string(const RequestArgs&)>;

    explicit RequestTable(std::string logPrefix) : logPrefix_(std::move(logPrefix)) {}

    // A later row for the same module and method replaces the earlier one.
    void on(const char* module, const char* method, Handler handler);
    std::string answer(const std::string& json);

private:
    std::string logPrefix_;
    std::unordered_map<std::string, Handler> handlers_;
    std::set<std::string> reportedUnknown_;
};

}  // namespace desktop

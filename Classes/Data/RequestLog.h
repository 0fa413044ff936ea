#pragma once
// RequestLog: every host request with its reply, and every host message, as
// JSON lines in a file, in the order they happened (the launcher's
// --requests-log option):
//
//   {"request":{"module":"wifi","method":"forget","data":{"ssid":"Home"}},"reply":""}
//   {"message":"{\"module\":\"time\",\"action\":\"gtm\",…}"}
//
// A request is written as the object it is, with the value of every
// "password" member replaced by "***"; a message is written as the exact text
// the host sent. Each line is flushed as it is written, so a crash keeps the
// log up to the last request.

#include <string>

class RequestLog {
public:
    // Starts logging to `path` (appending); false, with logging off, when the
    // file cannot be opened. A log already open is closed first.
    static bool open(const std::string& path);
    static void close();
    static bool isOpen();

    static void logRequest(const std::string& request, const std::string& reply);
    static void logMessage(const std::string& message);

    // The request as it is logged: the same JSON with every "password" value
    // replaced by "***". Text that is not JSON is not repeated, since it could
    // hold anything.
    static std::string redactedRequest(const std::string& request);
};

/*
 * Keeps one log file for the whole process, guarded by a mutex. The log calls return early while
 * logging is off, which saves the formatting, then build a complete line outside the lock and pass
 * it to writeLine. A request is parsed and masked before it becomes part of a line, while replies
 * and messages go in as JSON strings.
 */
#include "Classes/Data/RequestLog.h"

#include <cstdio>
#include <mutex>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include "Classes/Data/HostJson.h"
#include "engine/core/Utf8.h"

namespace {

// The root is depth 0: values down to depth 64 are walked, and one at depth 65 makes redact give
// up. This bounds the recursion and so the stack it uses.
constexpr int kMaxRedactionDepth = 64;
constexpr const char* kRedacted = "***";

std::mutex logMutex;
FILE* logFile = nullptr;

// Replaces every "password" member's value, at any depth. False when the
// value is nested too deeply to walk safely.
bool redact(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator, int depth) {
    if (depth > kMaxRedactionDepth) {
        return false;
    }
    if (value.IsObject()) {
        // Indexed rather than a range-for: rapidjson's member iterators
        // compare ambiguously under C++20 in clang.
        for (rapidjson::SizeType i = 0; i < value.MemberCount(); ++i) {
            auto& m = value.MemberBegin()[i];
            if (m.name == "password") {
                // The value is replaced whatever its type, so an object or array under this name
                // vanishes whole and needs no walk.
                m.value.SetString(kRedacted, allocator);
            } else if (!redact(m.value, allocator, depth + 1)) {
                return false;
            }
        }
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray()) {
            if (!redact(element, allocator, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

// The writer escapes quotes and line breaks, which keeps each entry on a single line: a"b is
// written as "a\"b".
std::string quoted(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

void writeLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    // Checked again under the lock, since another thread may have closed the log after the
    // caller's isOpen.
    if (!logFile) {
        return;
    }
    std::fwrite(line.data(), 1, line.size(), logFile);
    std::fputc('\n', logFile);
    std::fflush(logFile);
}

}  // namespace

bool RequestLog::open(const std::string& path) {
    // Runs before the lock below is taken: close locks the same mutex, which is not recursive.
    close();
    FILE* file = std::fopen(path.c_str(), "a");
    std::lock_guard<std::mutex> lock(logMutex);
    logFile = file;
    return file != nullptr;
}

void RequestLog::close() {
    std::lock_guard<std::mutex> lock(logMutex);
    if (logFile) {
        std::fclose(logFile);
        logFile = nullptr;
    }
}

bool RequestLog::isOpen() {
    std::lock_guard<std::mutex> lock(logMutex);
    return logFile != nullptr;
}

std::string RequestLog::redactedRequest(const std::string& rawRequest) {
    // Every line is valid UTF-8 JSON, whatever bytes the request carried.
    const std::string request = engine::utf8::makeValid(rawRequest);
    rapidjson::Document document;
    if (!HostJson::parse(request, document)) {
        return quoted("(not JSON, " + std::to_string(rawRequest.size()) + " bytes)");
    }
    if (!redact(document, document.GetAllocator(), 0)) {
        // The walk may have stopped with only some values masked, so the document is dropped and
        // just the size is logged.
        return quoted("(nested too deeply, " + std::to_string(rawRequest.size()) + " bytes)");
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void RequestLog::logRequest(const std::string& request, const std::string& reply) {
    if (!isOpen()) {
        return;
    }
    // Both parts are complete JSON values, the placeholders included, so joining them gives a
    // valid object.
    writeLine("{\"request\":" + redactedRequest(request) + ",\"reply\":" + quoted(engine::utf8::makeValid(reply)) +
              "}");
}

void RequestLog::logMessage(const std::string& message) {
    if (!isOpen()) {
        return;
    }
    writeLine("{\"message\":" + quoted(engine::utf8::makeValid(message)) + "}");
}

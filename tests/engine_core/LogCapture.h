/*
 * Log lines reach a static list through a sink that the constructor installs and the destructor
 * removes. The list, the error switch and the mutex are function-local statics shared by every
 * instance, so two captures alive at once would clear and mix each other's lines.
 */
#pragma once
// Turns logging on at Warning level for one test and collects the warnings
// (and the errors, when asked for).

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class LogCapture {
public:
    explicit LogCapture(bool withErrors = false) {
        // The reset comes before the sink goes in, so lines from an earlier capture don't count
        // for this one.
        lines().clear();
        errorsToo() = withErrors;
        engine::setLogSink(&LogCapture::collect);
        engine::setLogLevel(engine::LogLevel::Warning);
    }
    ~LogCapture() {
        engine::setLogLevel(engine::LogLevel::None);
        engine::setLogSink(nullptr);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> warnings() const {
        std::lock_guard<std::mutex> lock(mutex());
        return lines();
    }
    // The collected lines that contain `text`.
    std::vector<std::string> warningsContaining(const std::string& text) const {
        std::vector<std::string> found;
        // warnings() returns a copy, so the search runs without holding the mutex.
        for (const std::string& line : warnings()) {
            if (line.find(text) != std::string::npos) found.push_back(line);
        }
        return found;
    }

private:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> collected;
        return collected;
    }
    static bool& errorsToo() {
        static bool on = false;
        return on;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    // Lines may come from worker threads.
    static void collect(engine::LogLevel level, const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex());
        // Levels above Warning are kept only with the switch on; lower ones are dropped.
        if (level == engine::LogLevel::Warning || (errorsToo() && level > engine::LogLevel::Warning)) {
            lines().push_back(line);
        }
    }
};

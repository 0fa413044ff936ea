/*
 * Formats printf-style messages, escapes their control characters and passes them to a sink or to
 * stderr. log tests the level first, so a suppressed message costs no formatting. Level and sink
 * are atomics and may be changed while other threads log. The mutex covers just the stderr write,
 * so a sink can be called from several threads at once and must do its own locking.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::atomic<LogLevel> g_level{LogLevel::None};
std::atomic<void (*)(LogLevel, const std::string&)> g_sink{nullptr};
std::mutex g_writeMutex;

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    // The text is formatted twice, first for its length. vsnprintf uses up the list it is given,
    // so the first pass works on a copy.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    // The extra 1 is for the terminating zero, which lands on the string's own terminator: "abc"
    // has n = 3 and a limit of 4.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}
}  // namespace

std::string escapeControls(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            // High four bits first, then the low four: ESC, 0x1b, is written as \x1b.
            out += hex[c >> 4];
            out += hex[c & 15];
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // U+0080 to U+009F, the C1 controls (CSI among them), in UTF-8.
            const auto code = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += hex[code >> 4];
            out += hex[code & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void setLogLevel(LogLevel level) { g_level = level; }
LogLevel getLogLevel() { return g_level; }
void setLogSink(void (*sink)(LogLevel, const std::string&)) { g_sink = sink; }

void log(LogLevel level, const char* fmt, ...) {
    // None is the highest level, so as a threshold it stops everything. As a message level it is
    // refused, since it would index past the end of names.
    if (level < g_level.load() || level == LogLevel::None) return;
    va_list args;
    va_start(args, fmt);
    const std::string line = escapeControls(vformat(fmt, args));
    va_end(args);
    if (auto sink = g_sink.load()) {
        sink(level, line);
        return;
    }
    static const char* names[] = {"D", "I", "W", "E"};
    std::lock_guard<std::mutex> lock(g_writeMutex);
    std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], line.c_str());
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = vformat(fmt, args);
    va_end(args);
    return out;
}

}  // namespace engine

#pragma once
// Debug logging through one function with a level, and printf-style
// formatting into a std::string. Logging is off (level None) until the
// program turns it on: lumo-launcher shows warnings and errors (info lines
// too with --verbose); tests leave it off or capture the lines.
//
// A line is one line: control characters in it (CR, LF, ESC, the C1 range,
// anything a file name, an address or a reply from outside may carry) are
// written as escapes (\r, \n, \t, \xNN, \u00NN), so no outside text can
// forge a log line or drive a terminal.

#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

void setLogLevel(LogLevel level);
LogLevel getLogLevel();
// Where lines go: stderr unless a sink is set (tests capture lines this way).
void setLogSink(void (*sink)(LogLevel, const std::string&));

void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The text with its control characters escaped, as log() writes it.
std::string escapeControls(const std::string& text);
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

#define LUMO_LOGD(...) ::engine::log(::engine::LogLevel::Debug, __VA_ARGS__)
#define LUMO_LOGI(...) ::engine::log(::engine::LogLevel::Info, __VA_ARGS__)
#define LUMO_LOGW(...) ::engine::log(::engine::LogLevel::Warning, __VA_ARGS__)
#define LUMO_LOGE(...) ::engine::log(::engine::LogLevel::Error, __VA_ARGS__)

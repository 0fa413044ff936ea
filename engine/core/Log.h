#pragma once
// Debug logging through one function with a level, and printf-style
// formatting into a std::string. Logging is off (level None) until the
// program turns it on: lumo-launcher shows warnings and errors (info lines
// too with --verbose); tests leave it off or capture the lines.

#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

void setLogLevel(LogLevel level);
LogLevel getLogLevel();
// Where lines go: stderr unless a sink is set (tests capture lines this way).
void setLogSink(void (*sink)(LogLevel, const std::string&));

void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

#define LUMO_LOGD(...) ::engine::log(::engine::LogLevel::Debug, __VA_ARGS__)
#define LUMO_LOGI(...) ::engine::log(::engine::LogLevel::Info, __VA_ARGS__)
#define LUMO_LOGW(...) ::engine::log(::engine::LogLevel::Warning, __VA_ARGS__)
#define LUMO_LOGE(...) ::engine::log(::engine::LogLevel::Error, __VA_ARGS__)

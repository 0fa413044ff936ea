/*
 * Picks the engine's log level at load and, on Android, sends its lines to logcat.
 */
#include "host/jni/JniLog.h"

#include "engine/core/Log.h"

#ifdef __ANDROID__
#include <android/log.h>

namespace {
void toLogcat(engine::LogLevel level, const std::string& line) {
    int priority = ANDROID_LOG_DEBUG;
    switch (level) {
    case engine::LogLevel::Info: priority = ANDROID_LOG_INFO; break;
    case engine::LogLevel::Warning: priority = ANDROID_LOG_WARN; break;
    case engine::LogLevel::Error: priority = ANDROID_LOG_ERROR; break;
    default: break;
    }
    __android_log_write(priority, "lumo", line.c_str());
}
}  // namespace
#endif

void startJniLog() {
    // Only None is raised to Warning: a level set earlier, such as Info, stays as it is.
    if (engine::getLogLevel() == engine::LogLevel::None) engine::setLogLevel(engine::LogLevel::Warning);
#ifdef __ANDROID__
    engine::setLogSink(&toLogcat);
#endif
}

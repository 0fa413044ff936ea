/*
 * Passes one JSON string to the Java host and returns its reply as UTF-8, with the environment,
 * class and method fetched from JniEnvironment on each call.
 */
#include "host/jni/JniHostChannel.h"

#include "host/jni/JniEnvironment.h"

std::string JniHostChannel::request(const std::string& json) {
    JNIEnv* env = JniEnvironment::currentEnv();
    jclass hostClass = JniEnvironment::hostClass();
    jmethodID method = JniEnvironment::requestMethod();
    if (!env || !hostClass || !method) {
        return "";
    }
    jstring argument = JniEnvironment::newString(env, json);
    if (!argument) {
        return "";
    }
    auto reply = static_cast<jstring>(env->CallStaticObjectMethod(hostClass, method, argument));
    // An exception left pending would make most later JNI calls on this thread illegal, so it is
    // cleared first.
    bool failed = JniEnvironment::clearException(env, "request");
    env->DeleteLocalRef(argument);
    if (failed || !reply) {
        if (reply) {
            env->DeleteLocalRef(reply);
        }
        return "";
    }
    std::string text = JniEnvironment::toUtf8(env, reply);
    env->DeleteLocalRef(reply);
    return text;
}

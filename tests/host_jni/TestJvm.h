#pragma once
// The one JVM of a test process (a process cannot start a second), started
// in-process with -Xcheck:jni and the test host classes on its class path.
// Its own messages (CheckJNI warnings among them) are captured; the cases
// fail on any warning.
#include <jni.h>

#include <string>

// nullptr when the JVM does not start. Installs the echo host of the
// transport's tests, which also loads the launcher library.
JNIEnv* testJvm();
// What the JVM printed since the last call.
std::string takeJvmOutput();
// A Java string from UTF-8 (a local reference).
jstring javaString(JNIEnv* env, const std::string& utf8);

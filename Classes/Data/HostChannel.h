#pragma once
// The one boundary between the launcher and its host.
//
// PlatformInterface sends every request through the process's HostChannel
// and blocks until the host answers. The host reports later results by
// calling lumoHostMessage() with a JSON text, on the UI thread.
//
// Implementations: the JNI transport (host/jni), the simulated box
// (host/desktop), the Linux system host (host/linux) and the test fake
// (tests). The same JSON text crosses the boundary in all of them.

#include <string>

struct HostChannel {
    virtual ~HostChannel() = default;
    virtual std::string request(const std::string& json) = 0;  // synchronous
};

// Installs the channel that PlatformInterface uses (not owned); nullptr
// removes it, after which every request answers "".
void setHostChannel(HostChannel* channel);
HostChannel* getHostChannel();

// Host messages come in through this entry, on the UI thread; the JNI
// sendMessage wraps it.
void lumoHostMessage(const std::string& utf8Json);

/*
 * Keeps the installed channel in one process-wide pointer, initially null.
 */
#include "Classes/Data/HostChannel.h"

namespace {
HostChannel* installedChannel = nullptr;
}

void setHostChannel(HostChannel* channel) { installedChannel = channel; }

HostChannel* getHostChannel() { return installedChannel; }

#pragma once
// HostMessageDispatcher: turns one host message into a record and a custom
// event (lumoHostMessage in Data/HostChannel.h is its entry).
//
// A message is a JSON object {"module": …, "action": …, "data": {…}}. The
// table in the source maps each (module, action) to the record it builds and
// the event it announces; a message that lacks what its row needs, or names
// no row, is dropped without effect. Events are delivered synchronously
// before handle() returns.
//
// Who frees the payload:
//   the dispatcher, when delivery returns: "android.download.action"
//       (DownloadStatus), "android.wallpaper.change.action" (BlurData),
//       "android.download.apk.action" (DownLoadApkData);
//   the receiver: "android.version.update" (VersionUpdateInfo),
//       "android.app.update.list" (AppInfoDataVec), "android.app.add" and
//       "android.app.DELETE" (AppInfoData), "android.wifi.list.change.action"
//       (WifiInfoVec);
//   nothing: "android.time.action" and "android.wifi.change.action" carry an
//       integer in the pointer value, "android.wifi.status.action" a text
//       and "android.power.actions" a PowerActions, both valid only during
//       delivery.
// A "downloadImageCallback" with status 1 hands its ServiceImage to
// PlatformInterface::addTextureAsyncByFile; any other status announces it at
// once, without a texture, as the loader would (loadingTextureCallback).

#include <string>

class HostMessageDispatcher {
public:
    static void handle(const std::string& utf8Json);

    // The integer an event carries in its user-data pointer.
    static long integerFromUserData(void* userData) {
        return static_cast<long>(reinterpret_cast<intptr_t>(userData));
    }
};

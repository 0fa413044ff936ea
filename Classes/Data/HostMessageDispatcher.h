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
//   nothing: "android.time.action" points to the seconds (an int64_t: a
//       pointer of a 32-bit box cannot hold times past 2038),
//       "android.wifi.status.action" to a text and "android.power.actions"
//       to a PowerActions, all valid only during delivery;
//       "android.wifi.change.action" carries an integer in the pointer value.
// A "downloadImageCallback" with status 1 hands its ServiceImage to
// PlatformInterface::addTextureAsyncByFile; any other status announces it at
// once, without a texture, as the loader would (loadingTextureCallback).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class HostMessageDispatcher {
public:
    static void handle(const std::string& utf8Json);
    // Every (module, action) the table handles, in table order.
    static std::vector<std::pair<std::string, std::string>> knownMessages();

    // The integer an event carries in its user-data pointer.
    static long integerFromUserData(void* userData) { return static_cast<long>(reinterpret_cast<intptr_t>(userData)); }
    // The seconds "android.time.action" points to (0 for no pointer).
    static int64_t secondsFromUserData(void* userData) { return userData ? *static_cast<const int64_t*>(userData) : 0; }
};

#pragma once
// The download of a new launcher version as the update check screen and the
// self-update dialog both run it: the request to the host, the bar that shows
// how far it has got, and the reading of the host's "android.download.action"
// reports. The host owns the download; a screen only shows it.

#include <functional>
#include <string>

#include "engine/core/Geometry.h"

class VersionUpdateInfo;

namespace engine {
class EventCustom;
class Node;
class ProgressSprite;
class ShapeNode;
}  // namespace engine

class UpdateDownload {
public:
    // Report codes of DownloadStatus; the others (3 failed, unknown) change nothing.
    static constexpr int kInProgress = 1;
    static constexpr int kFinished = 2;
    static constexpr float kBarHeight = 6;

    // The states both screens go through (their getTotalBtnCount): -1 nothing
    // to choose (the start), 2 the offer's two choices, 1 downloading, 3
    // downloaded; from the download on the focus index is kProgressIndex.
    enum State { kNoChoice = -1, kDownloading = 1, kOffer = 2, kDownloaded = 3 };
    static constexpr int kProgressIndex = 2;

    // Asks the host to download the offered package (its URL and MD5).
    // Nothing without an offer.
    static void start(const VersionUpdateInfo* offer);

    // A `width` x 6 green bar centred at `centre` that fills from the left
    // (at 0 %), inside a faint dark outline of the same size. `frame` is
    // cleared and redrawn when it exists; `bar` is made only when missing.
    static void showBar(engine::Node* parent, float width, engine::Vec2 centre, engine::ShapeNode*& frame,
                        engine::ProgressSprite*& bar);

    // Reads one report: status 1 moves `bar` (when there is one) to the
    // reported percentage; status 2 calls `finished` with the package's path.
    // The report stays the sender's.
    static void onReport(engine::EventCustom* event, engine::ProgressSprite* bar,
                         const std::function<void(const std::string& filePath)>& finished);
};

/*
 * Passes an offer's package address and checksum to the host, draws the progress bar, and turns
 * the host's reports into bar movement or a call to `finished`. Nothing is kept here between
 * calls: the caller holds the frame and bar pointers, which showBar fills in through references
 * and onReport then uses.
 */
#include "Classes/settings/UpdateDownload.h"

#include "Classes/Data/DownloadStatus.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/VersionUpdateInfo.h"
#include "engine/core/Event.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/RenderTexture.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"

using namespace engine;

namespace {
const Color4B kBarColor{101, 191, 97, 255};
const Color4F kFrameColor{0, 0, 0, 0.35f};
}  // namespace

void UpdateDownload::start(const VersionUpdateInfo* offer) {
    if (!offer) return;
    PlatformInterface::getInstance()->download(offer->getUpdateUrl().c_str(), offer->getMd5().c_str());
}

void UpdateDownload::showBar(Node* parent, float width, Vec2 centre, ShapeNode*& frame, ProgressSprite*& bar) {
    if (frame) {
        frame->clear();
    } else {
        frame = ShapeNode::create();
        parent->addChild(frame);
    }
    // With a width of 600 around (410, 275), half is (300, 3) and the frame runs from (110, 272)
    // to (710, 278).
    const Vec2 half{width / 2, kBarHeight / 2};
    frame->drawRect(centre - half, centre + half, kFrameColor);

    // An existing bar keeps its percentage; if making one fails, `bar` stays null, which onReport
    // accepts.
    if (bar) return;
    RenderTexture* fill = RenderTexture::create(static_cast<int>(width), static_cast<int>(kBarHeight));
    if (!fill) return;
    fill->clear(kBarColor);
    bar = ProgressSprite::create(Sprite::createWithTexture(fill->getTexture()));
    if (!bar) return;
    bar->setType(ProgressSprite::Type::BAR);
    // Anchored at the left edge and growing in x only, so at 50 % the left half shows.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    bar->setPosition(centre);
    parent->addChild(bar);
}

void UpdateDownload::onReport(EventCustom* event, ProgressSprite* bar,
                              const std::function<void(const std::string&)>& finished) {
    auto* status = event ? static_cast<DownloadStatus*>(event->getUserData()) : nullptr;
    if (!status) return;
    if (status->getStatus() == kInProgress) {
        if (bar) bar->setPercentage(static_cast<float>(status->getProgress()));
    } else if (status->getStatus() == kFinished) {
        finished(status->getFilePath());
    }
}

#include "home/MainStatusBarLayer.h"

#include "Data/LanguageManager.h"
#include "Data/LunarTwo.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Log.h"
#include "engine/core/TextureCache.h"

using namespace engine;

namespace {
constexpr const char* kDigitFont = "fonts/weather_words_slim.ttf";
constexpr float kDigitSize = 90;
constexpr float kDateSize = 28;
constexpr float kDigitGap = 10;

std::string digitText(int digit) { return engine::format("%d", digit); }
}  // namespace

MainStatusBarLayer::~MainStatusBarLayer() { delete curTime_; }

bool MainStatusBarLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({Director::getInstance()->getWinSize().width, kHeight});
    return true;
}

void MainStatusBarLayer::setCurTime(tm* time) {
    if (curTime_ != time) delete curTime_;
    curTime_ = time;
}

float MainStatusBarLayer::rightOf(const Label* label, float gap) {
    return label->getPositionX() + label->getContentSize().width + gap;
}

Label* MainStatusBarLayer::addLabel(const std::string& text, bool digit, float x, float y, int z,
                                    int tag) {
    Label* label = digit ? Label::createWithTTF(text, kDigitFont, kDigitSize, {},
                                                TextHAlignment::CENTER, TextVAlignment::TOP)
                         : Label::createWithSystemFont(text, "Arial", kDateSize, {},
                                                       TextHAlignment::CENTER, TextVAlignment::TOP);
    label->setAnchorPoint({0, 1});
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
    label->setPosition(x, y);
    addChild(label, z, tag);
    return label;
}

void MainStatusBarLayer::showView(long time, std::string status) {
    setCurTime(LunarTwo::getTimeByDefaultDst(time, kClockZone));
    const tm& t = *getCurTime();
    const int digits[4] = {t.tm_hour / 10, t.tm_hour % 10, t.tm_min / 10, t.tm_min % 10};

    // Shown digits left to right, the colon between hours and minutes.
    Label* shown[4];
    float x = 60;
    for (int i = 0; i < 4; ++i) {
        shown[i] = addLabel(digitText(digits[i]), true, x, kDigitTop, 2, TAG_HOUR_TENS + i);
        x = rightOf(shown[i], kDigitGap);
        if (i == 1) x = rightOf(addLabel(":", true, x, kDigitTop, 2, INVALID_TAG), kDigitGap);
    }
    for (int i = 0; i < 4; ++i) {
        Label* waiting = addLabel(digitText(digits[i]), true, shown[i]->getPositionX(), kDigitTop,
                                  2, TAG_HOUR_TENS + TAG_WAITING_OFFSET + i);
        waiting->setPositionY(kDigitTop + waiting->getContentSize().height);
    }

    LanguageManager* strings = LanguageManager::getInstance();
    Label* month = addLabel(engine::format("%d", t.tm_mon), false, rightOf(shown[3], 36), kDateTop,
                            0, INVALID_TAG);
    Label* monthWord = addLabel(strings->getLocalStringByKey("month"), false, rightOf(month, 0),
                                kDateTop, 0, INVALID_TAG);
    Label* day = addLabel(engine::format("%d", t.tm_mday), false, rightOf(monthWord, 0), kDateTop,
                          0, INVALID_TAG);
    addLabel(strings->getLocalStringByKey("day"), false, rightOf(day, 0), kDateTop, 0, INVALID_TAG);

    wifiIcon_ = Sprite::create();
    wifiIcon_->setPosition(month->getPositionX() + 25, kDateTop + 25);
    addChild(wifiIcon_, 0);
    updateWifiStatus(std::move(status));
}

void MainStatusBarLayer::showTimeAnimation(long time) {
    tm* next = LunarTwo::getTimeByDefaultDst(time, kClockZone);
    if (!next) return;
    const int oldHour = curTime_ ? curTime_->tm_hour : -1;
    const int oldMinute = curTime_ ? curTime_->tm_min : -1;
    setCurTime(next);

    const int oldDigits[4] = {oldHour < 0 ? -1 : oldHour / 10, oldHour < 0 ? -1 : oldHour % 10,
                              oldMinute < 0 ? -1 : oldMinute / 10, oldMinute < 0 ? -1 : oldMinute % 10};
    const int newDigits[4] = {next->tm_hour / 10, next->tm_hour % 10, next->tm_min / 10,
                              next->tm_min % 10};
    for (int i = 0; i < 4; ++i) {
        if (newDigits[i] == oldDigits[i]) continue;
        const int shownTag = TAG_HOUR_TENS + i;
        const int waitingTag = shownTag + TAG_WAITING_OFFSET;
        auto* waiting = getChildByTag<Label>(waitingTag);
        auto* shown = getChildByTag<Label>(shownTag);
        if (waiting && shown) twoLabelAction(waiting, shownTag, shown, waitingTag, newDigits[i]);
    }
}

void MainStatusBarLayer::twoLabelAction(Label* incoming, int incomingTag, Label* outgoing,
                                        int outgoingTag, int digit) {
    // A roll still running from a report less than a second ago is cut
    // short: both labels start from their resting places.
    incoming->stopAllActions();
    outgoing->stopAllActions();
    const float inX = incoming->getPositionX();
    incoming->setPositionY(kDigitTop + incoming->getContentSize().height);
    outgoing->setPositionY(kDigitTop);

    incoming->setTag(incomingTag);
    incoming->setString(digitText(digit));
    incoming->runAction(MoveTo::create(kRollDur, Vec2(inX, kDigitTop)));

    outgoing->setTag(outgoingTag);
    const float outX = outgoing->getPositionX();
    const float h = outgoing->getContentSize().height;
    outgoing->runAction(Sequence::create({
        MoveTo::create(kRollDur, Vec2(outX, kDigitTop - h)),
        Place::create(Vec2(outX, kDigitTop + h)),
    }));
}

std::string MainStatusBarLayer::getFileNameByString(std::string status) {
    if (status == "Status_OFF" || status == "Status_NoConnect") return "wifi_none.png";
    if (status == "Status_ETHERNET") return "wifi_0.png";
    if (status == "Status_RSSI_1") return "wifi_1.png";
    if (status == "Status_RSSI_2") return "wifi_2.png";
    return "wifi_3.png";
}

void MainStatusBarLayer::updateWifiStatus(std::string status) {
    if (!wifiIcon_) return;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (int i = 0; i <= 3; ++i) cache->removeTextureForKey(engine::format("wifi_%d.png", i));
    wifiIcon_->setTexture(getFileNameByString(status));
}

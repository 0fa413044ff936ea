/*
 * Draws the clock, the date and the network icon from times and status strings handed in by the
 * caller, and rolls the clock digits that change. showView reads the viewer's clock style, creates
 * the labels at x 0 and leaves their places to layoutRow. It has to run first, because
 * showTimeAnimation finds the digit labels by tag and changes only their texts and positions.
 * twoLabelAction swaps the tags of a digit's two labels, so the next lookup finds the one now
 * shown. curTime_ holds the time last shown, against which the next one is compared.
 */
#include "Classes/home/MainStatusBarLayer.h"

#include <algorithm>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/LunarTwo.h"
#include "Classes/Data/ViewerLocale.h"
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

constexpr float kRowLeft = 60;
constexpr float kDateGap = 36;
// The 12-hour mark: smaller than the digits, on the date's baseline.
constexpr float kMarkSize = 34;
constexpr float kMarkTop = 55;
constexpr float kMarkGap = 12;

// A blank digit becomes an empty text, not a missing label, so lookups by tag find all four
// positions on a 12-hour clock too.
std::string digitText(int digit) { return digit < 0 ? std::string() : engine::format("%d", digit); }
}  // namespace

MainStatusBarLayer::~MainStatusBarLayer() { delete curTime_; }

bool MainStatusBarLayer::init() {
    if (!Layer::init()) return false;
    setContentSize({Director::getInstance()->getWinSize().width, kHeight});
    return true;
}

void MainStatusBarLayer::setCurTime(tm* time) {
    // Handing in the pointer already held keeps it; deleting it first would leave curTime_
    // pointing at freed memory.
    if (curTime_ != time) delete curTime_;
    curTime_ = time;
}

// Valid only for labels anchored at their left edge, as addLabel and the mark's set-up make them.
float MainStatusBarLayer::rightOf(const Label* label, float gap) {
    return label->getPositionX() + label->getContentSize().width + gap;
}

Label* MainStatusBarLayer::addLabel(const std::string& text, bool digit, float x, float y, int z, int tag) {
    Label* label =
        digit ? Label::createWithTTF(text, kDigitFont, kDigitSize, {}, TextHAlignment::CENTER, TextVAlignment::TOP)
              : Label::createWithSystemFont(text, "Arial", kDateSize, {}, TextHAlignment::CENTER, TextVAlignment::TOP);
    // With the anchor at the top left, x is the left edge and y the top edge; layoutRow and the
    // rolls count on both.
    label->setAnchorPoint({0, 1});
    label->setTextColor(Color4B(255, 255, 255, 255));
    label->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
    label->setPosition(x, y);
    addChild(label, z, tag);
    return label;
}

void MainStatusBarLayer::digitsOf(const tm& time, int digits[4]) const {
    int hour = time.tm_hour;
    // Hour 0 and hour 12 both read 12, and hour 13 reads 1. For 21:05 the digits are -1, 9, 0, 5
    // on a 12-hour clock and 2, 1, 0, 5 on a 24-hour one.
    if (twelveHour_) hour = hour % 12 == 0 ? 12 : hour % 12;
    digits[0] = twelveHour_ && hour < 10 ? -1 : hour / 10;
    digits[1] = hour % 10;
    digits[2] = time.tm_min / 10;
    digits[3] = time.tm_min % 10;
}

const char* MainStatusBarLayer::markText(const tm& time) const {
    // Tests the 24-hour value, not the digits shown, so midnight (0) counts as morning and noon
    // (12) as afternoon.
    return localText(time.tm_hour < 12 ? "clock_am" : "clock_pm");
}

// Scans once from left to right, gathering plain characters in literal until a placeholder ends
// the run. "{mon} {day}" with month 3 and day 31 gives the table's month_short_3, then " ", then
// "31". A brace that starts none of the three placeholders is kept as ordinary text.
std::vector<std::string> MainStatusBarLayer::datePieces(const std::string& format, int month, int day) {
    std::vector<std::string> pieces;
    std::string literal;
    auto flush = [&] {
        if (!literal.empty()) pieces.push_back(std::move(literal));
        // A moved-from string has no guaranteed content, so it is emptied before the next run is
        // gathered.
        literal.clear();
    };
    for (size_t i = 0; i < format.size();) {
        std::string field;
        if (format.compare(i, 7, "{month}") == 0) {
            field = engine::format("%d", month);
            i += 7;
        } else if (format.compare(i, 5, "{day}") == 0) {
            field = engine::format("%d", day);
            i += 5;
        } else if (format.compare(i, 5, "{mon}") == 0) {
            field = localText(engine::format("month_short_%d", month).c_str());
            i += 5;
        } else {
            literal += format[i++];
            continue;
        }
        // The text before a placeholder must go in ahead of its value, or the pieces would change
        // order.
        flush();
        pieces.push_back(std::move(field));
    }
    flush();
    return pieces;
}

// Call it once per bar: it adds labels and does not remove earlier ones.
void MainStatusBarLayer::showView(int64_t time, std::string status) {
    const ViewerLocale& locale = ViewerLocale::instance();
    utcOffset_ = locale.utcOffsetSeconds();
    // The 12-hour style and the side of the mark are fixed here for the life of the bar; the UTC
    // offset is read again with every new time.
    twelveHour_ = locale.twelveHourClock();
    markBefore_ = locale.markBeforeTime();
    setCurTime(LunarTwo::getTimeByUtcOffset(time, utcOffset_));
    const tm& t = *getCurTime();
    int digits[4];
    digitsOf(t, digits);

    // Shown digits, each with its waiting twin one label height above; the
    // row is placed once every label exists.
    for (int i = 0; i < 4; ++i) {
        addLabel(digitText(digits[i]), true, 0, kDigitTop, 2, TAG_HOUR_TENS + i);
        if (i == 1) colon_ = addLabel(":", true, 0, kDigitTop, 2, INVALID_TAG);
    }
    for (int i = 0; i < 4; ++i) {
        Label* waiting = addLabel(digitText(digits[i]), true, 0, kDigitTop, 2, TAG_HOUR_TENS + TAG_WAITING_OFFSET + i);
        // The height is known only once the label exists, so the waiting twin is created at the
        // shown place and then lifted.
        waiting->setPositionY(kDigitTop + waiting->getContentSize().height);
    }
    // On a 24-hour clock mark_ stays null, which is how layoutRow and showTimeAnimation know to
    // leave it out.
    if (twelveHour_) {
        mark_ = Label::createWithSystemFont(markText(t), "Arial", kMarkSize, {}, TextHAlignment::CENTER,
                                            TextVAlignment::TOP);
        mark_->setAnchorPoint({0, 1});
        mark_->setTextColor(Color4B(255, 255, 255, 255));
        mark_->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
        mark_->setPosition(0, kMarkTop);
        addChild(mark_, 2);
    }
    for (const std::string& piece : datePieces(localText("date_format"), t.tm_mon, t.tm_mday)) {
        dateLabels_.push_back(addLabel(piece, false, 0, kDateTop, 0, INVALID_TAG));
    }

    wifiIcon_ = Sprite::create();
    addChild(wifiIcon_, 0);
    // Needs the digits, colon, mark, date and icon to exist already, since it measures the labels
    // to place what follows them.
    layoutRow(digits);
    updateWifiStatus(std::move(status));
}

// Moves labels along x only, so their heights are left to the caller. Example without a mark, with
// digits 40 wide and a colon 20 wide: the digits start at 60, 110, 190 and 240, the colon at 160,
// and the date at 280 + 36 = 316.
void MainStatusBarLayer::layoutRow(const int digits[4]) {
    float x = kRowLeft;
    if (mark_ && markBefore_) {
        mark_->setPositionX(x);
        x = rightOf(mark_, kMarkGap);
    }
    for (int i = 0; i < 4; ++i) {
        auto* shown = getChildByTag<Label>(TAG_HOUR_TENS + i);
        auto* waiting = getChildByTag<Label>(TAG_HOUR_TENS + TAG_WAITING_OFFSET + i);
        if (shown) shown->setPositionX(x);
        if (waiting) waiting->setPositionX(x);
        // A blank digit takes no room; a digit takes the wider of its two
        // labels, whichever is about to be shown.
        if (digits[i] >= 0) {
            float width = 0;
            for (Label* label : {shown, waiting}) {
                if (label) width = std::max(width, label->getContentSize().width);
            }
            x += width + kDigitGap;
        }
        if (i == 1 && colon_) {
            colon_->setPositionX(x);
            x = rightOf(colon_, kDigitGap);
        }
    }
    x -= kDigitGap;  // the right edge of the minute ones
    if (mark_ && !markBefore_) {
        mark_->setPositionX(x + kMarkGap);
        x = rightOf(mark_, 0);
    }
    x += kDateGap;
    const float dateLeft = x;
    for (Label* piece : dateLabels_) {
        piece->setPositionX(x);
        x = rightOf(piece, 0);
    }
    // Measured from the date's left edge, not its end, so a longer date does not push the icon
    // along. Its y is 50 + 25 = 75.
    if (wifiIcon_) wifiIcon_->setPosition(dateLeft + 25, kDateTop + 25);
}

void MainStatusBarLayer::showTimeAnimation(int64_t time) {
    utcOffset_ = ViewerLocale::instance().utcOffsetSeconds();
    tm* next = LunarTwo::getTimeByUtcOffset(time, utcOffset_);
    // Without a new time the old one stays in place and nothing moves.
    if (!next) return;
    int oldDigits[4] = {-2, -2, -2, -2};  // none shown yet: every digit rolls
    // The old digits must be read before setCurTime, which frees the old time.
    if (curTime_) digitsOf(*curTime_, oldDigits);
    setCurTime(next);
    int newDigits[4];
    digitsOf(*next, newDigits);

    // The mark changing, or a 12-hour clock's hour tens coming or going,
    // moves the row: it is set at once, every digit at rest, before the
    // changed digits roll in their new places.
    bool rowChanged = (newDigits[0] < 0) != (oldDigits[0] < 0);
    // From 11:59 AM to 12:00 PM the hour tens stay 1 and only this test sees the change; from 9:59
    // to 10:00 the mark stays and the tens go from blank to 1.
    if (mark_ && mark_->getString() != markText(*next)) {
        mark_->setString(markText(*next));
        rowChanged = true;
    }
    if (rowChanged) {
        for (int i = 0; i < 4; ++i) {
            auto* shown = getChildByTag<Label>(TAG_HOUR_TENS + i);
            auto* waiting = getChildByTag<Label>(TAG_HOUR_TENS + TAG_WAITING_OFFSET + i);
            if (!shown || !waiting) continue;
            // A roll still running holds a target with the old x and would pull its label back
            // there after layoutRow has moved it.
            shown->stopAllActions();
            waiting->stopAllActions();
            shown->setPositionY(kDigitTop);
            waiting->setPositionY(kDigitTop + waiting->getContentSize().height);
            // The label that rolls in must be measured with its new text.
            if (newDigits[i] != oldDigits[i]) waiting->setString(digitText(newDigits[i]));
        }
        layoutRow(newDigits);
    }
    for (int i = 0; i < 4; ++i) {
        // From 12:34 to 12:35 only i = 3 passes, and the labels tagged 4 and 8 trade places.
        if (newDigits[i] == oldDigits[i]) continue;
        const int shownTag = TAG_HOUR_TENS + i;
        const int waitingTag = shownTag + TAG_WAITING_OFFSET;
        auto* waiting = getChildByTag<Label>(waitingTag);
        auto* shown = getChildByTag<Label>(shownTag);
        if (waiting && shown) twoLabelAction(waiting, shownTag, shown, waitingTag, newDigits[i]);
    }
}

void MainStatusBarLayer::twoLabelAction(Label* incoming, int incomingTag, Label* outgoing, int outgoingTag, int digit) {
    // A roll still running from a report less than a second ago is cut
    // short: both labels start from their resting places.
    incoming->stopAllActions();
    outgoing->stopAllActions();
    const float inX = incoming->getPositionX();
    // Lifted by the height it has before its new text is set, so it starts above the shown place
    // even if a cut-off roll had left it lower.
    incoming->setPositionY(kDigitTop + incoming->getContentSize().height);
    outgoing->setPositionY(kDigitTop);

    // Both tags change at the start of the roll, not at its end, so a time arriving during the
    // roll already finds the incoming label as the shown one.
    incoming->setTag(incomingTag);
    incoming->setString(digitText(digit));
    incoming->runAction(MoveTo::create(kRollDur, Vec2(inX, kDigitTop)));

    outgoing->setTag(outgoingTag);
    const float outX = outgoing->getPositionX();
    const float h = outgoing->getContentSize().height;
    // Place jumps back to the waiting height in one step, so the old digit is not seen travelling
    // up again.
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
    // Every status not named above ends here, an empty or unknown one included.
    return "wifi_3.png";
}

void MainStatusBarLayer::updateWifiStatus(std::string status) {
    // There is no icon until showView has made it; a status that comes earlier is dropped.
    if (!wifiIcon_) return;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (int i = 0; i <= 3; ++i) cache->removeTextureForKey(engine::format("wifi_%d.png", i));
    wifiIcon_->setTexture(getFileNameByString(status));
}

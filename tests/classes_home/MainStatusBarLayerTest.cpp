/*
 * Tests the clock, date and network icon of a status bar by building one, moving the engine's time
 * forward and reading its child nodes back. Each digit place has two labels: tags 1 to 4 are the
 * shown ones and tag + 4 is the one waiting above for the same place. A roll slides both down and
 * then swaps their tags, so a tag names a role, and a test that follows one label through a roll
 * has to keep its pointer. Times go in as UTC seconds and come out as UTC+8.
 */
#include "Classes/home/MainStatusBarLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/classes_home/HomeTestEnv.h"

using namespace engine;

namespace {

// 2015-03-31 01:59:00 UTC is 09:59 on 31 March in UTC+8.
constexpr int64_t kAt0959 = 1427767140;
constexpr int64_t kMinute = 60;

class MainStatusBarLayerTest : public HomeTestEnv {
protected:
    // The bar gets its time and status before it joins the scene, so a test can read its labels at
    // once, without a frame in between.
    MainStatusBarLayer* makeBar(int64_t time, const std::string& status = "Status_RSSI_2") {
        MainStatusBarLayer* bar = MainStatusBarLayer::create();
        bar->showView(time, status);
        root()->addChild(bar);
        return bar;
    }
    // Returns the first direct child whose whole text matches, or null. The text has to be unique
    // in the bar: "3" finds the month at 09:59 on 31 March because no shown digit is a 3 and the
    // day is "31".
    static Label* findLabel(MainStatusBarLayer* bar, const std::string& textShown) {
        for (Node* child : bar->getChildren()) {
            auto* label = dynamic_cast<Label*>(child);
            if (label && label->getString() == textShown) return label;
        }
        return nullptr;
    }
    // Joins tags 1 to 4, tens of hours first, so 09:59 reads "0959" without the colon. All four
    // labels must exist, as none is checked before use.
    static std::string shown(MainStatusBarLayer* bar) {
        std::string digits;
        for (int tag = 1; tag <= 4; ++tag) digits += bar->getChildByTag<Label>(tag)->getString();
        return digits;
    }
};

TEST_F(MainStatusBarLayerTest, LaysTheDigitsAndDateOutFromLeftToRight) {
    MainStatusBarLayer* bar = makeBar(kAt0959);
    EXPECT_EQ(shown(bar), "0959");
    EXPECT_EQ(bar->getContentSize().height, 166);
    // Each label starts 10 units after the one before it (36 before the date).
    float x = 60;
    // x is the expected left edge of the next label. The anchor (0, 1) is the top left corner, so
    // a label's position needs no correction for its size.
    for (int tag = 1; tag <= 4; ++tag) {
        auto* digit = bar->getChildByTag<Label>(tag);
        auto* waiting = bar->getChildByTag<Label>(tag + 4);
        EXPECT_FLOAT_EQ(digit->getPositionX(), x) << "tag " << tag;
        EXPECT_FLOAT_EQ(digit->getPositionY(), 106);
        EXPECT_FLOAT_EQ(waiting->getPositionX(), x);
        // One label height higher puts the waiting label's bottom edge at 106, exactly on the
        // shown label's top edge.
        EXPECT_FLOAT_EQ(waiting->getPositionY(), 106 + waiting->getContentSize().height);
        EXPECT_EQ(digit->getAnchorPoint(), Vec2(0, 1));
        x += digit->getContentSize().width + 10;
        // The colon has no digit tag but takes up room between hours and minutes, so x must pass
        // it before tag 3 is checked.
        if (tag == 2) {
            Label* colon = findLabel(bar, ":");
            ASSERT_NE(colon, nullptr);
            EXPECT_FLOAT_EQ(colon->getPositionX(), x);
            x += colon->getContentSize().width + 10;
        }
    }
    // The icon stands 25 units right of the month number.
    Label* month = findLabel(bar, "3");
    ASSERT_NE(month, nullptr);
    // The loop has already added a gap of 10 after the last digit; it is taken off again because
    // the date keeps 36 instead.
    EXPECT_FLOAT_EQ(month->getPositionX(), x - 10 + 36);
    EXPECT_FLOAT_EQ(bar->getWifiIcon()->getPositionX(), month->getPositionX() + 25);
    EXPECT_FLOAT_EQ(bar->getWifiIcon()->getPositionY(), 75);
    const std::string monthAndDay = "3" + text("month") + "31" + text("day");
    std::string date;
    // The date labels are told from the time by their height of 50. They are joined in child
    // order, which therefore has to be the reading order.
    for (Node* child : bar->getChildren()) {
        auto* label = dynamic_cast<Label*>(child);
        if (label && label->getPositionY() == 50) date += label->getString();
    }
    EXPECT_EQ(date, monthAndDay);
}

TEST_F(MainStatusBarLayerTest, RollsEveryChangedDigitAndSwapsTags) {
    MainStatusBarLayer* bar = makeBar(kAt0959);
    // Indexed by tag, so slot 0 stays empty.
    Label* before[9] = {};
    for (int tag = 1; tag <= 8; ++tag) before[tag] = bar->getChildByTag<Label>(tag);

    bar->showTimeAnimation(kAt0959 + kMinute);  // 10:00: all four roll
    advance(1.0);
    EXPECT_EQ(shown(bar), "1000");
    for (int tag = 1; tag <= 4; ++tag) {
        // The label that waited is now the shown one, in place; the old one
        // waits above the view.
        EXPECT_EQ(bar->getChildByTag<Label>(tag), before[tag + 4]) << "tag " << tag;
        EXPECT_EQ(bar->getChildByTag<Label>(tag + 4), before[tag]);
        EXPECT_FLOAT_EQ(before[tag + 4]->getPositionY(), 106);
        EXPECT_FLOAT_EQ(before[tag]->getPositionY(), 106 + before[tag]->getContentSize().height);
    }

    bar->showTimeAnimation(kAt0959 + 2 * kMinute);  // 10:01: only the minute ones
    advance(1.0);
    EXPECT_EQ(shown(bar), "1001");
    // Tags 1 and 3 swapped once, at 10:00, and stay as they were. Tag 4 has now swapped twice,
    // which brings its first label back.
    EXPECT_EQ(bar->getChildByTag<Label>(1), before[5]);
    EXPECT_EQ(bar->getChildByTag<Label>(3), before[7]);
    // The minute ones alternate between their two labels.
    EXPECT_EQ(bar->getChildByTag<Label>(4), before[4]);
    bar->showTimeAnimation(kAt0959 + 3 * kMinute);
    advance(1.0);
    EXPECT_EQ(bar->getChildByTag<Label>(4), before[8]);
    EXPECT_EQ(shown(bar), "1002");
}

TEST_F(MainStatusBarLayerTest, HalfwayThroughARollBothDigitsMoveDown) {
    MainStatusBarLayer* bar = makeBar(kAt0959 + kMinute);
    Label* out = bar->getChildByTag<Label>(4);
    Label* in = bar->getChildByTag<Label>(8);
    // Half a second is the middle of the roll: the old digit has gone from 106 to 106 - h / 2, the
    // new one from 106 + h to 106 + h / 2.
    const float h = out->getContentSize().height;
    bar->showTimeAnimation(kAt0959 + 2 * kMinute);
    advance(0.5);
    EXPECT_NEAR(out->getPositionY(), 106 - h / 2, 1);
    EXPECT_NEAR(in->getPositionY(), 106 + h / 2, 1);
    // A second report before the roll ends starts from the resting places.
    bar->showTimeAnimation(kAt0959 + 3 * kMinute);
    advance(1.0);
    // The interrupted roll to 1 must leave neither its digit nor its half-way offset behind.
    EXPECT_EQ(shown(bar), "1002");
    EXPECT_FLOAT_EQ(bar->getChildByTag<Label>(4)->getPositionY(), 106);
}

TEST_F(MainStatusBarLayerTest, ShowsUtcPlusEightWhateverTheBoxZone) {
    const char* saved = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedZone = saved ? saved : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    MainStatusBarLayer* bar = makeBar(0);  // 1970-01-01 00:00 UTC
    // New York's local time would give 1900 here. The check is an EXPECT so that a failure still
    // reaches the lines that put the zone back.
    EXPECT_EQ(shown(bar), "0800");
    if (saved)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A box bought today still shows the right time after 2038, also with a
// 32-bit user space (a 32-bit time_t or long would wrap in January 2038).
TEST_F(MainStatusBarLayerTest, ShowsTheRightTimeAndDatePast2038) {
    const struct {
        int64_t utc;
        const char* digits;
        const char* month;
        const char* day;
    } cases[] = {
        {2147483647, "1114", "1", "19"},  // 2038-01-19 03:14:07 UTC, the last 32-bit second
        {2147483708, "1115", "1", "19"},  // a minute later
        {4102444800, "0800", "1", "1"},   // 2100-01-01 00:00 UTC
        {32503680000, "0800", "1", "1"},  // 3000-01-01 00:00 UTC
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        MainStatusBarLayer* bar = makeBar(c.utc);
        EXPECT_EQ(shown(bar), c.digits);
        // This tm counts months from 1, unlike the C library's 0 to 11, so January is expected as
        // 1.
        EXPECT_EQ(bar->getCurTime()->tm_mon, std::atoi(c.month));
        EXPECT_EQ(bar->getCurTime()->tm_mday, std::atoi(c.day));
        bar->removeFromParent();
    }
}

TEST_F(MainStatusBarLayerTest, NetworkIconFollowsTheStatusText) {
    for (const char* file : {"wifi_none.png", "wifi_0.png", "wifi_1.png", "wifi_2.png", "wifi_3.png"}) {
        writeImage(file);
    }
    struct Case {
        const char* status;
        const char* icon;
    };
    // A text that matches no known status gets wifi_3.png. The match is case-sensitive:
    // "status_off" falls through to it, while "Status_OFF" gives wifi_none.png.
    const Case cases[] = {
        {"Status_OFF", "wifi_none.png"},
        {"Status_NoConnect", "wifi_none.png"},
        {"Status_ETHERNET", "wifi_0.png"},
        {"Status_RSSI_1", "wifi_1.png"},
        {"Status_RSSI_2", "wifi_2.png"},
        {"Status_RSSI_3", "wifi_3.png"},
        {"", "wifi_3.png"},
        {"status_off", "wifi_3.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainStatusBarLayer::getFileNameByString(c.status), c.icon) << c.status;
    }
    // The same mapping has to reach the icon both when the bar is first filled and when a later
    // status arrives.
    MainStatusBarLayer* bar = makeBar(kAt0959, "Status_NoConnect");
    EXPECT_EQ(bar->getWifiIcon()->getFileName(), "wifi_none.png");
    bar->updateWifiStatus("Status_RSSI_1");
    EXPECT_EQ(bar->getWifiIcon()->getFileName(), "wifi_1.png");
}

}  // namespace

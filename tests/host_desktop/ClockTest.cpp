// The box's clock: getTime and the "time"/"gtm" message at every minute
// boundary, in the time source's (simulated) time.

#include "tests/host_desktop/BoxFixture.h"

using ClockTest = BoxFixture;

namespace {
std::string timeOf(const rapidjson::Document& m) { return m["data"]["time"].GetString(); }
}  // namespace

TEST_F(ClockTest, SendsOneMessageAtEachMinuteBoundary) {
    openBox(R"({"clock": "2024-05-01T08:30:45Z"})");
    advance(14.9);
    EXPECT_TRUE(messages("time", "gtm").empty()) << "no boundary crossed yet";
    advance(0.2);
    auto gtm = messages("time", "gtm");
    ASSERT_EQ(gtm.size(), 1u);
    // Only the seconds part of the 13-digit text is compared, because the milliseconds depend on
    // which 0.1 s frame first notices the new minute.
    EXPECT_EQ(timeOf(*gtm[0]).substr(0, 10), "1714552260") << "08:31:00 in seconds";
    EXPECT_EQ(timeOf(*gtm[0]).size(), 13u);
    advance(60);
    EXPECT_EQ(messages("time", "gtm").size(), 2u);
}

TEST_F(ClockTest, AJumpOverSeveralMinutesSendsOneMessage) {
    openBox(R"({"clock": 1714552200000})");
    // The time is moved by hand because advance() would update the box every 0.1 s and cross the
    // five minutes one by one. Here a single update finds 08:30:00 turned into 08:35:00 and
    // reports the present time, not the boundaries it passed.
    now_ += 300;  // one long frame
    box_->update();
    engine::Director::getInstance()->drainUiTasks();
    auto gtm = messages("time", "gtm");
    ASSERT_EQ(gtm.size(), 1u);
    EXPECT_EQ(timeOf(*gtm[0]), "1714552500000");
}

TEST_F(ClockTest, GetTimeFollowsTheTimeSource) {
    openBox(R"({"clock": "2024-05-01T08:30:00Z"})");
    now_ = 1.5;
    EXPECT_EQ(request(R"({"module":"time","method":"getTime"})"), "1714552201500");
}

// The reply is text of fixed width: 1234 ms has four digits, so nine zeros go in front.
TEST_F(ClockTest, EarlyTimesArePaddedToThirteenDigits) {
    openBox(R"({"clock": 1234})");
    EXPECT_EQ(request(R"({"module":"time","method":"getTime"})"), "0000000001234");
}

TEST_F(ClockTest, WithoutAClockTheBoxUsesTheSystemClock) {
    openBox("{}");
    // The reply is bracketed by two readings of the same system clock, with a second of slack on
    // both sides. The simulated time stays at 0 here and plays no part in the expected value.
    long long before = desktop::BoxClock::systemNowMs();
    long long reply = std::stoll(request(R"({"module":"time","method":"getTime"})"));
    EXPECT_GE(reply, before - 1000);
    EXPECT_LE(reply, desktop::BoxClock::systemNowMs() + 1000);
}

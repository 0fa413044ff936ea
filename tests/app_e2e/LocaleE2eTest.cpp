// lumo-launcher headless on boxes that say the viewer's language and zone:
// the status bar's clock and date in the box's zone and the language's
// format, minute by minute and across a change of daylight saving time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/TreeQuery.h"

namespace e2e {
namespace {

// The status bar as the viewer reads it: the shown digits with the colon,
// the 12-hour mark where there is one, then the date ("1:58 AM | Mar 9").
std::string statusBarReading(const Node& tree) {
    const Node* bar = findFirst(tree, "MainStatusBarLayer");
    if (!bar || !bar->HasMember("children")) return "no status bar";
    std::string digits[4], mark, date;
    for (const Node& child : (*bar)["children"].GetArray()) {
        if (std::string(child["type"].GetString()) != "Label") continue;
        const std::string text = child["text"].GetString();
        const int tag = child["tag"].GetInt();
        if (tag >= 1 && tag <= 4)
            digits[tag - 1] = text;  // the shown ones; 5 to 8 wait above
        else if (tag < 0 && child["y"].GetDouble() == 50)
            date += text;
        else if (tag < 0 && text != ":")
            mark = text;
    }
    return digits[0] + digits[1] + ":" + digits[2] + digits[3] + (mark.empty() ? "" : " " + mark) + " | " + date;
}

struct ZoneRun {
    const char* locale;
    const char* zone;
    const char* clock;        // 90 s before a change of daylight saving time
    const char* readings[3];  // at start, a minute on, two minutes on
};

const ZoneRun kRuns[] = {
    // New York springs forward at 07:00Z: 1:59 AM EST, then 3:00 AM EDT.
    {"en-US", "America/New_York", "2025-03-09T06:58:30Z", {"1:58 AM | Mar 9", "1:59 AM | Mar 9", "3:00 AM | Mar 9"}},
    // Berlin falls back at 01:00Z: 02:59 CEST, then 02:00 CET.
    {"de-DE", "Europe/Berlin", "2025-10-26T00:58:30Z", {"02:58 | 26. Okt.", "02:59 | 26. Okt.", "02:00 | 26. Okt."}},
    // No locale or zone in the box file: zh-CN and Shanghai, as always.
    {nullptr, nullptr, "2025-03-01T01:58:30Z", {"09:58 | 3月1日", "09:59 | 3月1日", "10:00 | 3月1日"}},
};

TEST(LocaleE2eTest, TheClockFollowsTheBoxZoneAndLanguageAcrossDaylightSavingChanges) {
    for (const ZoneRun& r : kRuns) {
        SCOPED_TRACE(r.locale ? r.locale : "box defaults");
        LauncherRun run;
        run.writeBox([&](rapidjson::Document& box) {
            auto& a = box.GetAllocator();
            box.RemoveMember("clock");
            box.AddMember("clock", rapidjson::Value(r.clock, a), a);
            box.RemoveMember("locale");
            box.RemoveMember("timeZone");
            if (r.locale) box.AddMember("locale", rapidjson::Value(r.locale, a), a);
            if (r.zone) box.AddMember("timeZone", rapidjson::Value(r.zone, a), a);
            box.RemoveMember("update");  // no offer over the home screen
        });
        const RunResult result = run.runScript("wait 4\ndump " + run.path("a.json") + "\nwait 30\ndump " +
                                               run.path("b.json") + "\nwait 60\ndump " + run.path("c.json") + "\n");
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_EQ(statusBarReading(run.readJson("a.json")), r.readings[0]);
        EXPECT_EQ(statusBarReading(run.readJson("b.json")), r.readings[1]);
        EXPECT_EQ(statusBarReading(run.readJson("c.json")), r.readings[2]);
        // Asked at start and at every minute message.
        const auto entries = run.requestLogEntries();
        EXPECT_GE(std::count(entries.begin(), entries.end(), "request time/getUtcOffset"), 3) << result.output;
    }
}

TEST(LocaleE2eTest, AnUnknownZoneInTheBoxFileIsAClearError) {
    LauncherRun run;
    run.writeBox([](rapidjson::Document& box) {
        box.RemoveMember("timeZone");
        box.AddMember("timeZone", "Mars/Olympus_Mons", box.GetAllocator());
    });
    const RunResult result = run.runScript("wait 1\n");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("timeZone"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Mars/Olympus_Mons"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace e2e

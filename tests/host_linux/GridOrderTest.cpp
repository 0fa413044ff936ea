// The order the system host lists its apps in: by category, then by name in
// the viewer's collation, so that the launcher's exchange sort keeps it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/linux/GridOrder.h"
#include "host/linux/LabelCollation.h"

namespace fs = std::filesystem;

// glibc's newlocale keeps the LOCPATH list it builds for each locale it
// opens from there (a few bytes, never freed); only this test sets LOCPATH.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace {

std::vector<std::string> sortedLabels(std::vector<std::string> labels, const linux::LabelCollation& collation) {
    std::vector<desktop::BoxApp> apps;
    for (const auto& label : labels) {
        desktop::BoxApp app;
        app.label = label;
        app.className = label + ".desktop";
        apps.push_back(app);
    }
    linux::GridOrder::sort(apps, collation);
    std::vector<std::string> out;
    for (const auto& app : apps) out.push_back(app.label);
    return out;
}

}  // namespace

TEST(GridOrderTest, WithoutALanguageOrderNamesSortByTheirLetters) {
    for (const char* locale : {"C", "C.UTF-8", "POSIX"}) {
        SCOPED_TRACE(locale);
        const linux::LabelCollation collation(locale);
        EXPECT_FALSE(collation.usesLocale());
        EXPECT_EQ(
            sortedLabels({"XTerm", "mpv Media Player", "Écran", "galculator", "Editor", "VLC", "écran", "ｆｕｌｌ"},
                         collation),
            (std::vector<std::string>{"Écran", "écran", "Editor", "ｆｕｌｌ", "galculator", "mpv Media Player", "VLC",
                                      "XTerm"}));
    }
}

TEST(GridOrderTest, TheViewersLocaleDecides) {
    // A Swedish locale of the test's own (the system may have none): "Ö"
    // is a letter after "Z" there, an "O" with an accent elsewhere.
    char pattern[] = "/tmp/lumo-locales-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string command = "localedef -i sv_SE -f UTF-8 " + dir + "/sv_SE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !fs::exists(dir + "/sv_SE.UTF-8")) {
        fs::remove_all(dir);
        GTEST_SKIP() << "localedef cannot make a Swedish locale here";
    }
    const char* before = std::getenv("LOCPATH");
    const std::string saved = before ? before : "";
    setenv("LOCPATH", dir.c_str(), 1);
    {
        const linux::LabelCollation swedish("sv_SE.UTF-8");
        EXPECT_TRUE(swedish.usesLocale());
        EXPECT_EQ(sortedLabels({"Zebra", "Öga", "apelsin", "Orm"}, swedish),
                  (std::vector<std::string>{"apelsin", "Orm", "Zebra", "Öga"}));
    }
    const linux::LabelCollation plain("C.UTF-8");
    EXPECT_EQ(sortedLabels({"Zebra", "Öga", "apelsin", "Orm"}, plain),
              (std::vector<std::string>{"apelsin", "Öga", "Orm", "Zebra"}));
    if (before)
        setenv("LOCPATH", saved.c_str(), 1);
    else
        unsetenv("LOCPATH");
    fs::remove_all(dir);
}

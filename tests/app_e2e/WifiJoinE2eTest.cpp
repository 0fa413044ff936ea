// Joining networks from the password screen, end to end: the real
// lumo-launcher, headless, typing with the script's `type` command into the
// boxes of the demo box's WPA and EAP networks.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/app_e2e/LauncherRun.h"
#include "tests/app_e2e/TreeQuery.h"

namespace e2e {
namespace {

// Home, the wheel turned from live TV to settings, OK on settings and OK on
// its first tile, Wi-Fi: the list, the focus on the switch row.
const std::string kOpenWifiList =
    "wait 4\nkey back\n"
    "key down\nwait 0.8\nkey down\nwait 0.6\nkey down\nwait 0.6\nkey down\nwait 0.6\n"
    "key ok\nwait 1\nkey ok\nwait 1\n";

std::string repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

// The texts of the list row that shows `ssid`, or none.
std::vector<std::string> rowTexts(const Node& tree, const std::string& ssid) {
    for (const Node* row : findAll(tree, "WifiItemLayer")) {
        std::vector<std::string> texts = labelTexts(*row);
        if (std::find(texts.begin(), texts.end(), ssid) != texts.end()) return texts;
    }
    return {};
}

// UTF-8 characters in `text`.
unsigned characters(const std::string& text) {
    unsigned n = 0;
    for (unsigned char byte : text) n += (byte & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct JoinCase {
    const char* name;
    const char* ssid;
    int row;               // its row in the demo box's scan: the joined one, then by signal
    const char* identity;  // typed into the user-name box; nullptr: the network has none
    const char* password;
    bool joins;
};

void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.name; }

class WifiJoinE2eTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(WifiJoinE2eTest, TypedCredentialsConnectOrFail) {
    const JoinCase& c = GetParam();
    LauncherRun run;
    // Upstairs gets a passphrase no keyboard layout types directly.
    run.writeBox([](rapidjson::Document& box) {
        for (auto& n : box["wifi"]["networks"].GetArray()) {
            if (std::string(n["ssid"].GetString()) == "Upstairs") n["password"].SetString("楼上的网 🔑 2024");
        }
    });
    std::string script = kOpenWifiList + "dump " + run.path("list.json") + "\n";
    script += repeat("key down\nwait 0.3\n", c.row + 1) + "key ok\nwait 0.5\n";
    if (c.identity) script += "key ok\ntype " + std::string(c.identity) + "\nkey down\n";
    script += "key ok\ntype " + std::string(c.password) + "\nwait 0.2\ndump " + run.path("typed.json") + "\n";
    script += "key down\nkey ok\nwait 4\ndump " + run.path("after.json") + "\n";
    RunResult result = run.runScript(script);
    ASSERT_EQ(result.exitCode, 0) << result.output;

    // The row the script walks to is the network meant.
    rapidjson::Document list = run.readJson("list.json");
    std::vector<const Node*> rows = findAll(list, "WifiItemLayer");
    ASSERT_GT(rows.size(), static_cast<size_t>(c.row));
    const Node& walkedTo = *rows[static_cast<size_t>(c.row)];
    ASSERT_TRUE(has(labelTexts(walkedTo), c.ssid)) << joinedText(walkedTo);

    // The boxes hold what was typed, counted in characters, and show none of it.
    rapidjson::Document typed = run.readJson("typed.json");
    const Node* login = findFirst(typed, "WifiLoginLayer");
    ASSERT_NE(login, nullptr);
    std::vector<const Node*> boxes = findAll(*login, "TextInputBox");
    ASSERT_EQ(boxes.size(), c.identity ? 2u : 1u);
    const Node& passwordBox = *boxes.back();
    EXPECT_EQ(passwordBox["length"].GetUint(), characters(c.password));
    EXPECT_EQ(run.readFile("typed.json").find(c.password), std::string::npos);

    // The host was asked to join with the credentials; the log hides the password.
    const std::string log = run.readFile("requests.jsonl");
    EXPECT_NE(log.find(R"("method":"connectSecurity","data":{"ssid":")" + std::string(c.ssid)), std::string::npos)
        << log;
    EXPECT_EQ(log.find(c.password), std::string::npos);
    if (c.identity) {
        EXPECT_NE(log.find(R"("identify":")" + std::string(c.identity) + "\""), std::string::npos) << log;
    }

    // The password screen closed; the list shows the outcome on the network's row.
    rapidjson::Document after = run.readJson("after.json");
    EXPECT_EQ(findFirst(after, "WifiLoginLayer"), nullptr);
    std::vector<std::string> outcome = rowTexts(after, c.ssid);
    EXPECT_TRUE(has(outcome, c.joins ? "已连接" : "连接失败")) << ::testing::PrintToString(outcome);
    if (c.joins) {
        // A joined network heads the list.
        std::vector<const Node*> afterRows = findAll(after, "WifiItemLayer");
        ASSERT_FALSE(afterRows.empty());
        EXPECT_TRUE(has(labelTexts(*afterRows.front()), c.ssid));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Networks, WifiJoinE2eTest,
    ::testing::Values(JoinCase{"WpaRightPassphrase", "Neighbour 5G", 1, nullptr, "letmein-5g", true},
                      JoinCase{"WpaWrongPassphrase", "Neighbour 5G", 1, nullptr, "letmein-4g", false},
                      JoinCase{"EapRightIdentityAndPassword", "Office Secure", 4, "viewer", "tv-at-work", true},
                      JoinCase{"EapWrongPassword", "Office Secure", 4, "viewer", "tv-at-home", false},
                      JoinCase{"EapWrongIdentity", "Office Secure", 4, "guest", "tv-at-work", false},
                      JoinCase{"WpaChineseAndEmojiPassphrase", "Upstairs", 7, nullptr, "楼上的网 🔑 2024", true}),
    [](const ::testing::TestParamInfo<JoinCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace e2e

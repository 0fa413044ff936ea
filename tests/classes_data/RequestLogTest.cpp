/*
 * Checks the request log, a file that gets one JSON line for a request with its reply or for a
 * message from the host. The tests that write such a file share one path: create a
 * FakeHostChannel, open the log on a scratch path, drive platform() and lumoHostMessage(), close
 * the log, then read it back. The other tests cover the masking function by itself and a log that
 * can't be opened. The password test also listens to the engine's own log, since a secret could
 * leak there too.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include "Classes/Data/HostChannel.h"
#include "engine/core/Log.h"
#include "tests/classes_data/BridgeTest.h"
#include "tests/support/FakeHostChannel.h"

namespace {

using RequestLogTest = BridgeTest;

// A file that can't be opened gives an empty vector, which the callers' size checks turn into a
// failure.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// captureLog is a free function and has no other place to keep its lines. They outlive a test, so
// clear them before use.
std::vector<std::string> logLines;
void captureLog(engine::LogLevel, const std::string& line) { logLines.push_back(line); }

}  // namespace

TEST_F(RequestLogTest, RequestsRepliesAndMessagesAreLinesInOrder) {
    FakeHostChannel host;
    // The quotes in the path have to be escaped in the log line; the parsed reply below must equal
    // this raw text again.
    host.reply("common", "getFilesDir", "/data/\"files\"");
    ASSERT_TRUE(RequestLog::open(scratch("requests.jsonl")));
    platform()->getFilesDir();
    lumoHostMessage(R"({"module":"time","action":"gtm","data":{"time":"1"}})");
    platform()->forget("网络");
    RequestLog::close();
    platform()->openWifi();  // after close: not logged

    std::vector<std::string> lines = readLines(scratch("requests.jsonl"));
    // Two requests and one message make three; openWifi() after close() adds nothing.
    ASSERT_EQ(lines.size(), 3u);
    rapidjson::Document first;
    first.Parse(lines[0].c_str());
    ASSERT_TRUE(first.IsObject());
    EXPECT_STREQ(first["request"]["method"].GetString(), "getFilesDir");
    EXPECT_STREQ(first["reply"].GetString(), "/data/\"files\"");
    rapidjson::Document second;
    second.Parse(lines[1].c_str());
    EXPECT_STREQ(second["message"].GetString(), R"({"module":"time","action":"gtm","data":{"time":"1"}})");
    // No reply is scripted for forget, so the log shows an empty one. Comparing the raw line also
    // pins member order and the unescaped Chinese text.
    EXPECT_EQ(lines[2], R"({"request":{"module":"wifi","method":"forget","data":{"ssid":"网络"}},"reply":""})");
}

TEST_F(RequestLogTest, PasswordsNeverReachTheLog) {
    FakeHostChannel host;
    ASSERT_TRUE(RequestLog::open(scratch("requests.jsonl")));
    engine::setLogLevel(engine::LogLevel::Debug);
    engine::setLogSink(captureLog);
    logLines.clear();
    // The text is hunter2"\secret. Masking that stopped at the first quote would leave "secret"
    // behind, so both halves are searched for below.
    const std::string password = "hunter2\"\\secret";
    platform()->connectSecurity("Home", "me", password.c_str());
    // Undone before the ASSERT_EQ below, which could return early and leave captureLog installed
    // for later tests.
    engine::setLogSink(nullptr);
    engine::setLogLevel(engine::LogLevel::None);
    RequestLog::close();

    // The host itself gets the password.
    EXPECT_NE(host.lastRequest().find("hunter2"), std::string::npos);
    std::vector<std::string> lines = readLines(scratch("requests.jsonl"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("hunter2"), std::string::npos);
    EXPECT_EQ(lines[0].find("secret"), std::string::npos);
    rapidjson::Document d;
    d.Parse(lines[0].c_str());
    EXPECT_STREQ(d["request"]["data"]["password"].GetString(), "***");
    EXPECT_STREQ(d["request"]["data"]["ssid"].GetString(), "Home");
    for (const std::string& line : logLines) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    }
}

TEST_F(RequestLogTest, RedactionHandlesAnyShape) {
    // A password is masked inside nested arrays and objects, and a number becomes the string
    // "***". Text that isn't JSON can't be masked by member, so just its size is kept, as a JSON
    // string.
    const struct {
        const char* request;
        const char* logged;
    } cases[] = {
        {R"({"password":"a","x":[{"password":"b"}]})", R"({"password":"***","x":[{"password":"***"}]})"},
        {R"({"password":7})", R"({"password":"***"})"},
        {"not json password=x", "\"(not JSON, 19 bytes)\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(RequestLog::redactedRequest(c.request), c.logged);
    }
    // Balanced brackets are valid JSON, so the depth alone causes the refusal: 200 + 200 = 400
    // bytes.
    std::string deep = std::string(200, '[') + std::string(200, ']');
    EXPECT_EQ(RequestLog::redactedRequest(deep), "\"(nested too deeply, 400 bytes)\"");
}

TEST_F(RequestLogTest, AnUnwritablePathLeavesLoggingOff) {
    EXPECT_FALSE(RequestLog::open(scratch("no/such/dir/log.jsonl")));
    EXPECT_FALSE(RequestLog::isOpen());
    FakeHostChannel host;
    platform()->openWifi();  // must not crash
    // The request still reaches the host; a log that failed to open costs no more than the log.
    EXPECT_EQ(host.requests.size(), 1u);
}

TEST_F(RequestLogTest, InvalidUtf8StillMakesValidJsonLines) {
    FakeHostChannel host;
    host.reply("common", "getFilesDir", "/data/\xff\xfe");
    ASSERT_TRUE(RequestLog::open(scratch("requests.jsonl")));
    platform()->getFilesDir();
    // 0xC3 starts a two-byte character, but the closing quote follows it.
    lumoHostMessage("{\"module\":\"wifi\",\"action\":\"x\",\"data\":{\"ssid\":\"caf\xc3\"}}");
    // First two continuation bytes with no lead byte, then a three-byte character cut off at the
    // end of the text.
    lumoHostMessage("not json \x80\xbf and \xe4\xb8");
    // These three bytes would encode the surrogate U+D800, which UTF-8 forbids.
    platform()->forget("bad \xed\xa0\x80 surrogate");
    RequestLog::close();

    std::vector<std::string> lines = readLines(scratch("requests.jsonl"));
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) {
        rapidjson::Document d;
        // Without this flag RapidJSON lets malformed UTF-8 inside strings pass, and the check
        // would prove nothing.
        d.Parse<rapidjson::kParseValidateEncodingFlag>(line.c_str(), line.size());
        EXPECT_FALSE(d.HasParseError()) << "not valid UTF-8 JSON: " << line;
    }
    EXPECT_NE(lines[0].find("/data/\xef\xbf\xbd"), std::string::npos) << "bad bytes show as U+FFFD: " << lines[0];
    EXPECT_NE(lines[3].find("\"bad "), std::string::npos) << lines[3];
}

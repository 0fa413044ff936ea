/*
 * Prepares a private temporary folder, starts the launcher there through a shell, and turns the
 * files it leaves into values a test can compare. A scripted run makes sure box.json exists,
 * writes the script, then hands both paths to launch, which returns once the process has ended.
 * Results are read from the same folder, which is deleted with the object, so they must be read
 * while it lives. Environment and file size settings are kept in the object and apply to launches
 * made after them.
 */
#include "tests/app_e2e/LauncherRun.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Inside single quotes the shell expands nothing, so only the quote itself needs care: it closes
// the string, adds an escaped quote and reopens it. it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Icon paths and download sources of the demo box are relative to its folder.
void makeAbsolute(rapidjson::Value& object, const char* member, const std::string& folder,
                  rapidjson::Document::AllocatorType& alloc) {
    if (!object.IsObject() || !object.HasMember(member) || !object[member].IsString()) return;
    std::string value = object[member].GetString();
    if (!value.empty() && value[0] != '/') value = folder + "/" + value;
    object[member].SetString(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), alloc);
}

// "apps", "downloads" and each download's "app" must be present, as they are indexed unchecked;
// "update" may be absent.
void absoluteBoxPaths(rapidjson::Document& box, const std::string& folder) {
    auto& alloc = box.GetAllocator();
    for (auto& app : box["apps"].GetArray()) makeAbsolute(app, "iconPath", folder, alloc);
    for (auto& download : box["downloads"].GetArray()) {
        makeAbsolute(download, "source", folder, alloc);
        makeAbsolute(download["app"], "iconPath", folder, alloc);
    }
    if (box.HasMember("update")) makeAbsolute(box["update"], "source", folder, alloc);
    makeAbsolute(box, "wallpapers", folder, alloc);
}

// A request line such as {"request":{"module":"power","method":"reboot"}} gives "request
// power/reboot". A line that is no JSON object is kept with a prefix, so it still shows up in a
// comparison.
std::string logEntry(const std::string& line) {
    rapidjson::Document doc;
    doc.Parse(line.c_str());
    if (doc.HasParseError() || !doc.IsObject()) return "unreadable " + line;
    if (doc.HasMember("request")) {
        const auto& r = doc["request"];
        return std::string("request ") + r["module"].GetString() + "/" + r["method"].GetString();
    }
    // The message is itself JSON held in a string, hence the second parse.
    rapidjson::Document message;
    message.Parse(doc["message"].GetString());
    return std::string("message ") + message["module"].GetString() + "/" + message["action"].GetString();
}

}  // namespace

LauncherRun::LauncherRun() {
    std::string pattern = (fs::temp_directory_path() / "lumo-e2e-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs the string's own writable buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
}

LauncherRun::~LauncherRun() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string LauncherRun::path(const std::string& name) const { return folder_ + "/" + name; }

void LauncherRun::writeFile(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
}

std::string LauncherRun::readFile(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string LauncherRun::writeBox(const std::function<void(rapidjson::Document&)>& edit) const {
    const std::string demoFolder = std::string(LUMO_SOURCE_DIR) + "/host/desktop/demo";
    std::ifstream in(demoFolder + "/box.json");
    std::ostringstream text;
    text << in.rdbuf();
    rapidjson::Document box;
    box.Parse(text.str().c_str());
    absoluteBoxPaths(box, demoFolder);
    box.AddMember("clock", "2025-03-01T01:59:00Z", box.GetAllocator());
    // Runs last, so the edit sees the absolute paths and the fixed clock; a relative path it adds
    // stays relative.
    if (edit) edit(box);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    box.Accept(writer);
    writeFile("box.json", out.GetString());
    return path("box.json");
}

void LauncherRun::setChildEnv(const std::string& name, std::optional<std::string> value) {
    // nullopt is stored rather than erasing the entry, because launch turns it into an unset.
    childEnv_[name] = std::move(value);
}

RunResult LauncherRun::launch(const std::vector<std::string>& args) const {
    std::string command = quoted(LUMO_LAUNCHER_PATH);
    if (fileSizeLimitKb_ >= 0) {
        // Ignored, SIGXFSZ stays ignored in the launcher: its writes fail
        // instead of killing it. ulimit -f counts 512-byte blocks.
        command = "trap '' XFSZ; ulimit -f " + std::to_string(fileSizeLimitKb_ * 2) + "; exec " + command;
    }
    for (const std::string& arg : args) command += " " + quoted(arg);
    command += " 2>&1";
    // The child's environment, in the shell that starts it.
    std::string environment;
    for (const auto& [name, value] : childEnv_) {
        environment += value ? "export " + name + "=" + quoted(*value) + "; " : "unset " + name + "; ";
    }
    // The exports must come first: after exec the shell is gone and would run nothing more.
    command = environment + command;
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // Without a pipe the result keeps exit code -1 and empty output.
    if (!pipe) return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    // Death by a signal follows the shell's convention: signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

RunResult LauncherRun::runScript(const std::string& script) {
    // A box.json already written, perhaps with a test's edits, is kept.
    if (!fs::exists(path("box.json"))) writeBox();
    writeFile("script.txt", script);
    return launch({"--headless", "--box", path("box.json"), "--data-dir", dataDir(), "--script", path("script.txt"),
                   "--requests-log", path("requests.jsonl")});
}

// A missing or empty file yields a null document, so callers check IsObject before indexing.
rapidjson::Document LauncherRun::readJson(const std::string& name) const {
    rapidjson::Document doc;
    doc.Parse(readFile(name).c_str());
    return doc;
}

std::vector<std::string> LauncherRun::requestLogEntries() const {
    std::vector<std::string> entries;
    std::istringstream in(readFile("requests.jsonl"));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) entries.push_back(logEntry(line));
    }
    return entries;
}

}  // namespace e2e

#pragma once
// LauncherRun: runs the lumo-launcher binary in a temporary folder of its
// own, headless, and reads back what it wrote: tree dumps, the requests log.

#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

class LauncherRun {
public:
    LauncherRun();
    ~LauncherRun();
    LauncherRun(const LauncherRun&) = delete;
    LauncherRun& operator=(const LauncherRun&) = delete;

    // A file name inside the run's folder.
    std::string path(const std::string& name) const;
    std::string dataDir() const { return path("data"); }
    void writeFile(const std::string& name, const std::string& text) const;
    std::string readFile(const std::string& name) const;

    // The demo box with its clock fixed at 2025-03-01 01:59 UTC (09:59 on
    // the box's UTC+8 display) and its files named by absolute paths, as
    // "box.json"; `edit` may change it first.
    std::string writeBox(const std::function<void(rapidjson::Document&)>& edit = {}) const;

    // lumo-launcher with these arguments.
    RunResult launch(const std::vector<std::string>& args) const;
    // Later launches may write files of at most `kilobytes` each (0: none
    // may grow), as on a full disk; writes past it fail with EFBIG.
    void limitFileSize(long kilobytes) { fileSizeLimitKb_ = kilobytes; }
    // Later launches get `name` set to `value`, or removed with nullopt;
    // this process's own environment stays as it is.
    void setChildEnv(const std::string& name, std::optional<std::string> value);
    // The script as "script.txt", on box.json (written when missing), with
    // the data directory and requests log ("requests.jsonl") of this run.
    RunResult runScript(const std::string& script);

    rapidjson::Document readJson(const std::string& name) const;
    // The requests log as "request MODULE/METHOD" and "message
    // MODULE/ACTION" lines, in order.
    std::vector<std::string> requestLogEntries() const;

private:
    std::string folder_;
    long fileSizeLimitKb_ = -1;  // none
    std::map<std::string, std::optional<std::string>> childEnv_;
};

}  // namespace e2e

// Kill -9 soak: a writer process stores settings and changes the box's state
// as the launcher does (a settings value and an uninstall per step, each
// reported once it returned); it is killed at a random moment, and a restart
// must find every reported value, no file set aside and no temporary file
// left. CI runs a few kills; scripts/kill-soak runs a hundred
// (LUMO_SOAK_KILLS).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/StoredSettings.h"
#include "host/desktop/DesktopBox.h"

namespace {

namespace fs = std::filesystem;

constexpr int kApps = 2000;

int killsWanted() {
    const char* wanted = std::getenv("LUMO_SOAK_KILLS");
    const int n = wanted ? std::atoi(wanted) : 0;
    return n > 0 ? n : 5;
}

std::string pkg(int index) { return "com.soak.app" + std::to_string(index); }

std::string installedRequest(int index) {
    return R"({"module":"app","method":"isPackageInstalled","data":{"pkgName":")" + pkg(index) + "\"}}";
}

class KillSoak {
public:
    KillSoak() {
        char pattern[] = "/tmp/lumo-soak-XXXXXX";
        if (::mkdtemp(pattern)) dir_ = pattern;
        dataDir_ = dir_ + "/data";
        fs::create_directories(dataDir_);
        std::ofstream box(boxFile());
        box << "{\"apps\": [";
        for (int i = 0; i < kApps; ++i) box << (i ? "," : "") << "{\"pkgName\":\"" << pkg(i) << "\"}";
        box << "]}";
    }
    ~KillSoak() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    std::string boxFile() const { return dir_ + "/box.json"; }

    // One writer from step `first` on (uninstalling app `first - appBase`
    // and on), killed after a random time; answers the last step it
    // reported, or -1 when it failed.
    int runAndKill(int first, int appBase, std::mt19937& random) {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            ::_exit(write(first, appBase, fds[1]));
        }
        ::close(fds[1]);
        int last = -1, step = 0;
        // The first report says the writer is under way; then it runs for
        // 2 to 60 ms before the kill.
        if (::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) last = step;
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 60000)(random));
        while (std::chrono::steady_clock::now() < deadline) ::usleep(500);
        ::kill(child, SIGKILL);
        while (::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) last = step;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) ? last : -1;
    }

    // What a restart must find after the writer reported `last`: every
    // reported setting and uninstall, and the step after it done or not.
    void checkRestart(int first, int last, int appBase) {
        engine::StoredSettings settings;
        ASSERT_TRUE(settings.open(dataDir_ + "/settings.db")) << "the settings were not reopened intact";
        for (int step = first; step <= last; ++step) {
            ASSERT_EQ(settings.getIntegerForKey("soak.k" + std::to_string(step), -1), step) << "step " << step;
        }
        const int counter = settings.getIntegerForKey("soak.counter", -1);
        EXPECT_TRUE(counter == last || counter == last + 1) << "counter " << counter << " after step " << last;
        settings.close();
        {
            auto box = desktop::DesktopBox::open(boxFile(), dataDir_, [] { return 0.0; });
            for (int step = first; step <= last; ++step) {
                ASSERT_EQ(box->request(installedRequest(step - appBase)), "false") << "uninstall of step " << step;
            }
            EXPECT_EQ(box->request(installedRequest(last + 2 - appBase)), "true");
        }
        engine::Director::destroyInstance();
        for (const auto& entry : fs::directory_iterator(dataDir_)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
            EXPECT_EQ(name.find(".corrupt"), std::string::npos) << "set aside: " << name;
        }
    }

    // Starts again from the box file, with every app installed.
    void resetBoxState() { fs::remove(dataDir_ + "/box-state.json"); }

private:
    // The writer: each step stores two settings and uninstalls one app, then
    // reports the step.
    int write(int first, int appBase, int report) {
        engine::StoredSettings settings;
        if (!settings.open(dataDir_ + "/settings.db")) return 2;
        auto box = desktop::DesktopBox::open(boxFile(), dataDir_, [] { return 0.0; });
        for (int step = first;; ++step) {
            settings.setIntegerForKey("soak.k" + std::to_string(step), step);
            settings.setIntegerForKey("soak.counter", step);
            box->request(R"({"module":"common","method":"deleteApp","data":{"pkgName":")" + pkg(step - appBase) +
                         "\"}}");
            if (::write(report, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) return 3;
        }
    }

    std::string dir_;
    std::string dataDir_;
};

TEST(KillSoakTest, EveryCommittedValueSurvivesKillsAtRandomMoments) {
    KillSoak soak;
    std::mt19937 random(12345);
    const int kills = killsWanted();
    int first = 0, appBase = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        if (first - appBase > kApps - 500) {  // few apps left to uninstall
            soak.resetBoxState();
            appBase = first;
        }
        const int last = soak.runAndKill(first, appBase, random);
        ASSERT_GE(last, first) << "the writer did not run, or was not killed mid-run";
        soak.checkRestart(first, last, appBase);
        if (HasFatalFailure()) return;
        first = last + 2;  // step last + 1 may or may not have landed: skip it
    }
    std::printf("kill soak: %d kills over %d steps, every committed value found, no file left behind\n", kills, first);
}

}  // namespace

#pragma once
// SystemHostFixture: the system host on an XDG tree of the test's own.
//
// GIO reads the XDG variables once per process, so the tree is made once, on
// first use, before anything asks GIO: XDG_DATA_DIRS is its "system" folder,
// XDG_DATA_HOME its "user" folder, XDG_CONFIG_HOME its "config" folder;
// the desktop is "LumoTest" and the language Polish, for localised names.
// Each test starts with no entries in it (and waits until GIO has seen them
// go), a fresh data directory and a fake time source.
//
//   writeEntry(systemApps(), "org.example.Tv", "Name=TV\nExec=/bin/true\n");
//   startHost();
//   auto list = appList();                      // the getAppList reply's records
//   ASSERT_TRUE(waitFor([&] { return !messages("app", "onAppAdd").empty(); }));

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>
#include "engine/core/Director.h"
#include "host/linux/SystemHost.h"

namespace fs = std::filesystem;

class SystemHostFixture : public ::testing::Test {
protected:
    // The tree every test of the process shares.
    static const std::string& root() {
        // Removed when the process ends.
        struct Tree {
            std::string dir;
            ~Tree() {
                std::error_code ec;
                fs::remove_all(dir, ec);
            }
        };
        static const Tree tree{[] {
            char pattern[] = "/tmp/lumo-syshost-XXXXXX";
            std::string made = mkdtemp(pattern) ? pattern : "/tmp/lumo-syshost-fallback";
            for (const char* sub : {"/system/applications", "/user/applications", "/config",
                                    "/user/flatpak/exports/share/applications"}) {
                fs::create_directories(made + sub);
            }
            // Flatpak's exports folder is a data directory, as its profile script makes it.
            setenv("XDG_DATA_DIRS", (made + "/system:" + made + "/user/flatpak/exports/share").c_str(), 1);
            setenv("XDG_DATA_HOME", (made + "/user").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (made + "/config").c_str(), 1);
            setenv("XDG_CURRENT_DESKTOP", "LumoTest", 1);
            setenv("LANGUAGE", "pl", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            // No NetworkManager: the system bus is a socket nobody listens on.
            setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + made + "/no-bus").c_str(), 1);
            return made;
        }()};
        return tree.dir;
    }
    static std::string systemApps() { return root() + "/system/applications"; }
    static std::string userApps() { return root() + "/user/applications"; }
    static std::string flatpakExports() { return root() + "/user/flatpak/exports/share/applications"; }
    static std::string systemIcons() { return root() + "/system/icons"; }

    void SetUp() override {
        root();
        clearTree();
        char pattern[] = "/tmp/lumo-syshost-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dataDir_ = pattern;
    }

    void TearDown() override {
        host_.reset();
        engine::Director::destroyInstance();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

    // Starts the host once GIO has seen every entry written so far.
    void startHost(linux::SystemSettings settings = {}) {
        ASSERT_TRUE(waitFor([] { return gioSeesTheTree(); })) << "GIO did not see the entries written";
        host_ = std::make_unique<linux::SystemHost>(
            dataDir_, settings, [this] { return now_; }, "/opt/lumo/bin/lumo-launcher");
        host_->setMessageSink([this](const std::string& m) { sent_.push_back(m); });
    }

    std::string request(const std::string& json) {
        if (!host_) {
            ADD_FAILURE() << "no host to ask";
            return "";
        }
        return host_->request(json);
    }

    // One frame: GIO's reports, the host's due work, the messages delivered.
    void frame() {
        host_->waitForIdle();
        engine::Director::getInstance()->drainUiTasks();
        host_->update();
        engine::Director::getInstance()->drainUiTasks();
    }
    // Host time moves by `seconds`, a frame every 0.1 s.
    void advance(double seconds) {
        const double end = now_ + seconds;
        while (now_ < end - 1e-9) {
            now_ = std::min(end, now_ + 0.1);
            frame();
        }
    }
    // Frames (in real time: file monitors and child processes take it) until
    // `done`, for at most `seconds`.
    bool waitFor(const std::function<bool()>& done, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            if (host_)
                frame();
            else
                g_main_context_iteration(nullptr, FALSE);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Every message sent so far with that module and action, parsed.
    std::vector<std::shared_ptr<rapidjson::Document>> messages(const std::string& module,
                                                               const std::string& action) const {
        std::vector<std::shared_ptr<rapidjson::Document>> out;
        for (const std::string& text : sent_) {
            auto doc = std::make_shared<rapidjson::Document>();
            doc->Parse(text.c_str());
            if (doc->HasParseError() || !doc->IsObject()) {
                ADD_FAILURE() << "the host sent text that is not a JSON object: " << text;
                continue;
            }
            if ((*doc)["module"].GetString() == module && (*doc)["action"].GetString() == action) out.push_back(doc);
        }
        return out;
    }

    struct Listed {
        std::string pkgName, className, label, iconPath;
        int type = -1;
    };
    static Listed listed(const rapidjson::Value& app) {
        auto text = [&](const char* name) {
            return app.HasMember(name) && app[name].IsString() ? std::string(app[name].GetString()) : std::string();
        };
        return {text("pkgName"), text("className"), text("label"), text("iconPath"),
                app.HasMember("type") && app["type"].IsInt() ? app["type"].GetInt() : -1};
    }
    // The records of the getAppList reply.
    std::vector<Listed> appList() {
        rapidjson::Document reply;
        reply.Parse(request(R"({"module":"app","method":"getAppList"})").c_str());
        std::vector<Listed> out;
        if (reply.HasParseError() || !reply.IsObject()) {
            ADD_FAILURE() << "getAppList did not answer a JSON object";
            return out;
        }
        for (const auto& app : reply["data"]["list"].GetArray()) out.push_back(listed(app));
        return out;
    }
    static const Listed* find(const std::vector<Listed>& list, const std::string& id) {
        for (const Listed& app : list) {
            if (app.className == id) return &app;
        }
        return nullptr;
    }

    // A desktop entry "ID.desktop" in `dir`: `body` follows the group line
    // and Type=Application.
    static std::string writeEntry(const std::string& dir, const std::string& id, const std::string& body) {
        const std::string path = dir + "/" + id + ".desktop";
        writeFile(path, "[Desktop Entry]\nType=Application\n" + body);
        return path;
    }
    static void writeFile(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        // Written beside and renamed in, as installers do: a monitor never
        // reads half an entry.
        std::ofstream(path + ".tmp", std::ios::binary) << text;
        fs::rename(path + ".tmp", path);
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string dataDir_;
    double now_ = 0;
    std::unique_ptr<linux::SystemHost> host_;
    std::vector<std::string> sent_;

private:
    // True when GIO lists every entry in the tree that is not Hidden, and
    // nothing else.
    static bool gioSeesTheTree() {
        std::set<std::string> onDisk, listed;
        std::error_code ec;
        for (const std::string& dir : {systemApps(), userApps(), flatpakExports()}) {
            for (const auto& entry : fs::directory_iterator(dir, ec)) {
                if (entry.path().extension() != ".desktop" || !entry.is_regular_file(ec)) continue;
                if (readFile(entry.path().string()).find("Hidden=true") != std::string::npos) continue;
                onDisk.insert(entry.path().filename().string());
            }
        }
        GList* all = g_app_info_get_all();
        for (GList* l = all; l; l = l->next) listed.insert(g_app_info_get_id(G_APP_INFO(l->data)));
        g_list_free_full(all, g_object_unref);
        return onDisk == listed;
    }

    // No entries left, and GIO has noticed (it caches what it read until
    // its folder monitor reports a change).
    void clearTree() {
        std::error_code ec;
        for (const std::string& dir : {systemApps(), userApps(), flatpakExports()}) {
            for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
        }
        fs::remove_all(systemIcons(), ec);
        fs::remove_all(root() + "/config/autostart", ec);
        fs::remove_all(root() + "/config/lumo-launcher", ec);
        const bool gone = waitFor([] { return gioSeesTheTree(); });
        ASSERT_TRUE(gone) << "GIO still lists entries of an earlier test";
    }
};

#pragma once
// BoxFixture: a simulated box in a fresh data directory, on a fake time
// source that tests move by hand, with a sink that collects every host
// message the box sends.
//
//   openBox(R"({"apps":[{"pkgName":"a"}]})");
//   request(R"({"module":"app","method":"getAppList"})");
//   settle();                               // worker done, messages delivered
//   advance(0.5);                           // box time moves on
//   auto sent = messages("app", "onAppAdd");

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include "engine/core/Director.h"
#include "host/common/BoxFileReader.h"
#include "host/desktop/DesktopBox.h"

class BoxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumo-box-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        dataDir_ = dir_ + "/data";
    }

    void TearDown() override {
        box_.reset();
        engine::Director::destroyInstance();
        std::filesystem::remove_all(dir_);
    }

    // The box file is written into the test's folder, so relative paths in
    // it are relative to that folder.
    void openBox(const std::string& boxJson) {
        box_.reset();
        engine::Director::getInstance()->drainUiTasks();
        writeFile(boxFile(), boxJson);
        box_ = desktop::DesktopBox::open(boxFile(), dataDir_, [this] { return now_; });
        box_->setMessageSink([this](const std::string& m) { sent_.push_back(m); });
    }
    // The same box file and data directory again: a second run.
    void reopen() {
        box_.reset();
        engine::Director::getInstance()->drainUiTasks();
        box_ = desktop::DesktopBox::open(boxFile(), dataDir_, [this] { return now_; });
        box_->setMessageSink([this](const std::string& m) { sent_.push_back(m); });
    }

    std::string request(const std::string& json) { return box_->request(json); }

    // The worker's jobs are done and every message they led to is delivered.
    void settle() {
        box_->waitForIdle();
        engine::Director::getInstance()->drainUiTasks();
        box_->update();
        engine::Director::getInstance()->drainUiTasks();
    }
    // Box time moves by `seconds` in steps of 0.1 s, as frames would.
    void advance(double seconds) {
        const double start = now_;
        const int frames = static_cast<int>(std::ceil(seconds / 0.1 - 1e-9));
        for (int i = 1; i <= frames; ++i) {
            now_ = start + std::min(i * 0.1, seconds);
            box_->update();
            engine::Director::getInstance()->drainUiTasks();
        }
    }

    // Every message sent so far with that module and action, parsed.
    std::vector<std::shared_ptr<rapidjson::Document>> messages(const std::string& module,
                                                               const std::string& action) const {
        std::vector<std::shared_ptr<rapidjson::Document>> out;
        for (const std::string& text : sent_) {
            auto doc = std::make_shared<rapidjson::Document>();
            doc->Parse(text.c_str());
            if (doc->HasParseError() || !doc->IsObject()) {
                ADD_FAILURE() << "the box sent text that is not a JSON object: " << text;
                continue;
            }
            if ((*doc)["module"].GetString() == module && (*doc)["action"].GetString() == action) {
                out.push_back(doc);
            }
        }
        return out;
    }

    static void writeFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string boxFile() const { return dir_ + "/box.json"; }

    std::string dir_;
    std::string dataDir_;
    double now_ = 0;
    std::unique_ptr<desktop::DesktopBox> box_;
    std::vector<std::string> sent_;
};

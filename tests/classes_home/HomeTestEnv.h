#pragma once
// The home screen's test bed: a fresh engine with a running scene whose root
// layer is "homeLayer" (where the overlays go), the package resources first
// on the search path and a temporary folder after them (for test images),
// stored settings in a temporary file, and a fake host that records every
// request. Time moves only when a test steps the Director.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/Data/CustKeyEventData.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/ViewerLocale.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/StoredSettings.h"
#include "tests/classes_shell/TempDir.h"
#include "tests/support/FakeHostChannel.h"

class HomeTestEnv : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(LUMO_SOURCE_DIR) + "/Resources", files_.path()});
        LanguageManager::destroyInstance();
        PlatformInterface::destroyInstance();
        ViewerLocale::instance().reset();
        settings()->open(files_.path() + "/settings.db");

        engine::Scene* scene = engine::Scene::create();
        root_ = engine::Layer::create();
        root_->setName("homeLayer");
        scene->addChild(root_);
        engine::Director::getInstance()->runWithScene(scene);
    }

    void TearDown() override {
        engine::Director::destroyInstance();
        PlatformInterface::destroyInstance();
        LanguageManager::destroyInstance();
        ViewerLocale::instance().reset();
        settings()->close();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    engine::Layer* root() const { return root_; }
    static engine::StoredSettings* settings() { return engine::StoredSettings::getInstance(); }
    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
    static void advance(double seconds) { engine::Director::getInstance()->advance(seconds); }
    static void frame() { engine::Director::getInstance()->tick(1 / 60.f); }
    static std::string text(const char* key) { return LanguageManager::getInstance()->getLocalStringByKey(key); }

    // The engine's own key-down notice (also sent on every auto-repeat).
    static void keyDown(engine::KeyCode key) {
        engine::EventKeyboard event(key, true);
        dispatcher()->dispatchEvent(&event);
    }
    // The host's key-up notice, as the key-up entry sends it.
    static void keyUp(engine::KeyCode key) {
        CustKeyEventData data;
        data.setKeyCode(key);
        dispatcher()->dispatchCustomEvent("onAndroidKeyUp", &data);
    }
    static void press(engine::KeyCode key) {
        keyDown(key);
        keyUp(key);
    }

    // A small image file under the temporary search folder, so that sprites
    // made from `name` load (the engine's header reader needs only a PNG
    // header with a size).
    void writeImage(const std::string& name, uint32_t width = 8, uint32_t height = 8) {
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        for (uint32_t v : {width, height}) {
            for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>(v >> shift));
        }
        png += std::string("\x08\x06\0\0\0", 5);
        png += std::string(4, '\0');  // CRC, not checked by the header reader
        png += std::string("\0\0\0\0IEND\0\0\0\0", 12);
        files_.write(name, png);
    }

    TempDir files_;
    FakeHostChannel host_;

private:
    std::vector<std::string> savedPaths_;
    engine::Layer* root_ = nullptr;
};

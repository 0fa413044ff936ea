#pragma once
// ShotSession: what every screenshot tool sets up before it takes pictures:
// the package resources on the search path, stored settings and the output
// in one folder, the tool's fixed host as the host channel, and an offscreen
// renderer. The destructor ends the engine, the channel and the settings.
//
//   ShotSession session("home_shots", folder, host);
//   if (!session.ready()) return 1;
//   engine::Layer* root = session.runHomeScene();
//   ...
//   session.shot("1-packed.png");
//   return session.exitCode();

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Data/HostChannel.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/StoredSettings.h"
#include "engine/headless/OffscreenRenderer.h"

class ShotSession {
public:
    ShotSession(const char* tool, std::string folder, HostChannel& host)
        : tool_(tool), folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        engine::FileUtils::getInstance()->setSearchPaths({LUMO_SOURCE_DIR "/Resources"});
        engine::StoredSettings::getInstance()->open(folder_ + "/settings.db");
        setHostChannel(&host);
        std::string error;
        renderer_ = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, &error);
        if (!renderer_) std::fprintf(stderr, "%s: %s\n", tool_, error.c_str());
    }
    ~ShotSession() {
        engine::Director::destroyInstance();
        renderer_.reset();
        setHostChannel(nullptr);
        engine::StoredSettings::getInstance()->close();
    }
    ShotSession(const ShotSession&) = delete;
    ShotSession& operator=(const ShotSession&) = delete;

    // False when no renderer could be had; the reason went to stderr.
    bool ready() const { return renderer_ != nullptr; }
    const std::string& folder() const { return folder_; }

    // A running scene holding the root layer "homeLayer", as the launcher's.
    engine::Layer* runHomeScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* root = engine::Layer::create();
        root->setName("homeLayer");
        scene->addChild(root);
        engine::Director::getInstance()->runWithScene(scene);
        return root;
    }

    // Draws the current frame, saves it as FOLDER/name and prints the path.
    void shot(const std::string& name) {
        renderer_->drawFrame();
        const std::string path = folder_ + "/" + name;
        std::string error;
        if (!renderer_->saveScreenshot(path, &error)) {
            std::fprintf(stderr, "%s: %s: %s\n", tool_, path.c_str(), error.c_str());
            ++failures_;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    int exitCode() const { return failures_ == 0 ? 0 : 1; }

private:
    const char* tool_;
    std::string folder_;
    std::unique_ptr<engine::OffscreenRenderer> renderer_;
    int failures_ = 0;
};

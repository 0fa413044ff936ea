#pragma once
// ShotFolder: the screenshot tools' output. shot(name) draws the current
// frame, saves it as FOLDER/name and prints the path; allSaved() tells the
// tool's exit code whether every one was written.

#include <cstdio>
#include <string>

#include "engine/render/OffscreenRenderer.h"

class ShotFolder {
public:
    ShotFolder(const char* tool, std::string folder, engine::OffscreenRenderer& renderer)
        : tool_(tool), folder_(std::move(folder)), renderer_(renderer) {}

    void shot(const char* name) {
        renderer_.drawFrame();
        const std::string path = folder_ + "/" + name;
        std::string error;
        if (!renderer_.saveScreenshot(path, &error)) {
            std::fprintf(stderr, "%s: %s: %s\n", tool_, path.c_str(), error.c_str());
            ++failures_;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    bool allSaved() const { return failures_ == 0; }

private:
    const char* tool_;
    std::string folder_;
    engine::OffscreenRenderer& renderer_;
    int failures_ = 0;
};

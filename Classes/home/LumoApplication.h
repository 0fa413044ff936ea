#pragma once
// LumoApplication: the launcher's application object. The engine calls its
// start hook once; it sets up the display and the resource search path and
// runs the home scene. Coming back to the foreground is announced to the
// home screen; going to the background changes nothing (the animations keep
// their clock).

#include "engine/core/Application.h"

class LumoApplication : public engine::Application {
public:
    static constexpr const char* kViewTitle = "My Game";
    // Where downloaded wallpapers live, under the host's files directory.
    static constexpr const char* kWallpaperDirectory = "/wallpaper";

    engine::ContextAttributes contextAttributes() const override;
    bool onLaunched() override;
    void onEnteredBackground() override {}
    void onEnteringForeground() override;
};

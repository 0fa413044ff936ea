#pragma once
// DemoScript: what a headless run without --script plays, on the demo box:
// the logo, the home screen, the wheel opened and turned, the application
// grid with its action menu, live TV downloading and installing its default
// app, the wallpaper store with a preview, and the home screen with the
// applied wallpaper. Its screenshots go to one folder.

#include <string>

namespace lumo {

class DemoScript {
public:
    // The script text, with every screenshot in `shotsDir`.
    static std::string text(const std::string& shotsDir);
};

}  // namespace lumo

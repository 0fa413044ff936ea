#pragma once
// DemoScript: what a headless run without --script plays, on the demo box:
// the logo, the home screen with the update offer, the wheel opened and
// turned, the application grid with its action menu, live TV downloading
// its default app, and the settings menu. Its screenshots go to one folder.

#include <string>

namespace lumo {

class DemoScript {
public:
    // The script text, with every screenshot in `shotsDir`.
    static std::string text(const std::string& shotsDir);
};

}  // namespace lumo

#pragma once
// DemoScript: what a headless run without --script plays, on the demo box:
// the logo, the home screen, the wheel opened and turned, the application
// grid with its action menu, and live TV downloading and installing its
// default app. Its screenshots go to one folder.

#include <string>

namespace lumo {

class DemoScript {
public:
    // The script text, with every screenshot in `shotsDir`.
    static std::string text(const std::string& shotsDir);
};

}  // namespace lumo

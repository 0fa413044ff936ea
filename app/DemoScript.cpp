/*
 * Keeps the demo as one block of script text and copies it line by line, putting the given folder
 * in front of each screenshot name.
 */
#include "app/DemoScript.h"

#include <sstream>

namespace lumo {

namespace {

// "shot NAME" becomes "shot DIR/NAME"; every other line stays as it is.
const char* const kDemo = R"(# the logo fades in, out and in again
wait 1.5
shot 01-logo.png
# home; the demo box offers an update, which Back puts off
wait 2.5
key back
wait 0.5
shot 02-home.png
# open the wheel (live TV has the focus) and turn it to all applications
key down
wait 0.8
shot 03-wheel-open.png
key down
wait 0.6
shot 04-wheel-market.png
key down
wait 0.6
# the application grid, its focus moved, and the action menu
key ok
wait 1
shot 05-grid.png
key right
key down
wait 0.6
shot 06-grid-focus.png
key menu
wait 0.6
shot 07-grid-menu.png
key back
key back
wait 0.6
# live TV downloads its default app, installs it and shows its name
key up
wait 0.6
key up
wait 0.6
key ok
wait 1
shot 08-live-tv-downloading.png
wait 5
shot 09-live-tv-installed.png
# settings, the wallpaper store the box serves, a preview; applied, it is
# the home screen's new wallpaper
key down
wait 0.6
key down
wait 0.6
key down
wait 0.6
key ok
wait 1
shot 10-settings.png
key right
wait 0.5
key ok
wait 2
key right
wait 0.5
shot 11-wallpaper-store.png
key ok
wait 2
shot 12-wallpaper-preview.png
key ok
wait 2
key back
wait 0.3
key back
wait 1
shot 13-home-new-wallpaper.png
)";

}  // namespace

std::string DemoScript::text(const std::string& shotsDir) {
    std::istringstream in(kDemo);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 matches only at the start of the line, so a comment that mentions
        // a shot is left alone. substr(5) skips "shot " itself: with the folder "out", "shot
        // 02-home.png" becomes "shot out/02-home.png".
        if (line.rfind("shot ", 0) == 0) line = "shot " + shotsDir + "/" + line.substr(5);
        // getline drops the line break, so it is put back here.
        out << line << "\n";
    }
    return out.str();
}

}  // namespace lumo

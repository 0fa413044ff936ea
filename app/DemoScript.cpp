#include "DemoScript.h"

#include <sstream>

namespace lumo {

namespace {

// "shot NAME" becomes "shot DIR/NAME"; every other line stays as it is.
const char* const kDemo = R"(# the logo fades in, out and in again
wait 1.5
shot 01-logo.png
wait 2
# home, with the update offer of the demo box over it
shot 02-update-offer.png
key back
wait 0.5
shot 03-home.png
# open the wheel (live TV has the focus) and turn it
key down
wait 0.8
shot 04-wheel-open.png
key up
wait 0.6
shot 05-wheel-turned.png
key up
wait 0.6
# the application grid, its focus moved, and the action menu
key ok
wait 1
shot 06-grid.png
key right
key down
wait 0.6
shot 07-grid-focus.png
key menu
wait 0.6
shot 08-grid-menu.png
key back
key back
wait 0.6
# live TV downloads its default app, which then installs
key down
key down
wait 0.6
key ok
wait 1
shot 09-live-tv-downloading.png
wait 5
shot 10-live-tv-installed.png
# the settings menu
key up
wait 0.6
key up
wait 0.6
key up
wait 0.6
key ok
wait 1
shot 11-settings.png
key back
wait 0.6
)";

}  // namespace

std::string DemoScript::text(const std::string& shotsDir) {
    std::istringstream in(kDemo);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("shot ", 0) == 0) line = "shot " + shotsDir + "/" + line.substr(5);
        out << line << "\n";
    }
    return out.str();
}

}  // namespace lumo

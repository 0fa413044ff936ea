// Every image file the launcher's sources name must ship in Resources/: a
// missing one leaves a screen element out (or the sprite empty).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/classes_shell/LocalisedKeyScanner.h"

namespace {

namespace fs = std::filesystem;

TEST(PackageImages, EveryNamedImageShips) {
    const fs::path classes = fs::path(LUMO_SOURCE_DIR) / "Classes";
    const fs::path resources = fs::path(LUMO_SOURCE_DIR) / "Resources";
    size_t named = 0;
    for (const auto& entry : fs::recursive_directory_iterator(classes)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string source = keyscan::withoutComments(text.str());
        for (const keyscan::Literal& lit : keyscan::literals(source)) {
            const std::string& name = lit.text;
            bool image = keyscan::endsWith(name, ".png") || keyscan::endsWith(name, ".jpg");
            // Formats ("wifi_%d.png") and bare extensions (".jpg") name no one file.
            if (!image || name.find('%') != std::string::npos || name.front() == '.') continue;
            ++named;
            EXPECT_TRUE(fs::is_regular_file(resources / name))
                << name << " named in " << entry.path().lexically_relative(classes) << " is not in Resources/";
        }
    }
    EXPECT_GT(named, 0u);
}

}  // namespace

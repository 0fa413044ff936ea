// The box's native library may need nothing desktop-only at run time: no SDL,
// Pango, Cairo, fontconfig or GLib. Read from the library's dynamic section
// (readelf -d), then followed through every library it loads (ldd, or the
// target's loader in a cross build).
//
// One exception is allowed on this machine: Debian's HarfBuzz is built with
// GLib support, so libharfbuzz.so.0 itself needs libglib-2.0. The box's
// build compiles HarfBuzz without GLib; nothing of ours reaches GLib.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string output(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// The NEEDED entries of a shared object.
std::vector<std::string> needed(const std::string& path) {
    std::vector<std::string> names;
    const std::string text = output("readelf -d '" + path + "' 2>/dev/null");
    static const std::regex entry(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) names.push_back((*it)[1]);
    return names;
}

// Where the loader finds each library a shared object pulls in.
std::map<std::string, std::string> loadedFrom(const std::string& path) {
    std::map<std::string, std::string> where;
    std::istringstream lines(output(std::string(LUMO_LIST_LIBRARIES) + " '" + path + "' 2>/dev/null"));
    static const std::regex entry(R"(^\s*(\S+) => (\S+) \()");
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_search(line, m, entry)) where[m[1]] = m[2];
    }
    return where;
}

bool isDesktopOnly(const std::string& soname) {
    static const std::regex desktop(
        R"(^lib(SDL2|SDL2_image|SDL2_ttf|pango|pangocairo|pangoft2|cairo|fontconfig|glib|gobject|gio|gmodule|gthread)[-.])");
    return std::regex_search(soname, desktop);
}

bool isDebianHarfBuzzGlib(const std::string& parent, const std::string& child) {
    return parent.rfind("libharfbuzz.so", 0) == 0 && child.rfind("libglib-2.0.so", 0) == 0;
}

std::vector<std::string> librariesUnderTest() { return {LUMO_PORTABLE_PROBE, LUMO_JNI_LIBRARY}; }

}  // namespace

TEST(NativeDependenciesTest, TheLibraryNeedsNothingDesktopOnly) {
    for (const std::string& library : librariesUnderTest()) {
        SCOPED_TRACE(library);
        const std::vector<std::string> direct = needed(library);
        ASSERT_FALSE(direct.empty()) << "readelf -d found no NEEDED entries";
        for (const std::string& name : direct) EXPECT_FALSE(isDesktopOnly(name)) << "needs " << name;
    }
    // The probe holds the portable engine, so it reads its libraries.
    const std::vector<std::string> probe = needed(LUMO_PORTABLE_PROBE);
    const std::set<std::string> names(probe.begin(), probe.end());
    for (const char* expected : {"libfreetype.so.6", "libharfbuzz.so.0", "libpng16.so.16", "libjpeg.so.62"}) {
        EXPECT_TRUE(names.count(expected)) << "the probe does not need " << expected;
    }
}

TEST(NativeDependenciesTest, NothingItLoadsNeedsAnythingDesktopOnly) {
    for (const std::string& library : librariesUnderTest()) {
        SCOPED_TRACE(library);
        const std::map<std::string, std::string> where = loadedFrom(library);
        ASSERT_FALSE(where.empty()) << "ldd resolved nothing";
        // Breadth first over the NEEDED graph, remembering how each library
        // was reached, so a failure names the chain.
        std::map<std::string, std::string> reachedFrom;
        std::deque<std::string> queue{library};
        reachedFrom[library] = "";
        std::vector<std::string> exempt;
        while (!queue.empty()) {
            const std::string current = queue.front();
            queue.pop_front();
            const auto at = where.find(current);
            const std::string path = current == library ? library : at == where.end() ? "" : at->second;
            if (path.empty()) continue;
            for (const std::string& child : needed(path)) {
                if (reachedFrom.count(child)) continue;
                reachedFrom[child] = current;
                if (isDebianHarfBuzzGlib(current, child)) {
                    exempt.push_back(current + " -> " + child);
                    continue;
                }
                if (isDesktopOnly(child)) {
                    std::string chain = child;
                    for (std::string p = current; !p.empty(); p = reachedFrom[p]) chain = p + " -> " + chain;
                    ADD_FAILURE() << "loads " << chain;
                }
                queue.push_back(child);
            }
        }
        for (const std::string& e : exempt) {
            std::printf("note: %s (Debian builds HarfBuzz with GLib; the box's build does not)\n", e.c_str());
        }
    }
}

// One drawing path: the launcher and the engine draw with the GLES canvas,
// FreeType + HarfBuzz and libpng/libjpeg in every mode. Pango, fontconfig and
// SDL2_image are nowhere; Cairo only comes with librsvg, which the system
// host uses for SVG app icons.
TEST(NativeDependenciesTest, TheLauncherAndTheEngineNeedNoPangoFontconfigOrSdlImage) {
    static const std::regex gone(R"(^lib(pango|pangocairo|pangoft2|fontconfig|SDL2_image)[-.])");
    for (const std::string& binary : {std::string(LUMO_LAUNCHER), std::string(LUMO_ENGINE_PROBE)}) {
        SCOPED_TRACE(binary);
        const std::vector<std::string> direct = needed(binary);
        ASSERT_FALSE(direct.empty()) << "readelf -d found no NEEDED entries";
        bool cairo = false, rsvg = false;
        for (const std::string& name : direct) {
            EXPECT_FALSE(std::regex_search(name, gone)) << "needs " << name;
            cairo = cairo || name.rfind("libcairo.so", 0) == 0;
            rsvg = rsvg || name.rfind("librsvg-2.so", 0) == 0;
        }
        EXPECT_TRUE(!cairo || rsvg) << "needs libcairo without librsvg";
        const std::set<std::string> names(direct.begin(), direct.end());
        for (const char* expected : {"libGLESv2.so.2", "libfreetype.so.6", "libharfbuzz.so.0", "libpng16.so.16"}) {
            EXPECT_TRUE(names.count(expected)) << "does not need " << expected;
        }
    }
    const std::vector<std::string> engine = needed(LUMO_ENGINE_PROBE);
    EXPECT_TRUE(std::none_of(engine.begin(), engine.end(), [](const std::string& n) {
        return n.rfind("libcairo.so", 0) == 0;
    })) << "the engine itself needs Cairo";
}

#pragma once
// PortableServices: installs the portable image decoder (PortableImageDecoder:
// libpng, libjpeg) and text renderer (FreeTypeTextRenderer) in the engine
// core, in place of the core's size-only defaults, in every mode: the box's
// native library, the window and headless runs. Call install() before the
// first frame (from any thread); calling it again keeps the installed ones.

#include <string>
#include <vector>

namespace engine {

class PortableServices {
public:
    struct Options {
        // Font folders in the order their faces are preferred; empty: the
        // defaults of FontCatalog (the resource folders' "fonts", the box's
        // /system/fonts, then the machine's font folders).
        std::vector<std::string> fontFolders;
    };

    static void install();
    static void install(const Options& options);
    // Puts the core's defaults back.
    static void uninstall();
    static bool isInstalled();
};

}  // namespace engine

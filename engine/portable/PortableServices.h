#pragma once
// PortableServices: installs the portable image decoder (PortableImageDecoder:
// libpng, libjpeg) and text renderer (FreeTypeTextRenderer) in the engine
// core, in place of the core's size-only defaults. It is RenderServices for
// builds without SDL, Pango or fontconfig, such as the box's native library.
// Call install() once on the UI thread before the first frame; calling it
// again keeps the installed ones.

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

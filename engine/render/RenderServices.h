#pragma once
// RenderServices: installs the real image decoder (SdlImageDecoder) and text
// renderer (PangoTextRenderer) in the engine core, in place of the core's
// size-only defaults. Whoever starts a renderer calls install(); calling it
// again, from any thread, keeps the installed ones.

namespace engine {

class RenderServices {
public:
    static void install();
    // Puts the core's defaults back (tests that want fixed metrics).
    static void uninstall();
    static bool isInstalled();
};

}  // namespace engine

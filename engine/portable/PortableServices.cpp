/*
 * Swaps the engine's image decoder and text renderer for the portable ones and back again, with
 * one flag under one mutex making repeated installs harmless.
 */
#include "engine/portable/PortableServices.h"

#include <memory>
#include <mutex>

#include "engine/core/TextRenderer.h"
#include "engine/core/TextureCache.h"
#include "engine/portable/FreeTypeTextRenderer.h"
#include "engine/portable/PortableImageDecoder.h"

namespace engine {

namespace {
// A launcher may install from a start-up thread while its window, which
// installs too, is being made.
std::mutex g_mutex;
bool g_installed = false;
}  // namespace

void PortableServices::install() { install(Options{}); }

void PortableServices::install(const Options& options) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The first install wins: the options of a later one are ignored until uninstall is called.
    if (g_installed) return;
    TextureCache::setImageDecoder(std::make_shared<PortableImageDecoder>());
    TextRenderer::setCurrent(options.fontFolders.empty() ? std::make_shared<FreeTypeTextRenderer>()
                                                         : std::make_shared<FreeTypeTextRenderer>(options.fontFolders));
    g_installed = true;
}

void PortableServices::uninstall() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The flag is not checked, so this also drops a decoder or renderer that other code has set.
    TextureCache::setImageDecoder(nullptr);
    TextRenderer::setCurrent(nullptr);
    g_installed = false;
}

bool PortableServices::isInstalled() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_installed;
}

}  // namespace engine

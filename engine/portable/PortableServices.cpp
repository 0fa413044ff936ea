#include "engine/portable/PortableServices.h"

#include <memory>

#include "engine/core/TextRenderer.h"
#include "engine/core/TextureCache.h"
#include "engine/portable/FreeTypeTextRenderer.h"
#include "engine/portable/PortableImageDecoder.h"

namespace engine {

namespace {
bool g_installed = false;
}

void PortableServices::install() { install(Options{}); }

void PortableServices::install(const Options& options) {
    if (g_installed) return;
    TextureCache::setImageDecoder(std::make_shared<PortableImageDecoder>());
    TextRenderer::setCurrent(options.fontFolders.empty()
                                 ? std::make_shared<FreeTypeTextRenderer>()
                                 : std::make_shared<FreeTypeTextRenderer>(options.fontFolders));
    g_installed = true;
}

void PortableServices::uninstall() {
    TextureCache::setImageDecoder(nullptr);
    TextRenderer::setCurrent(nullptr);
    g_installed = false;
}

bool PortableServices::isInstalled() { return g_installed; }

}  // namespace engine

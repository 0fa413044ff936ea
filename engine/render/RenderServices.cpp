#include "engine/render/RenderServices.h"

#include <memory>

#include "engine/core/TextRenderer.h"
#include "engine/core/TextureCache.h"
#include "engine/render/PangoTextRenderer.h"
#include "engine/render/SdlImageDecoder.h"

namespace engine {

namespace {
bool g_installed = false;
}

void RenderServices::install() {
    if (g_installed) return;
    TextureCache::setImageDecoder(std::make_shared<SdlImageDecoder>());
    TextRenderer::setCurrent(std::make_shared<PangoTextRenderer>());
    g_installed = true;
}

void RenderServices::uninstall() {
    TextureCache::setImageDecoder(nullptr);
    TextRenderer::setCurrent(nullptr);
    g_installed = false;
}

bool RenderServices::isInstalled() { return g_installed; }

}  // namespace engine

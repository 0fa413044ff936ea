#include "engine/render/RenderServices.h"

#include <memory>
#include <mutex>

#include "engine/core/TextRenderer.h"
#include "engine/core/TextureCache.h"
#include "engine/render/PangoTextRenderer.h"
#include "engine/render/SdlImageDecoder.h"

namespace engine {

namespace {
// A launcher may install from a start-up thread while its window, which
// installs too, is being made.
std::mutex g_mutex;
bool g_installed = false;
}  // namespace

void RenderServices::install() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_installed) return;
    TextureCache::setImageDecoder(std::make_shared<SdlImageDecoder>());
    TextRenderer::setCurrent(std::make_shared<PangoTextRenderer>());
    g_installed = true;
}

void RenderServices::uninstall() {
    std::lock_guard<std::mutex> lock(g_mutex);
    TextureCache::setImageDecoder(nullptr);
    TextRenderer::setCurrent(nullptr);
    g_installed = false;
}

bool RenderServices::isInstalled() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_installed;
}

}  // namespace engine

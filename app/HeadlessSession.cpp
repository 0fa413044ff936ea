/*
 * Advances the engine by one fixed step per frame once background work has settled, and draws only
 * when a shot is saved.
 */
#include "app/HeadlessSession.h"

#include "app/HostLoop.h"
#include "engine/core/Director.h"
#include "engine/core/HttpClient.h"
#include "engine/core/TextureCache.h"
#include "engine/headless/OffscreenRenderer.h"

namespace lumo {

std::unique_ptr<HeadlessSession> HeadlessSession::create(std::string* error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<HeadlessSession> session(new HeadlessSession);
    session->renderer_ = engine::OffscreenRenderer::create(engine::OffscreenRenderer::Options{}, error);
    if (!session->renderer_) return nullptr;
    return session;
}

// Defined here because the header only declares OffscreenRenderer, and unique_ptr needs the
// complete type to delete it.
HeadlessSession::~HeadlessSession() = default;

double HeadlessSession::simulatedSeconds() {
    engine::Director* director = engine::Director::getInstanceIfExists();
    return director ? director->getTotalTime() : 0;
}

void HeadlessSession::frame() {
    engine::Director* director = engine::Director::getInstance();
    if (host_) host_->waitForIdle();
    // The launcher's own background work (HTTP replies, images decoding)
    // also finishes before the frame, so a run is the same every time.
    engine::HttpClient::getInstance()->waitForPendingRequests();
    director->getTextureCache()->waitForPendingLoads();
    director->tick(static_cast<float>(director->getAnimationInterval()));
    // Runs after the tick, so what is due is judged by the time just reached.
    if (host_) host_->update();
}

bool HeadlessSession::saveShot(const std::string& path, std::string* error) {
    // frame() does not draw, so the scene must be rendered before it can be saved.
    renderer_->drawFrame();
    return renderer_->saveScreenshot(path, error);
}

}  // namespace lumo

#include "engine/core/Application.h"

namespace engine {

namespace {
Application* s_application = nullptr;
}

Application::Application() {
    // The newest object is the one the engine drives; tests make one per case.
    s_application = this;
}

Application::~Application() {
    if (s_application == this) {
        s_application = nullptr;
    }
}

Application* Application::getInstance() { return s_application; }

void Application::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    onEnteredBackground();
}

void Application::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    onEnteringForeground();
}

void Application::createView(const std::string& title) {
    hasView_ = true;
    viewTitle_ = title;
}

}  // namespace engine

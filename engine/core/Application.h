#pragma once
// Application: the program's hooks into the engine's life, one object a run.
//
// The platform layer (or a test) drives it:
//   1. contextAttributes() before it makes the window's rendering context;
//   2. onLaunched() once, when the engine is ready: the program sets up the
//      display, search paths and first scene, and answers whether it started;
//   3. enterBackground() / enterForeground() as the host goes away and comes
//      back; they run onEnteredBackground() / onEnteringForeground() once a
//      change, so a platform may report what it sees (a window that loses
//      its focus and is then minimised) without the hooks running twice.
// The view is the window the frames are shown in. The core only records
// whether one exists and the title it was asked for; engine/platform makes
// the real window (or none, headless) and reports it with attachView().

#include <string>

namespace engine {

// Bits per channel of the rendering context.
struct ContextAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object of this run, or nullptr before one is made.
    static Application* getInstance();

    virtual ContextAttributes contextAttributes() const { return {}; }
    virtual bool onLaunched() = 0;
    virtual void onEnteredBackground() {}
    virtual void onEnteringForeground() {}

    // ---- going away and coming back ----
    // Each runs its hook only when the state changes; a run starts in the
    // foreground.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }

    // ---- the view ----
    bool hasView() const { return hasView_; }
    // Asks for a window with this title; the platform layer opens it.
    void createView(const std::string& title);
    // The platform layer made the window itself (before onLaunched).
    void attachView(const std::string& title) { createView(title); }
    const std::string& getViewTitle() const { return viewTitle_; }

private:
    bool inBackground_ = false;
    bool hasView_ = false;
    std::string viewTitle_;
};

}  // namespace engine

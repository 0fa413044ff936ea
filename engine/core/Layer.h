#pragma once
// Layer: a full-window node placed by its lower-left corner (its anchor point
// does not move it). A layer can listen to the remote's keys itself.

#include "engine/core/Event.h"
#include "engine/core/Node.h"

namespace engine {

class EventListenerKeyboard;

class Layer : public Node {
public:
    Layer();
    ~Layer() override;
    static Layer* create() { return engine::create<Layer>(); }
    // Content size: the window size.
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }

    // Switches this layer's own keyboard listener on or off. While on (and
    // the layer is in the running scene) the two hooks below are called.
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const;

    // A key went down, and again on every auto-repeat while it is held.
    virtual void onKeyPressed(KeyCode key, Event* event) {}
    // A key came back up.
    virtual void onKeyReleased(KeyCode key, Event* event) {}

private:
    EventListenerKeyboard* keyboardListener_ = nullptr;  // retained
};

// A layer filled with one colour. Opacity comes from the colour's alpha.
// The colour and opacity are the fill's own: they do not cascade, so a dim
// black backdrop leaves the white bars on it white and opaque.
class LayerColor : public Layer {
public:
    LayerColor();
    static LayerColor* create() { return create(Color4B(0, 0, 0, 0)); }
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override { return initWithColor(Color4B(0, 0, 0, 0)); }
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);
    const char* getTypeName() const override { return "LayerColor"; }

    void draw(Canvas& canvas, const AffineTransform& toWorld) override;
};

}  // namespace engine

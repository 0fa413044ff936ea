/*
 * Sizes scenes and layers to the window, connects a layer to key events and paints a colour fill.
 * setKeyboardEnabled creates a listener that forwards to the layer's onKeyPressed and
 * onKeyReleased, and registers it with the dispatcher. A listener can lose its registration while
 * the layer still holds it, so isRegistered, and not the pointer alone, tells whether keys are on.
 */
#include "engine/core/Layer.h"

#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"

namespace engine {

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::Layer() {
    ignoreAnchorForPosition_ = true;
    anchorPoint_ = {0.5f, 0.5f};
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() {
    if (keyboardListener_) keyboardListener_->release();
}

bool Layer::isKeyboardEnabled() const { return keyboardListener_ && keyboardListener_->isRegistered(); }

void Layer::setKeyboardEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (keyboardListener_ && !keyboardListener_->isRegistered()) {
        // Clean-up removed it; start over.
        keyboardListener_->release();
        keyboardListener_ = nullptr;
    }
    // Asking for the state already in force matches neither branch and changes nothing, so a
    // second enable does not register a second listener.
    if (enabled && !keyboardListener_) {
        keyboardListener_ = EventListenerKeyboard::create();
        // The layer's own reference keeps the object valid after it is unregistered, so
        // isRegistered can still be asked.
        keyboardListener_->retain();
        // Calls the virtual hook, so a subclass's override receives the key.
        keyboardListener_->onKeyPressed = [this](KeyCode key, Event* e) { onKeyPressed(key, e); };
        keyboardListener_->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(keyboardListener_, this);
    } else if (!enabled && keyboardListener_) {
        // Unregistered before the release, while the pointer is sure to be valid.
        dispatcher->removeEventListener(keyboardListener_);
        keyboardListener_->release();
        keyboardListener_ = nullptr;
    }
}

LayerColor::LayerColor() {
    cascadeColor_ = false;
    cascadeOpacity_ = false;
}

LayerColor* LayerColor::create(const Color4B& color) {
    return createWith<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWith<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setContentSize({width, height});
    setColor({color.r, color.g, color.b});
    // The alpha becomes the node's opacity, so a later setOpacity or a FadeTo changes the fill. A
    // colour of (0, 0, 0, 128) ends up as black at opacity 128.
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Canvas& canvas, const AffineTransform& toWorld) {
    Color3B c = getDisplayedColor();
    canvas.fillRect(Rect(Vec2(), contentSize_), Color4B(c, getDisplayedOpacity()), toWorld);
}

}  // namespace engine

#include "Classes/home/LogoLayer.h"

#include <memory>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/home/LumoScene.h"
#include "Classes/home/MainLayer.h"
#include "engine/core/CompositeActions.h"
#include "engine/core/Director.h"
#include "engine/core/InstantActions.h"
#include "engine/core/IntervalActions.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/core/TextureCache.h"

bool LogoLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    addBackground();
    addLogo(win.width, win.height);
    addTitle(win.width);
    return true;
}

void LogoLayer::addBackground() {
    engine::LayerColor* plain =
        engine::LayerColor::create(engine::Color4B(kPlainColour[0], kPlainColour[1], kPlainColour[2], 255),
                                   getContentSize().width, getContentSize().height);
    addChild(plain, -2);
    // The image arrives on a later frame, when this layer may be gone.
    std::weak_ptr<bool> alive = alive_;
    engine::Director::getInstance()->getTextureCache()->addImageAsync(
        kBackgroundImage, [this, alive](engine::Texture2D* texture) {
            if (alive.expired()) {
                // The logo is gone already: the image need not stay cached.
                if (texture) engine::Director::getInstance()->getTextureCache()->removeTexture(texture);
                return;
            }
            if (!texture) {
                showBackground(nullptr);
                return;
            }
            // The first frame shows the logo on the plain colour alone,
            // whatever the decode's speed; the fade starts after it.
            afterTheFirstFrame(texture, [this, alive](engine::Texture2D* decoded) {
                if (!alive.expired()) showBackground(decoded);
            });
        });
}

void LogoLayer::showBackground(engine::Texture2D* texture) {
    if (!texture) {
        // A missing image leaves the plain colour; the hand-over still runs.
        LUMO_LOGW("LogoLayer: %s missing", kBackgroundImage);
        return;
    }
    // The texture is cached now: this only makes the sprite.
    engine::Sprite* background = engine::Sprite::create(kBackgroundImage);
    if (!background) return;
    const engine::Size win = getContentSize();
    const engine::Size size = background->getContentSize();
    if (size.width > 0 && size.height > 0) {
        background->setScale(win.width / size.width, win.height / size.height);
    }
    background->setPosition(win.width / 2, win.height / 2);
    background->setName(kBackgroundName);
    background->setOpacity(0);
    addChild(background, -1);
    background->runAction(engine::FadeTo::create(kBackgroundFadeSeconds, 255));
}

engine::Sprite* LogoLayer::getBackgroundSprite() const {
    return dynamic_cast<engine::Sprite*>(getChildByName(kBackgroundName));
}

void LogoLayer::addLogo(float width, float height) {
    engine::Action* sequence = engine::Sequence::create({
        engine::FadeTo::create(kFadeSeconds, 255),
        engine::FadeTo::create(kFadeSeconds, 0),
        engine::FadeTo::create(kFadeSeconds, 255),
        engine::CallFunc::create([this](engine::Node* node) { fadeToCallback(node, -1); }),
    });
    logo_ = engine::Sprite::create("logo.png");
    if (!logo_) {
        // Without the image an empty node keeps the timing of the sequence.
        LUMO_LOGW("LogoLayer: logo.png missing");
        logo_ = engine::Sprite::create();
    }
    logo_->setPosition(width / 2, height / 2);
    logo_->setOpacity(0);
    addChild(logo_);
    logo_->runAction(sequence);
}

void LogoLayer::addTitle(float width) {
    const char* title = LanguageManager::getInstance()->getLocalStringByKey("logo_title");
    engine::Label* label = engine::Label::createWithSystemFont(title, "Arial", 34, {}, engine::TextHAlignment::CENTER,
                                                               engine::TextVAlignment::TOP);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    label->setPosition(width * 0.5f, 150);
    // Drawn now, on the start-up path while the window opens, rather than
    // in the first frame.
    label->getTextTexture();
    addChild(label);
}

void LogoLayer::onEnter() {
    Layer::onEnter();
    // Read both preferred app lists now so they are cached before the home
    // screen needs them.
    PlatformInterface* platform = PlatformInterface::getInstance();
    platform->getTvList();
    platform->getMoveList();
    // The home screen's images decode on the texture cache's worker and go
    // to the GPU during the logo, so the hand-over frame only shows them.
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    for (const std::string& image : MainLayer::firstImages()) {
        // Uploaded with a frame after the first, which shows the logo as
        // soon as it can.
        cache->addImageAsync(image, [](engine::Texture2D* texture) {
            if (!texture) return;
            afterTheFirstFrame(
                texture, [](engine::Texture2D* decoded) { engine::Director::getInstance()->prepareTexture(decoded); });
        });
    }
}

void LogoLayer::afterTheFirstFrame(engine::Texture2D* texture, std::function<void(engine::Texture2D*)> use) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getFrameCount() > 0) {
        use(texture);
        return;
    }
    // Decoded while the window opened: this is the first frame's tick. A
    // task posted now runs in the next tick, after that frame was drawn; the
    // texture is held meanwhile, as the cache may drop it.
    texture->retain();
    std::shared_ptr<engine::Texture2D> held(texture, [](engine::Texture2D* t) { t->release(); });
    director->postToUiThread([held, use = std::move(use)] { use(held.get()); });
}

void LogoLayer::onExit() {
    Layer::onExit();
    // The logo shows once a run: its full-screen background and the logo
    // need not stay in the texture cache (and on the GPU) after it.
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    cache->removeTextureForKey(kBackgroundImage);
    cache->removeTextureForKey("logo.png");
}

void LogoLayer::fadeToCallback(engine::Node* /*node*/, int /*unused*/) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    engine::Node* root = scene->getChildByName(LumoScene::kRootLayerName);
    if (!root) {
        return;
    }
    // Keep this object alive until the end of the call: removing it from its
    // parent would otherwise free it while its own action is still running.
    retain();
    logo_ = nullptr;
    if (getParent()) {
        getParent()->removeChild(this, true);
    }
    if (MainLayer* home = MainLayer::create()) {
        root->addChild(home, kMainLayerZOrder);
    }
    autorelease();
}

/*
 * Runs a state machine with two timers. While hidden, the one-shot check() measures the time since
 * idleSince_ and either waits for the rest or calls show(). While showing, step() runs each
 * kStepSeconds and leads phase_ through FadingIn, Holding and FadingOut to the next picture; the
 * Loading phase normally ends in the load callback of showPicture(), not in step(). A key, a touch
 * or an app in front all end the show through hide(), which arms the idle timer again. Key events
 * come from the caller, touches from the layer's own listener.
 */
#include "Classes/home/ScreenSaverLayer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/LunarTwo.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/Data/ViewerLocale.h"
#include "Classes/common/ScreenSprite.h"
#include "Classes/home/MainLayer.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ImageHeaderDecoder.h"
#include "engine/core/Label.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/TextureCache.h"

namespace fs = std::filesystem;
using engine::KeyCode;

namespace {

constexpr float kClockFontSize = 150;
constexpr uint8_t kClockOpacity = 200;
// Where the clock stands, in turn, one place per picture (fractions of the
// window): never long on one spot of the panel.
constexpr struct {
    float x, y;
} kClockPlaces[] = {{0.50f, 0.50f}, {0.28f, 0.70f}, {0.72f, 0.32f}, {0.70f, 0.72f}, {0.30f, 0.30f}};

bool isPictureFile(const fs::path& path) {
    std::string ext = path.extension().string();
    // Lower case first, so "A.JPG" counts too. The parameter is unsigned char because tolower is
    // undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".jpg" || ext == ".jpeg" || ext == ".png";
}

// Wide enough to fill a TV (the store's thumbnails are not): the header says.
bool isFullSizePicture(const std::string& path) {
    engine::Image image;
    // A file whose header cannot be decoded is left out like a thumbnail; a width of exactly
    // kMinPictureWidth passes.
    return engine::ImageHeaderDecoder().decode(path, image) && image.width >= ScreenSaverLayer::kMinPictureWidth;
}

}  // namespace

// init() can fail, so it runs apart from the constructor, and a layer that fails is deleted here
// and null returned. The minutes go in through the constructor because init() already arms the
// timer with them.
ScreenSaverLayer* ScreenSaverLayer::create(int idleMinutes) {
    auto* layer = new ScreenSaverLayer(idleMinutes);
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A load still under way holds its own share of this flag, so the flag outlives the layer and the
// callback can read it.
ScreenSaverLayer::~ScreenSaverLayer() { *alive_ = false; }

bool ScreenSaverLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    setName("screenSaver");
    dark_ = engine::LayerColor::create({0, 0, 0, 255}, win.width, win.height);
    // Three levels: the black ground at 0, the picture at 1 once one is loaded, the clock at 2
    // above both.
    addChild(dark_, 0);
    clock_ = engine::Label::createWithSystemFont("", "Arial", kClockFontSize, {}, engine::TextHAlignment::CENTER,
                                                 engine::TextVAlignment::CENTER);
    clock_->setTextColor({255, 255, 255, 255});
    clock_->enableShadow({0, 0, 0, 160}, {0, -4}, 2);
    clock_->setOpacity(kClockOpacity);
    addChild(clock_, 2);
    setVisible(false);

    // A touch wakes the saver as a key does, and goes no further while it shows.
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        noteActivity();
        // While hidden, a touch only restarts the idle time; false leaves it to the screen below.
        if (!showing_) return false;
        hide();
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    // idleSince_ starts at 0, so without this idleSeconds() would count from the Director's zero
    // time and not from now.
    noteActivity();
    arm(idleMinutes_ * 60.0);
    return true;
}

// ---- idle time ----

double ScreenSaverLayer::now() { return engine::Director::getInstance()->getTotalTime(); }

double ScreenSaverLayer::idleSeconds() const { return now() - idleSince_; }

void ScreenSaverLayer::noteActivity() { idleSince_ = now(); }

// One timer for when the idle time would be up; activity in between only
// moves idleSince_, and the timer, finding time left, waits for the rest.
void ScreenSaverLayer::arm(double seconds) {
    // Dropping the pending check first keeps at most one waiting. With 0 minutes none is set
    // again, so only a direct call of show() starts the show.
    unschedule(&ScreenSaverLayer::check);
    if (idleMinutes_ > 0) scheduleOnce(&ScreenSaverLayer::check, static_cast<float>(std::max(seconds, 0.05)));
}

// Example with 5 minutes: armed at 0 s, a key at 120 s. The check at 300 s finds 180 s idle and
// 120 s left, arms for those, and shows at 420 s if nothing else came.
void ScreenSaverLayer::check(float) {
    engine::Application* app = engine::Application::getInstance();
    if (app && app->isInBackground()) {
        // A launched app is in front: its time is no idle time of the
        // viewer's (coming back counts as activity too).
        noteActivity();
        arm(idleMinutes_ * 60.0);
        return;
    }
    const double left = idleMinutes_ * 60.0 - idleSeconds();
    if (left > 0) {
        arm(left);
    } else {
        show();
    }
}

bool ScreenSaverLayer::keyDown(KeyCode key) {
    noteActivity();
    // Tested before showing_, because hide() has already cleared that on the first press: the
    // repeats of a held key would otherwise reach the screen below. A different key pressed
    // meanwhile goes through.
    if (wakingKey_ == key) return true;  // the waking key's own repeats
    if (!showing_) return false;
    hide();
    wakingKey_ = key;
    return true;
}

bool ScreenSaverLayer::keyUp(KeyCode key) {
    noteActivity();
    // The KEY_NONE test keeps a key-up with that code from matching the idle value of wakingKey_.
    if (wakingKey_ == KeyCode::KEY_NONE || wakingKey_ != key) return false;
    wakingKey_ = KeyCode::KEY_NONE;
    return true;
}

// ---- the show ----

std::vector<std::string> ScreenSaverLayer::findPictures() {
    std::vector<std::string> found;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    auto add = [&found](const std::string& path) {
        // Keeps the first place of a path and drops repeats: a package wallpaper that is also the
        // home wallpaper is shown once, at the start.
        if (!path.empty() && std::find(found.begin(), found.end(), path) == found.end()) found.push_back(path);
    };
    const std::string home = engine::StoredSettings::getInstance()->getStringForKey(MainLayer::kBackgroundKey,
                                                                                    MainLayer::kDefaultBackground);
    if (files->isFileExist(home)) add(files->fullPathForFilename(home));

    // The store's downloads: the full-size pictures, by name.
    const std::string filesDir = PlatformInterface::getInstance()->getFilesDir();
    if (!filesDir.empty()) {
        std::vector<std::string> stored;
        std::error_code ec;
        // With the error_code forms a missing folder ends the loop before its first pass instead
        // of throwing.
        for (fs::directory_iterator it(filesDir + "/wallpaper", ec), end; !ec && it != end; it.increment(ec)) {
            // The cheap tests come first, so only files with a picture extension have their header
            // read.
            if (it->is_regular_file(ec) && isPictureFile(it->path()) && isFullSizePicture(it->path().string())) {
                stored.push_back(it->path().string());
            }
        }
        // A directory iterator gives no fixed order; sorting makes the show run the same way each
        // time.
        std::sort(stored.begin(), stored.end());
        for (const std::string& path : stored) add(path);
    }
    if (files->isFileExist(MainLayer::kDefaultBackground))
        add(files->fullPathForFilename(MainLayer::kDefaultBackground));
    return found;
}

void ScreenSaverLayer::show() {
    if (showing_) return;
    // Set before the calls below: setHostTime() refreshes the clock only while showing, and the
    // load callback drops its picture when this is false.
    showing_ = true;
    setVisible(true);
    // Read anew at each show, so wallpapers stored or removed since the last one are taken into
    // account.
    pictures_ = findPictures();
    pictureIndex_ = 0;
    clockPlace_ = 0;
    setHostTime(PlatformInterface::getInstance()->getAndroidTime());
    placeClock();
    schedule(&ScreenSaverLayer::step, kStepSeconds);
    showPicture(0);
}

void ScreenSaverLayer::hide() {
    if (!showing_) return;
    // Cleared first, so a load that ends after this finds the show over and adds no picture.
    showing_ = false;
    noteActivity();
    arm(idleMinutes_ * 60.0);
    unschedule(&ScreenSaverLayer::step);
    setVisible(false);
    // The sprite goes before its texture leaves the cache, and the null pointer makes the next
    // show build a new one.
    if (picture_) {
        picture_->removeFromParentAndCleanup(true);
        picture_ = nullptr;
    }
    releaseShownPicture();
}

// The shown picture's pixels go back to the cache, except the home
// wallpaper's, which the home screen keeps showing.
void ScreenSaverLayer::releaseShownPicture() {
    if (shownTexture_.empty()) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string home = engine::StoredSettings::getInstance()->getStringForKey(MainLayer::kBackgroundKey,
                                                                                    MainLayer::kDefaultBackground);
    // Compared as full paths, the form in which findPictures() lists them and in which they serve
    // as cache keys.
    if (files->fullPathForFilename(home) != shownTexture_) {
        engine::Director::getInstance()->getTextureCache()->removeTextureForKey(shownTexture_);
    }
    shownTexture_.clear();
}

void ScreenSaverLayer::showPicture(size_t index) {
    phase_ = Phase::Loading;
    stepInPhase_ = 0;
    // Also keeps the modulo below from dividing by zero. From Holding, step() comes back here
    // after each hold, having moved the clock.
    if (pictures_.empty()) {
        phase_ = Phase::Holding;  // the clock alone, on black
        return;
    }
    // Wraps round: with 3 pictures, index 3 is picture 0 again.
    pictureIndex_ = index % pictures_.size();
    const std::string path = pictures_[pictureIndex_];
    std::shared_ptr<bool> alive = alive_;
    engine::Director::getInstance()->getTextureCache()->addImageAsync(
        path, [this, alive, path](engine::Texture2D* texture) {
            // The flag must be tested first, since the other two tests read members of a layer
            // that may be gone.
            if (!*alive || !showing_ || phase_ != Phase::Loading) return;
            // The old texture is kept until the new load has ended. With a single picture both
            // paths are equal and the texture stays.
            if (shownTexture_ != path) releaseShownPicture();
            if (!texture) {
                phase_ = Phase::Holding;  // a picture that cannot be read: the next one after the hold
                stepInPhase_ = 0;
                return;
            }
            if (!picture_) {
                picture_ = engine::Sprite::createWithTexture(texture);
                addChild(picture_, 1);
            } else {
                picture_->setTexture(texture);
            }
            shownTexture_ = path;
            const engine::Size win = getContentSize();
            // The scale depends on the picture's size, so it is set again for each one.
            ScreenSprite::scaleToFill(picture_, win.width, win.height);
            picture_->setPosition(win.width / 2, win.height / 2);
            picture_->setOpacity(0);
            phase_ = Phase::FadingIn;
            stepInPhase_ = 0;
        });
}

void ScreenSaverLayer::step(float) {
    engine::Application* app = engine::Application::getInstance();
    if (app && app->isInBackground()) {
        hide();  // an app came in front of the show
        return;
    }
    updateClock();
    // Counted before the switch, so the first step of a fade is number 1, not 0.
    ++stepInPhase_;
    switch (phase_) {
    case Phase::Loading: break;
    case Phase::FadingIn:
        // Whole-number steps up to the dimmed level: 21, 43, 65, 86, 108, 130.
        if (picture_) picture_->setOpacity(static_cast<uint8_t>(kDimOpacity * stepInPhase_ / kFadeSteps));
        if (stepInPhase_ >= kFadeSteps) {
            phase_ = Phase::Holding;
            stepInPhase_ = 0;
        }
        break;
    case Phase::Holding:
        // At 0.25 s a step, 30 s are 120 steps.
        if (stepInPhase_ * kStepSeconds >= kHoldSeconds) {
            // Without a picture there is nothing to fade out, so the clock moves and the next
            // picture is asked for at once.
            phase_ = picture_ ? Phase::FadingOut : Phase::Loading;
            stepInPhase_ = 0;
            if (!picture_) {
                ++clockPlace_;
                placeClock();
                showPicture(pictureIndex_ + 1);
            }
        }
        break;
    case Phase::FadingOut:
        if (picture_) {
            // The fade-in's mirror: 108 after the first step, 0 after the sixth, so the picture
            // changes and the clock moves on black.
            picture_->setOpacity(static_cast<uint8_t>(kDimOpacity * (kFadeSteps - stepInPhase_) / kFadeSteps));
        }
        if (stepInPhase_ >= kFadeSteps) {
            ++clockPlace_;
            placeClock();
            showPicture(pictureIndex_ + 1);
        }
        break;
    }
}

// ---- the clock ----

void ScreenSaverLayer::setHostTime(int64_t seconds) {
    // These two belong together: clockText() adds the Director time passed since hostTimeAt_ to
    // hostSeconds_, so the clock runs on without asking the host.
    hostSeconds_ = seconds;
    hostTimeAt_ = engine::Director::getInstance()->getTotalTime();
    if (showing_) updateClock();
}

// In the viewer's zone and clock style, as the status bar shows it.
std::string ScreenSaverLayer::clockText() const {
    const double elapsed = engine::Director::getInstance()->getTotalTime() - hostTimeAt_;
    const ViewerLocale& locale = ViewerLocale::instance();
    // The result is owned here and freed on return; a null one gives an empty clock.
    std::unique_ptr<tm> t(
        LunarTwo::getTimeByUtcOffset(hostSeconds_ + static_cast<int64_t>(elapsed), locale.utcOffsetSeconds()));
    if (!t) return "";
    if (!locale.twelveHourClock()) return engine::format("%02d:%02d", t->tm_hour, t->tm_min);
    // Hour 0 and hour 12 both read 12, 13 reads 1; the mark tells them apart, with noon already
    // pm.
    const int hour = t->tm_hour % 12 == 0 ? 12 : t->tm_hour % 12;
    const std::string time = engine::format("%d:%02d", hour, t->tm_min);
    const std::string mark = localText(t->tm_hour < 12 ? "clock_am" : "clock_pm");
    return locale.markBeforeTime() ? mark + " " + time : time + " " + mark;
}

void ScreenSaverLayer::updateClock() {
    const std::string text = clockText();
    if (text != clock_->getString()) clock_->setString(text);  // a frame a minute
}

void ScreenSaverLayer::placeClock() {
    // The count only grows and the modulo brings it back: the sixth picture has the clock in the
    // centre again.
    const auto& place = kClockPlaces[clockPlace_ % std::size(kClockPlaces)];
    const engine::Size win = getContentSize();
    clock_->setPosition(win.width * place.x, win.height * place.y);
    updateClock();
}

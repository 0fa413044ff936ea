/*
 * Builds the about page in init() as one column of labels over the settings background. The order
 * matters: the content size comes first, since positions are worked out from it, then addTexts(),
 * then addInfoLines(), which hangs its lines from the lower paragraph. Heights are measured from
 * the finished labels, so each label is created before it is placed. The page uses the exact-fit
 * screen mode while it lives, and the destructor sets the fixed one again.
 */
#include "Classes/settings/AboutLayer.h"

#include "Classes/Data/BoxInfo.h"
#include "Classes/Data/LanguageManager.h"
#include "Classes/Data/PlatformInterface.h"
#include "Classes/settings/SettingBackground.h"
#include "engine/core/Director.h"

using namespace engine;

namespace {
constexpr float kTitleTopGap = 216;
// The separator's lower edge, below the title's height, from the top.
constexpr float kSeparatorTopGap = 276;
constexpr float kSeparatorHeight = 2;
// The upper paragraph's top, below the title's height, from the top.
constexpr float kTopParagraphGap = 312;
constexpr float kParagraphGap = 30;
constexpr float kContactGap = 164;
constexpr float kLineGap = 30;
constexpr float kTightContactGap = 80;
constexpr float kTightLineGap = 18;
const Vec2 kCentreAnchor(0.5f, 0.5f);
const Vec2 kLeftAnchor(0, 0.5f);
}  // namespace

AboutLayer::~AboutLayer() {
    // Asked for with a null test, as the interface need not exist any more when the layer is
    // destroyed.
    if (PlatformInterface* platform = PlatformInterface::getInstanceIfExists()) platform->screenShowByFixed();
}

bool AboutLayer::init() {
    if (!Layer::init()) return false;
    PlatformInterface::getInstance()->screenShowByExactFit();
    setContentSize(Director::getInstance()->getWinSize());
    addChild(SettingBackground::create());
    addTexts();
    addInfoLines();
    return true;
}

Label* AboutLayer::addLabel(const char* key, float fontSize, Vec2 anchor) {
    return addText(LanguageManager::getInstance()->getLocalStringByKey(key), fontSize, anchor);
}

Label* AboutLayer::addText(const std::string& text, float fontSize, Vec2 anchor) {
    Label* label =
        Label::createWithSystemFont(text, "Arial", fontSize, {}, TextHAlignment::CENTER, TextVAlignment::TOP);
    label->setColor(Color3B::WHITE);
    label->enableShadow(Color4B(0, 0, 0, 127), Size(0, -2), 1);
    label->setAnchorPoint(anchor);
    addChild(label);
    return label;
}

void AboutLayer::placeBelow(Label* label, Label* above, float gap) {
    // Y grows upwards and both labels are anchored at half height. With above at y 500 and 100
    // high, its lower edge is 450; a gap of 30 and a label 60 high give y 390.
    const float aboveBottom = above->getPositionY() - above->getContentSize().height / 2;
    // Taking off the anchor's share of the width gives the left edge of above, whether it is
    // centred (top_) or left-anchored (the lines below).
    label->setPosition(above->getPositionX() - above->getAnchorPoint().x * above->getContentSize().width,
                       aboveBottom - gap - label->getContentSize().height / 2);
}

void AboutLayer::addTexts() {
    const Size win = getContentSize();
    title_ = addLabel("about_us", 42, kCentreAnchor);
    const float titleHeight = title_->getContentSize().height;
    title_->setPosition(win.width / 2, win.height - kTitleTopGap - titleHeight / 2);

    const float left = (win.width - kSeparatorWidth) / 2;
    // The title's lower edge is titleHeight + 216 from the top, so this edge lies 60 below it
    // whatever the title's height.
    const float lineBottom = win.height - titleHeight - kSeparatorTopGap;
    separator_ = ShapeNode::create();
    separator_->drawSolidRect({left, lineBottom}, {left + kSeparatorWidth, lineBottom + kSeparatorHeight},
                              Color4F(1, 1, 1, 0.2f));
    addChild(separator_);

    top_ = addLabel("about_us_content_top", 38, kCentreAnchor);
    top_->setPosition(win.width / 2, win.height - (titleHeight + kTopParagraphGap + top_->getContentSize().height / 2));
    // The lower paragraph starts at the upper one's left edge.
    bottom_ = addLabel("about_us_content_bottom", 38, kLeftAnchor);
    placeBelow(bottom_, top_, kParagraphGap);
}

// The launcher's version, then what the host tells of the box and its
// support, each line only when there is something to say.
void AboutLayer::addInfoLines() {
    const BoxInfo box = BoxInfo::fromHost();
    // The table's order is the order on the screen. Each slot points to the member that receives
    // the label, so a getter stays null when its value is empty.
    const struct {
        const char* key;
        std::string value;
        Label** slot;
    } lines[] = {
        {"about_launcher_version", BoxInfo::launcherVersion(), &version_},
        {"about_box_model", box.model, &model_},
        {"about_box_version", box.version, &system_},
        {"official_forum", box.forum, &forum_},
        {"official_qq", box.group, &qq_},
        {"call_way", box.phone, &contact_},
    };
    // Counted before anything is placed, because the gaps of the first line already depend on the
    // total.
    size_t count = 0;
    for (const auto& line : lines) count += line.value.empty() ? 0 : 1;
    // Up to three lines keep the page's airy spacing; more close up so the
    // block stays on the screen.
    const bool roomy = count <= 3;
    Label* above = bottom_;
    for (const auto& line : lines) {
        // An empty line leaves above as it was, so the next one closes up without a hole.
        if (line.value.empty()) continue;
        Label* label = addText(BoxInfo::textWithValue(line.key, line.value), 34, kLeftAnchor);
        // Three lines get 164 under the paragraph and 30 between them; four get 80 and 18.
        placeBelow(label, above,
                   above == bottom_ ? (roomy ? kContactGap : kTightContactGap) : (roomy ? kLineGap : kTightLineGap));
        *line.slot = label;
        infoLines_.push_back(label);
        above = label;
    }
}

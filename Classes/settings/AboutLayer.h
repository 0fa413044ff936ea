#pragma once
// The about page, opened from the settings screen: a title, a thin
// separator, two paragraphs about the product, then the launcher's version
// and what the host tells (common/getBoxInfo, Data/BoxInfo.h): the box's
// model and system version and up to three support lines (forum, chat
// group, phone), each shown only when the host gives it. Each block is
// placed below the one above it by that block's measured height, so a
// paragraph that wraps to more lines pushes the rest down.

#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"

class AboutLayer : public engine::Layer {
public:
    static constexpr float kSeparatorWidth = 1200;

    static AboutLayer* create() { return engine::create<AboutLayer>(); }
    AboutLayer() = default;
    ~AboutLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "AboutLayer"; }

    engine::ShapeNode* getSeparator() const { return separator_; }
    engine::Label* getTitle() const { return title_; }
    engine::Label* getTopParagraph() const { return top_; }
    engine::Label* getBottomParagraph() const { return bottom_; }
    // The lines below the paragraphs; null when not shown.
    engine::Label* getVersionLine() const { return version_; }
    engine::Label* getModelLine() const { return model_; }
    engine::Label* getSystemLine() const { return system_; }
    engine::Label* getForumLine() const { return forum_; }
    engine::Label* getQqLine() const { return qq_; }
    engine::Label* getContactLine() const { return contact_; }
    // Those shown, top to bottom.
    const std::vector<engine::Label*>& getInfoLines() const { return infoLines_; }

private:
    void addTexts();
    void addInfoLines();
    engine::Label* addText(const std::string& text, float fontSize, engine::Vec2 anchor);
    // A label of the page's style with the localised text of `key`.
    engine::Label* addLabel(const char* key, float fontSize, engine::Vec2 anchor);
    // Places a left-anchored label `gap` below the lower edge of `above`.
    static void placeBelow(engine::Label* label, engine::Label* above, float gap);

    engine::ShapeNode* separator_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* top_ = nullptr;
    engine::Label* bottom_ = nullptr;
    engine::Label* forum_ = nullptr;
    engine::Label* qq_ = nullptr;
    engine::Label* contact_ = nullptr;
    engine::Label* version_ = nullptr;
    engine::Label* model_ = nullptr;
    engine::Label* system_ = nullptr;
    std::vector<engine::Label*> infoLines_;
};

#pragma once
// The about page, opened from the settings screen: a title, a thin
// separator, two paragraphs about the product, three contact lines and a
// QR code. Each block is placed below the one above it by that block's
// measured height, so a paragraph that wraps to more lines pushes the rest
// down.

#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"

class AboutLayer : public engine::Layer {
public:
    static constexpr float kSeparatorWidth = 1200;
    static constexpr float kQrWidth = 210;

    static AboutLayer* create() { return engine::create<AboutLayer>(); }
    AboutLayer() = default;
    ~AboutLayer() override;
    bool init() override;
    const char* getTypeName() const override { return "AboutLayer"; }

    engine::ShapeNode* getSeparator() const { return separator_; }
    engine::Label* getTitle() const { return title_; }
    engine::Label* getTopParagraph() const { return top_; }
    engine::Label* getBottomParagraph() const { return bottom_; }
    engine::Label* getForumLine() const { return forum_; }
    engine::Label* getQqLine() const { return qq_; }
    engine::Label* getContactLine() const { return contact_; }
    engine::Sprite* getQrCode() const { return qr_; }

private:
    void addTexts();
    void addContactLines();
    void addQrCode();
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
    engine::Sprite* qr_ = nullptr;
};

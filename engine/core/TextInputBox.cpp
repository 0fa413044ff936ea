/*
 * Edits one line of text shown through a child label, with at most one box at a time attached to
 * the keyboard. Static entry points pass typed text, deletion and return to the box in attached_,
 * which updates text_, rebuilds the label and then tells its delegate. Setters also finish in
 * refreshLabel(), which needs the label made by initWithSize(). A tap inside the box attaches it;
 * return, another box opening or leaving the scene detaches it.
 */
#include "engine/core/TextInputBox.h"

#include "engine/core/Canvas.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/TextInputBoxDelegate.h"
#include "engine/core/Utf8.h"

namespace engine {

TextInputBox* TextInputBox::attached_ = nullptr;

namespace {
std::function<void(TextInputBox*, bool)>& keyboardHandler() {
    // Built on first use, so a handler can be set even while other static objects are being
    // initialised.
    static std::function<void(TextInputBox*, bool)> handler;
    return handler;
}
}  // namespace

TextInputBox::TextInputBox() { anchorPoint_ = {0.5f, 0.5f}; }

TextInputBox::~TextInputBox() {
    // No callbacks from a destructor: the delegate may be gone already.
    if (attached_ == this) attached_ = nullptr;
    // Node's destructor unregisters the listener; this drops our own reference.
    if (touchListener_) touchListener_->release();
}

TextInputBox* TextInputBox::create(Size size, NineSliceSprite* background) {
    return createWith<TextInputBox>([&](TextInputBox* box) { return box->initWithSize(size, background); });
}

TextInputBox* TextInputBox::create(Size size, const std::string& backgroundFile) {
    return create(size, NineSliceSprite::create(backgroundFile));
}

bool TextInputBox::initWithSize(Size size, NineSliceSprite* background) {
    // Negative sizes become 0: {-5, 40} gives a box of 0 by 40.
    setContentSize({size.width > 0 ? size.width : 0, size.height > 0 ? size.height : 0});
    if (background) {
        background_ = background;
        background_->setContentSize(contentSize_);
        background_->setAnchorPoint({0.5f, 0.5f});
        background_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
        addChild(background_, 0);
    }
    label_ = Label::create();
    label_->setAnchorPoint({0, 0.5f});
    label_->setPosition(kTextInset, contentSize_.height / 2);
    addChild(label_, 1);
    // Needs label_, so it runs only once the label exists.
    refreshLabel();
    return true;
}

// ---- content ----

void TextInputBox::setText(const std::string& utf8) {
    text_ = utf8::encode(utf8::decode(utf8));
    refreshLabel();
}

void TextInputBox::setFont(const std::string& font, float size) {
    font_ = font;
    fontSize_ = size;
    refreshLabel();
}

void TextInputBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabel();
}

void TextInputBox::setPlaceHolder(const std::string& utf8) {
    placeholder_ = utf8;
    refreshLabel();
}

void TextInputBox::setPlaceholderFont(const std::string& font, float size) {
    placeholderFont_ = font;
    placeholderFontSize_ = size;
    refreshLabel();
}

void TextInputBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextInputBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

const std::string& TextInputBox::getDisplayedText() const { return displayed_; }

// Derives displayed_ and the label's look from the current state. Empty text shows the placeholder
// in its own font and colour, even for a password box, so the placeholder is not masked.
void TextInputBox::refreshLabel() {
    const bool empty = text_.empty();
    if (empty) {
        displayed_ = placeholder_;
    } else if (inputFlag_ == InputFlag::PASSWORD) {
        displayed_.clear();
        for (size_t i = utf8::decode(text_).size(); i > 0; --i) displayed_ += "\u25CF";
    } else {
        displayed_ = text_;
    }
    label_->setFontName(empty ? placeholderFont_ : font_);
    label_->setFontSize(empty ? placeholderFontSize_ : fontSize_);
    label_->setTextColor(Color4B(empty ? placeholderColor_ : fontColor_, 255));
    label_->setString(displayed_);
}

// ---- keyboard ----

void TextInputBox::openKeyboard() {
    if (attached_ == this) return;
    // The previous box is closed first, so its delegate hears the end of editing before this one
    // hears the beginning.
    if (attached_) attached_->closeKeyboard();
    attached_ = this;
    if (keyboardHandler()) keyboardHandler()(this, true);
    if (delegate_) delegate_->editingDidBegin(this);
}

void TextInputBox::closeKeyboard() {
    if (attached_ != this) return;
    // Cleared before the callbacks, so a handler or delegate that calls closeKeyboard() again
    // returns at once and the end is reported once.
    attached_ = nullptr;
    if (keyboardHandler()) keyboardHandler()(this, false);
    if (delegate_) delegate_->editingDidEnd(this);
}

// Appends a run of characters and reports it as one change, up to the first line break, which acts
// as return. "ab\ncd" adds "ab", calls textChanged, then returnPressed, and drops "cd"; with
// "\r\n" the "\r" already ends it.
void TextInputBox::typed(const std::u32string& chars) {
    std::u32string line;
    for (char32_t c : chars) {
        if (c == U'\n' || c == U'\r') {
            if (!line.empty()) {
                text_ += utf8::encode(line);
                line.clear();
                refreshLabel();
                if (delegate_) delegate_->textChanged(this, text_);
            }
            pressReturn();
            return;  // the keyboard is closed: the rest has nowhere to go
        }
        // Tab falls under this too, being below 0x20.
        if (c >= 0x20 && c != 0x7F) line.push_back(c);  // control characters are dropped
    }
    if (line.empty()) return;
    text_ += utf8::encode(line);
    refreshLabel();
    if (delegate_) delegate_->textChanged(this, text_);
}

bool TextInputBox::insertText(const std::string& utf8Text) {
    if (!attached_) return false;
    TextInputBox* box = attached_;
    box->retain();  // a delegate may remove the box while it is told
    box->typed(utf8::decode(utf8Text));
    box->release();
    return true;
}

bool TextInputBox::deleteBackward() {
    if (!attached_) return false;
    TextInputBox* box = attached_;
    std::u32string chars = utf8::decode(box->text_);
    // Nothing to delete still counts as handled, but the delegate is not told, since the text did
    // not change.
    if (chars.empty()) return true;
    // Removes a whole code point, so a multi-byte character is not cut in half. A letter followed
    // by a combining accent loses only the accent.
    chars.pop_back();
    box->retain();
    box->text_ = utf8::encode(chars);
    box->refreshLabel();
    if (box->delegate_) box->delegate_->textChanged(box, box->text_);
    box->release();
    return true;
}

bool TextInputBox::pressReturn() {
    if (!attached_) return false;
    TextInputBox* box = attached_;
    // Held because the delegate may let go of the box, which is used again below.
    box->retain();
    if (box->delegate_) box->delegate_->returnPressed(box);
    // Does nothing if the delegate has already closed this box or opened another, since this box
    // is then no longer attached.
    box->closeKeyboard();
    box->release();
    return true;
}

void TextInputBox::setKeyboardHandler(std::function<void(TextInputBox*, bool)> handler) {
    keyboardHandler() = std::move(handler);
}

// ---- scene ----

void TextInputBox::onEnter() {
    Node::onEnter();
    // The listener is made once and kept across exits; a later onEnter() registers the same one
    // again only if it is not registered.
    if (!touchListener_) {
        touchListener_ = EventListenerTouchOneByOne::create();
        touchListener_->retain();
        touchListener_->onTouchBegan = [this](Touch* t, Event*) {
            Vec2 p = convertToNodeSpace(t->getLocation());
            touchInside_ = isVisible() && Rect(Vec2(), contentSize_).containsPoint(p);
            return touchInside_;
        };
        touchListener_->onTouchEnded = [this](Touch* t, Event*) {
            Vec2 p = convertToNodeSpace(t->getLocation());
            // Opens only when the touch both began and ended inside, so dragging off the box
            // before lifting leaves the keyboard alone.
            if (touchInside_ && Rect(Vec2(), contentSize_).containsPoint(p)) openKeyboard();
            touchInside_ = false;
        };
        touchListener_->onTouchCancelled = [this](Touch*, Event*) { touchInside_ = false; };
    }
    if (!touchListener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
    }
}

void TextInputBox::onExit() {
    // Typing cannot go to a box that is not on screen.
    closeKeyboard();
    Node::onExit();
}

void TextInputBox::visit(Canvas& canvas, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    // Text longer than the box is cut at the box's edges.
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // The clip takes the box's own transform, while Node::visit is given the parent's. Each clipTo
    // needs its endClip, or the clip would carry on to whatever is drawn next.
    canvas.clipTo(toWorld.applyToRect(Rect(Vec2(), contentSize_)));
    Node::visit(canvas, parentToWorld);
    canvas.endClip();
}

}  // namespace engine

#pragma once
// TextInputBox: a one-line text field with a background, a placeholder shown
// while it is empty, and an optional password mode that shows one "●" per
// character.
//
// The on-screen keyboard belongs to the platform. openKeyboard() attaches the
// box to it (one box at a time) and the platform types into the attached box
// through the static entries insertText(), deleteBackward() and
// pressReturn(). A touch that begins and ends on the box opens it too.
//
//   TextInputBox* box = TextInputBox::create({540, 90}, "edit_bg.png");
//   box->setPlaceHolder("password");
//   box->setInputFlag(TextInputBox::InputFlag::PASSWORD);
//   box->setDelegate(this);
//   box->openKeyboard();
//
// The box is placed by its centre; its content size is the given size.

#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Label;
class NineSliceSprite;
class TextInputBoxDelegate;

class TextInputBox : public Node {
public:
    enum class InputFlag { NORMAL, PASSWORD };
    // Space between the box's left edge and its text.
    static constexpr float kTextInset = 16;

    TextInputBox();
    ~TextInputBox() override;
    // `background` may be nullptr (or a missing file): the box has none then.
    static TextInputBox* create(Size size, NineSliceSprite* background = nullptr);
    static TextInputBox* create(Size size, const std::string& backgroundFile);
    bool initWithSize(Size size, NineSliceSprite* background);
    const char* getTypeName() const override { return "TextInputBox"; }

    void setText(const std::string& utf8);
    const std::string& getText() const { return text_; }
    void setFont(const std::string& font, float size);
    void setFontColor(const Color3B& color);
    void setPlaceHolder(const std::string& utf8);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderFont(const std::string& font, float size);
    void setPlaceholderFontColor(const Color3B& color);
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return inputFlag_; }
    // What the box shows: the text, masked in password mode, or the placeholder.
    const std::string& getDisplayedText() const;

    void setDelegate(TextInputBoxDelegate* delegate) { delegate_ = delegate; }
    TextInputBoxDelegate* getDelegate() const { return delegate_; }

    // Attaches the box to the keyboard (detaching any other box first).
    void openKeyboard();
    // Detaches it; nothing when it is not attached.
    void closeKeyboard();
    bool isKeyboardOpen() const { return attached_ == this; }

    // ---- platform entries: act on the attached box, if any ----
    static TextInputBox* getAttached() { return attached_; }
    // Appends typed text (UTF-8; malformed bytes become U+FFFD). A newline
    // counts as the return key. False when no box is attached.
    static bool insertText(const std::string& utf8);
    // Removes the last character. False when no box is attached.
    static bool deleteBackward();
    // The return key: the delegate hears it, then the keyboard closes.
    static bool pressReturn();
    // Told when a box attaches (true) or detaches (false), so that the
    // platform can show or hide its keyboard.
    static void setKeyboardHandler(std::function<void(TextInputBox*, bool shown)> handler);

    void onEnter() override;
    void onExit() override;
    void visit(Canvas& canvas, const AffineTransform& parentToWorld) override;

private:
    void refreshLabel();
    void typed(const std::u32string& chars);

    static TextInputBox* attached_;

    std::string text_;
    std::string placeholder_;
    std::string displayed_;
    std::string font_ = "Arial";
    float fontSize_ = 24;
    Color3B fontColor_ = Color3B::WHITE;
    std::string placeholderFont_ = "Arial";
    float placeholderFontSize_ = 24;
    Color3B placeholderColor_{128, 128, 128};
    InputFlag inputFlag_ = InputFlag::NORMAL;
    TextInputBoxDelegate* delegate_ = nullptr;             // not owned
    NineSliceSprite* background_ = nullptr;                // a child, or nullptr
    Label* label_ = nullptr;                               // a child
    EventListenerTouchOneByOne* touchListener_ = nullptr;  // retained
    bool touchInside_ = false;
};

}  // namespace engine

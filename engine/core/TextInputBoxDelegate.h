#pragma once
// What a TextInputBox tells its delegate. Every call has an empty default,
// so a delegate overrides only what it needs.

#include <string>

namespace engine {

class TextInputBox;

class TextInputBoxDelegate {
public:
    virtual ~TextInputBoxDelegate() = default;
    // The on-screen keyboard opened for the box.
    virtual void editingDidBegin(TextInputBox* box) {}
    // The keyboard closed (detached, return key, or the box left the scene).
    virtual void editingDidEnd(TextInputBox* box) {}
    // The text changed through typing.
    virtual void textChanged(TextInputBox* box, const std::string& text) {}
    // The keyboard's return key was pressed; editingDidEnd follows.
    virtual void returnPressed(TextInputBox* box) {}
};

}  // namespace engine

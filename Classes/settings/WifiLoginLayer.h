#pragma once
// The screen for joining a network the host has no saved configuration
// for: up to two text boxes (user name, password) and the connect label
// under them. Up and Down move a focus frame between the rows; OK on a box
// opens the on-screen keyboard for it, OK on the label sends the connect
// request (answer 1: the Wi-Fi list closes the screen). The typed texts go
// to the host and are kept nowhere else; the password box shows dots.

#include <string>

#include "engine/core/Layer.h"
#include "engine/core/TextInputBoxDelegate.h"

namespace engine {
class Label;
class NineSliceSprite;
class ShapeNode;
class TextInputBox;
}  // namespace engine

class WifiLoginLayer : public engine::Layer, public engine::TextInputBoxDelegate {
public:
    static constexpr float kBoxWidth = 540;
    static constexpr float kBoxHeight = 90;
    static constexpr float kRowPitch = 115;

    static WifiLoginLayer* create() { return engine::create<WifiLoginLayer>(); }
    WifiLoginLayer() = default;
    bool init() override;
    const char* getTypeName() const override { return "WifiLoginLayer"; }

    virtual int getBtnCount() const { return btnCount_; }
    virtual void setBtnCount(int count) { btnCount_ = count; }
    virtual int getCurBtnIndex() const { return curBtnIndex_; }
    virtual void setCurBtnIndex(int index) { curBtnIndex_ = index; }
    virtual std::string getSsid() const { return ssid_; }
    virtual void setSsid(std::string ssid) { ssid_ = std::move(ssid); }
    // True once OK opened the on-screen keyboard for a box on this screen.
    virtual bool getKeyShowFlag() const { return keyShowFlag_; }
    virtual void setKeyShowFlag(bool shown) { keyShowFlag_ = shown; }

    // The box delegate's calls; typing needs nothing from this screen.
    void editingDidBegin(engine::TextInputBox*) override {}
    void editingDidEnd(engine::TextInputBox*) override {}
    void textChanged(engine::TextInputBox*, const std::string&) override {}
    void returnPressed(engine::TextInputBox*) override {}

    // Builds the rows; called once, right after set-up.
    void showTwoEdit(bool withUserBox, bool withPasswordBox, const char* ssid);
    void upArrowOper();
    void downArrowOper();
    // 1 when the connect request was sent, -1 otherwise.
    int enterArrowOper();
    // Detaches this screen's box from the on-screen keyboard.
    virtual void backArrowOper();

    engine::TextInputBox* getUserNameBox() const { return userNameBox_; }
    engine::TextInputBox* getPasswordBox() const { return passwordBox_; }
    engine::Label* getConnectLabel() const { return connectLabel_; }
    engine::NineSliceSprite* getFocusSprite() const { return focusSprite_; }
    // Centre of row `row`, counted from the top.
    engine::Vec2 rowCentre(int row) const;

private:
    engine::TextInputBox* addBox(const char* placeholderKey, int row);
    void openKeyboard(engine::TextInputBox* box);
    void sendConnect();

    int btnCount_ = 1;
    int curBtnIndex_ = 0;
    std::string ssid_;
    bool keyShowFlag_ = false;
    engine::TextInputBox* userNameBox_ = nullptr;
    engine::TextInputBox* passwordBox_ = nullptr;
    engine::Label* connectLabel_ = nullptr;
    engine::NineSliceSprite* focusSprite_ = nullptr;
    engine::ShapeNode* separator_ = nullptr;
};

/*
 * Checks a text input box from the platform keyboard's side: static calls insert text, delete and
 * press return on whichever box is attached, and that box reports to its delegate. The fixture
 * puts one box into a running scene and records the delegate's calls as strings, so a test can
 * compare their order as one list. The attached box and the keyboard handler are static state
 * shared between boxes, which is why opening one box affects another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Label.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Scene.h"
#include "engine/core/TextInputBox.h"
#include "engine/core/TextInputBoxDelegate.h"
#include "engine/core/Texture2D.h"
#include "tests/engine_core/GeometryPrinters.h"
#include "tests/engine_core/TouchGestures.h"

using namespace engine;

namespace {
// Writes down every delegate call, e.g. "began", "changed:ab", "return", "ended".
struct RecordingDelegate : TextInputBoxDelegate {
    void editingDidBegin(TextInputBox*) override { calls.push_back("began"); }
    void editingDidEnd(TextInputBox*) override { calls.push_back("ended"); }
    void textChanged(TextInputBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void returnPressed(TextInputBox*) override { calls.push_back("return"); }
    std::vector<std::string> calls;
};

// The delegate is a member of the fixture, so it is still alive when TearDown takes the scene and
// its box apart.
class TextInputBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        box = TextInputBox::create({540, 90});
        box->setPosition(960, 685);
        box->setPlaceHolder("user_password");
        box->setDelegate(&delegate);
        scene->addChild(box);
    }
    void TearDown() override {
        Director::destroyInstance();
        // The handler is static and would otherwise carry over into the next test.
        TextInputBox::setKeyboardHandler(nullptr);
    }
    void tap(Vec2 at) { gestures::tap(at); }
    Scene* scene = nullptr;
    TextInputBox* box = nullptr;
    RecordingDelegate delegate;
};
}  // namespace

TEST_F(TextInputBoxTest, TypingGoesToTheOpenBoxAndTellsTheDelegate) {
    EXPECT_FALSE(TextInputBox::insertText("x"));  // nothing attached yet
    box->openKeyboard();
    EXPECT_TRUE(box->isKeyboardOpen());
    EXPECT_TRUE(TextInputBox::insertText("ab"));
    // Two characters of three bytes each. The deletion below must take one whole character, going
    // from 8 bytes to 5, and not a single byte.
    EXPECT_TRUE(TextInputBox::insertText("密码"));
    EXPECT_TRUE(TextInputBox::deleteBackward());
    EXPECT_EQ(box->getText(), "ab密");
    // Return also closes the keyboard, so "return" comes before "ended" in the list.
    EXPECT_TRUE(TextInputBox::pressReturn());
    EXPECT_FALSE(box->isKeyboardOpen());
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"began", "changed:ab", "changed:ab密码", "changed:ab密", "return", "ended"}));
}

TEST_F(TextInputBoxTest, PlaceholderWhileEmptyAndOneDotPerCharacterForPasswords) {
    EXPECT_EQ(box->getDisplayedText(), "user_password");
    box->setInputFlag(TextInputBox::InputFlag::PASSWORD);
    // Three characters in four bytes, as "ä" takes two in UTF-8. Three dots therefore show that
    // characters are counted, not bytes.
    box->setText("pä1");
    EXPECT_EQ(box->getDisplayedText(), "●●●");
    EXPECT_EQ(box->getText(), "pä1");
    box->setInputFlag(TextInputBox::InputFlag::NORMAL);
    EXPECT_EQ(box->getDisplayedText(), "pä1");
    box->setText("");
    EXPECT_EQ(box->getDisplayedText(), "user_password");
}

TEST_F(TextInputBoxTest, NewlineIsTheReturnKeyAndControlBytesAndBadUtf8AreTamed) {
    box->openKeyboard();
    // The byte 0xFF cannot occur in UTF-8. It becomes U+FFFD, whose encoding is EF BF BD.
    TextInputBox::insertText("a\tb\xff");
    EXPECT_EQ(box->getText(), "ab\xEF\xBF\xBD");  // the tab dropped, the bad byte replaced
    // The text before the newline is inserted, the newline acts as return, and the rest is
    // dropped.
    TextInputBox::insertText("c\nignored");
    // The literal is split because a hex escape takes in all hex digits that follow: "\xBDc" would
    // be read as one escape.
    EXPECT_EQ(box->getText(),
              "ab\xEF\xBF\xBD"
              "c");
    EXPECT_FALSE(box->isKeyboardOpen());
    EXPECT_EQ(delegate.calls.back(), "ended");
}

TEST_F(TextInputBoxTest, OneBoxAtATimeAndThePlatformHearsOfIt) {
    std::vector<std::pair<TextInputBox*, bool>> shown;
    TextInputBox::setKeyboardHandler([&](TextInputBox* b, bool on) { shown.emplace_back(b, on); });
    TextInputBox* other = TextInputBox::create({540, 90});
    scene->addChild(other);
    box->openKeyboard();
    // Opening the second box detaches the first one before attaching itself, so the handler hears
    // {box, false} ahead of {other, true}.
    other->openKeyboard();
    EXPECT_FALSE(box->isKeyboardOpen());
    EXPECT_EQ(TextInputBox::getAttached(), other);
    TextInputBox::insertText("z");
    EXPECT_EQ(other->getText(), "z");
    EXPECT_EQ(box->getText(), "");
    other->closeKeyboard();
    other->closeKeyboard();  // a second detach is nothing
    EXPECT_EQ(shown,
              (std::vector<std::pair<TextInputBox*, bool>>{{box, true}, {box, false}, {other, true}, {other, false}}));
}

TEST_F(TextInputBoxTest, LeavingTheSceneDetachesAndFreeingForgetsTheBox) {
    box->openKeyboard();
    // Keeps the box alive past its removal, so that the detach is seen as an effect of leaving the
    // scene and not of being freed.
    box->retain();
    box->removeFromParent();
    EXPECT_EQ(TextInputBox::getAttached(), nullptr);
    EXPECT_EQ(delegate.calls.back(), "ended");
    box->release();
    EXPECT_FALSE(TextInputBox::insertText("late"));
}

TEST_F(TextInputBoxTest, ATapOnTheBoxOpensTheKeyboardATapBesideItDoesNot) {
    tap({100, 100});
    EXPECT_FALSE(box->isKeyboardOpen());
    // The box is centred on its position and spans x 690 to 1230 and y 640 to 730, so (760, 715)
    // lies inside it.
    tap({960 - 200, 685 + 30});
    EXPECT_TRUE(box->isKeyboardOpen());
}

TEST_F(TextInputBoxTest, BackgroundFillsTheBoxAndTheTextIsCutToIt) {
    auto* texture = new Texture2D();
    texture->initWithColor(30, 30, Color4B(255, 255, 255, 255));
    TextInputBox* framed = TextInputBox::create({540, 90}, NineSliceSprite::createWithTexture(texture));
    texture->release();
    framed->setPosition(960, 500);
    RecordingCanvas canvas;
    framed->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.pushedClips().size(), 1u);
    // The clip is the box itself: 960 - 540 / 2 = 690 and 500 - 90 / 2 = 455.
    EXPECT_EQ(canvas.pushedClips()[0], Rect(690, 455, 540, 90));
    ASSERT_FALSE(canvas.calls().empty());
    // The background is the first draw call, so what is drawn later lies over it. Its 30 by 30
    // texture is stretched to the full box.
    EXPECT_EQ(canvas.calls()[0].texture, texture);
    EXPECT_EQ(RecordingCanvas::bounds(canvas.calls()[0]), Rect(690, 455, 540, 90));
    // A box whose background file is missing still works, without background.
    TextInputBox* bare = TextInputBox::create({540, 90}, "no-such-file.png");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getChildrenCount(), 1u);
}

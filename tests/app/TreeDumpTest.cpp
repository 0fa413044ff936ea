// The tree dump: the state a check of a screen needs, read back as JSON.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "app/TreeDump.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextInputBox.h"
#include "engine/core/Texture2D.h"
#include "engine/core/ToggleSwitch.h"

using namespace engine;
using lumo::dumpTree;

namespace {

class TreeDumpTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The pool is drained first, so that objects still waiting in it are let go while the
        // Director exists.
        AutoreleasePool::current().drain();
        Director::destroyInstance();
    }
    // Makes an opaque white sprite of the given size without an image file. The release gives up
    // the reference that came with new, which leaves the texture to the sprite.
    static Sprite* image(int w, int h) {
        auto* t = new Texture2D();
        t->initWithColor(w, h, Color4B(255, 255, 255, 255));
        Sprite* s = Sprite::createWithTexture(t);
        t->release();
        return s;
    }
    // The dumped child of the root with this tag.
    static const rapidjson::Value* child(const rapidjson::Document& tree, int tag) {
        // Looks at direct children only and returns null when none has the tag. The pointer leads
        // into the document, so it must be fetched again after another Parse.
        for (const auto& c : tree["children"].GetArray()) {
            if (c["tag"].GetInt() == tag) return &c;
        }
        return nullptr;
    }
};

TEST_F(TreeDumpTest, ShowsProgressSwitchColourAndTextLengthButNeverTheText) {
    Layer* root = Layer::create();
    LayerColor* dim = LayerColor::create(Color4B(101, 191, 97, 255), 10, 10);
    root->addChild(dim, 0, 1);
    ProgressSprite* bar = ProgressSprite::create(image(750, 6));
    bar->setPercentage(42.5f);
    root->addChild(bar, 0, 2);
    ToggleSwitch* toggle = ToggleSwitch::create(image(100, 48), image(100, 48), image(100, 48), image(48, 48));
    // Starts off, so that the switch to on at the end shows the dump reads the present state.
    toggle->setOn(false);
    root->addChild(toggle, 0, 3);
    TextInputBox* password = TextInputBox::create({540, 90});
    password->setInputFlag(TextInputBox::InputFlag::PASSWORD);
    password->setText("s3cret密🔑");
    root->addChild(password, 0, 4);
    TextInputBox* empty = TextInputBox::create({540, 90});
    root->addChild(empty, 0, 5);

    const std::string text = dumpTree(root);
    rapidjson::Document tree;
    tree.Parse(text.c_str());
    ASSERT_FALSE(tree.HasParseError()) << text;

    // The colour is written as lowercase hex without alpha: 101, 191, 97 becomes 65, bf, 61.
    EXPECT_STREQ((*child(tree, 1))["color"].GetString(), "#65bf61");
    EXPECT_STREQ(tree["color"].GetString(), "#ffffff");
    // 42.5 has an exact binary form, so the step from float to double loses nothing.
    EXPECT_DOUBLE_EQ((*child(tree, 2))["percentage"].GetDouble(), 42.5);
    EXPECT_FALSE((*child(tree, 3))["on"].GetBool());
    // Six ASCII letters, one Chinese character and one emoji make 8; in UTF-8 they take 6 + 3 + 4
    // = 13 bytes.
    EXPECT_EQ((*child(tree, 4))["length"].GetUint(), 8u);  // characters, not bytes
    EXPECT_EQ((*child(tree, 5))["length"].GetUint(), 0u);
    // Fields belong to their kinds only.
    EXPECT_FALSE(child(tree, 1)->HasMember("percentage"));
    EXPECT_FALSE(child(tree, 2)->HasMember("on"));
    EXPECT_FALSE(child(tree, 3)->HasMember("length"));
    // The typed secret is nowhere in the dump, not even in part.
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(text.find("密"), std::string::npos);

    toggle->setOn(true);
    tree.Parse(dumpTree(root).c_str());
    EXPECT_TRUE((*child(tree, 3))["on"].GetBool());
}

}  // namespace

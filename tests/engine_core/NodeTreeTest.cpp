/*
 * Builds small node trees and checks what the tree makes of them: child order and lookup,
 * transforms, inherited opacity and colour, and the draw calls a visit records. Nodes from
 * create() belong to the autorelease pool, so a test may use them without retaining them until it
 * drains the pool as its last step. Textures made with new are the exception and need their own
 * release().
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Layer.h"
#include "engine/core/NineSliceSprite.h"
#include "engine/core/ProgressSprite.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/RenderTexture.h"
#include "engine/core/Scene.h"
#include "engine/core/ScrollView.h"
#include "engine/core/ShapeNode.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextInputBox.h"
#include "engine/core/Texture2D.h"
#include "engine/core/ToggleSwitch.h"
#include "tests/engine_core/GeometryPrinters.h"

using namespace engine;

namespace {
class NodeTreeTest : public ::testing::Test {
protected:
    // Runs even when an assertion ended the test early, so the next test starts with a new
    // director.
    void TearDown() override { Director::destroyInstance(); }
};
}  // namespace

TEST_F(NodeTreeTest, ChildrenDrawInZOrderThenInsertion) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // The arguments are child, z-order and tag.
    parent->addChild(a, 2, 1);
    parent->addChild(b, 1, 2);
    parent->addChild(c, 2, 3);
    const auto& children = parent->getChildren();
    ASSERT_EQ(children.size(), 3u);
    // b has the lowest z-order; a and c tie at 2 and keep the order they were added in.
    EXPECT_EQ(children[0], b);
    EXPECT_EQ(children[1], a);
    EXPECT_EQ(children[2], c);
    EXPECT_EQ(parent->getChildByTag(3), c);
    parent->removeChildByTag(1);
    EXPECT_EQ(parent->getChildByTag(1), nullptr);
    AutoreleasePool::current().drain();
}

TEST_F(NodeTreeTest, LayerIsPlacedByItsLowerLeftCorner) {
    Layer* layer = Layer::create();
    layer->setContentSize({200, 100});
    layer->setPosition(10, 20);
    Rect box = layer->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 10);
    EXPECT_FLOAT_EQ(box.getMinY(), 20);
    Node* sprite = Node::create();
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setContentSize({200, 100});
    sprite->setPosition(10, 20);
    // A node placed by its centre, for contrast: 10 - 200 / 2 = -90, where the layer of the same
    // size and position starts at 10.
    EXPECT_FLOAT_EQ(sprite->getBoundingBox().getMinX(), -90);
    AutoreleasePool::current().drain();
}

TEST_F(NodeTreeTest, ZOrderChangeResortsAndNamesFindChildren) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, std::string("a"));
    parent->addChild(b, 0, std::string("b"));
    a->setLocalZOrder(5);
    // a was added first, so only a re-sort after the z-order change can put it last.
    EXPECT_EQ(parent->getChildren().back(), a);
    EXPECT_EQ(parent->getChildByName("b"), b);
    parent->removeChildByName("b");
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->addChild(a);  // already has a parent: refused
    // Adding a node to itself is refused as well; it would make the tree a cycle.
    parent->addChild(parent);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    AutoreleasePool::current().drain();
}

TEST_F(NodeTreeTest, ScaleAndRotationTurnAroundTheAnchorAndConvertBothWays) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    // The child's centre stays on its position; its right edge points down.
    Vec2 centre = child->convertToWorldSpace({20, 10});
    // The parent scales by 2 and then shifts: 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70.
    EXPECT_NEAR(centre.x, 120, 1e-3);
    EXPECT_NEAR(centre.y, 70, 1e-3);
    Vec2 right = child->convertToWorldSpace({40, 10});
    // The right edge lies 20 from the centre. The clockwise quarter turn points it down and the
    // parent's scale doubles it, so y is 70 - 40 = 30.
    EXPECT_NEAR(right.x, 120, 1e-3);
    EXPECT_NEAR(right.y, 30, 1e-3);
    Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 40, 1e-3);
    EXPECT_NEAR(back.y, 10, 1e-3);
    Rect box = child->getBoundingBox();  // in the parent's space: 20 wide, 40 high
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    EXPECT_NEAR(box.getMidX(), 10, 1e-3);
    AutoreleasePool::current().drain();
}

TEST_F(NodeTreeTest, LayerScalesAroundItsCentreButSitsOnItsCorner) {
    Layer* layer = Layer::create();
    layer->setContentSize({100, 100});
    layer->setPosition(0, 0);
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(0, 0));
    layer->setScale(0.5f);
    // Scaling by a half around the centre (50, 50) pulls the corner in to 50 - 50 * 0.5 = 25 on
    // both axes, although the layer's position is still (0, 0).
    EXPECT_EQ(layer->convertToWorldSpace({0, 0}), Vec2(25, 25));
    AutoreleasePool::current().drain();
}

TEST_F(NodeTreeTest, OpacityAndColourCascadeDownTheTree) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    root->setColor({255, 0, 128});
    // The opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    // mid and leaf set no colour of their own, so the root's comes through unchanged.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(255, 0, 128));
    mid->setCascadeOpacityEnabled(false);  // the chain stops at mid
    // With the cascade off, mid passes on neither the root's opacity nor its own 128.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    AutoreleasePool::current().drain();
}

TEST_F(NodeTreeTest, NegativeZDrawsBelowItsParentInvisibleNodesNotAtAll) {
    Node* parent = LayerColor::create(Color4B(1, 0, 0, 255), 10, 10);
    parent->setCascadeColorEnabled(false);  // the children's own colours tell them apart
    parent->addChild(LayerColor::create(Color4B(2, 0, 0, 255), 10, 10), -1);
    parent->addChild(LayerColor::create(Color4B(3, 0, 0, 255), 10, 10), 1);
    Node* hidden = LayerColor::create(Color4B(4, 0, 0, 255), 10, 10);
    hidden->setVisible(false);
    parent->addChild(hidden, 2);
    RecordingCanvas canvas;
    parent->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 3u);
    // The red values tell the layers apart: the child at z -1 comes first, then the parent itself,
    // then the child at z 1. The hidden layer, red 4, leaves no call.
    EXPECT_EQ(canvas.calls()[0].vertices[0].color.r, 2);
    EXPECT_EQ(canvas.calls()[1].vertices[0].color.r, 1);
    EXPECT_EQ(canvas.calls()[2].vertices[0].color.r, 3);
    AutoreleasePool::current().drain();
}

// An image about to fade in costs nothing until it shows: no draw call, so
// the renderer does not upload its texture either.
TEST_F(NodeTreeTest, AWhollyTransparentSpriteIsNotDrawn) {
    auto* texture = new Texture2D();
    texture->initWithColor(4, 4, Color4B(9, 9, 9, 255));
    Sprite* sprite = Sprite::createWithTexture(texture);
    // The sprite holds a reference of its own, so the texture lives on after this release.
    texture->release();
    for (const int opacity : {0, 1, 255}) {
        SCOPED_TRACE(opacity);
        sprite->setOpacity(static_cast<uint8_t>(opacity));
        RecordingCanvas canvas;
        sprite->visit(canvas, AffineTransform::identity());
        // Opacity 1 is the edge case: hardly visible, but it must still be drawn.
        EXPECT_EQ(canvas.calls().size(), opacity == 0 ? 0u : 1u);
    }
    AutoreleasePool::current().drain();
}

TEST_F(NodeTreeTest, EveryKindNamesItsClassForTreeDumps) {
    auto* texture = new Texture2D();
    texture->initWithColor(4, 4, Color4B());
    Sprite* sprite = Sprite::createWithTexture(texture);
    std::vector<std::pair<Node*, std::string>> kinds{
        {Node::create(), "Node"},
        {Scene::create(), "Scene"},
        {Layer::create(), "Layer"},
        {LayerColor::create(), "LayerColor"},
        {sprite, "Sprite"},
        {Label::create(), "Label"},
        {NineSliceSprite::createWithTexture(texture), "NineSliceSprite"},
        {ShapeNode::create(), "ShapeNode"},
        {ProgressSprite::create(sprite), "ProgressSprite"},
        {ScrollView::create({10, 10}), "ScrollView"},
        {ToggleSwitch::create(Sprite::createWithTexture(texture), nullptr, nullptr, Sprite::createWithTexture(texture)),
         "ToggleSwitch"},
        {TextInputBox::create({10, 10}), "TextInputBox"},
        {RenderTexture::create(2, 2), "RenderTexture"},
    };
    texture->release();
    // The calls go through Node pointers, so getTypeName() has to answer for the object's real
    // class. Since name is a std::string, the text is compared and not the pointers.
    for (const auto& [node, name] : kinds) EXPECT_EQ(node->getTypeName(), name);
    AutoreleasePool::current().drain();
}

TEST_F(NodeTreeTest, LayerColorFillTintsNeitherColourNorOpacityOfItsChildren) {
    // A dim black backdrop with a white bar on it, as overlays build them.
    Node* backdrop = LayerColor::create(Color4B(0, 0, 0, 85), 100, 100);
    backdrop->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 10, 10));
    RecordingCanvas canvas;
    backdrop->visit(canvas, AffineTransform::identity());
    ASSERT_EQ(canvas.calls().size(), 2u);
    EXPECT_EQ(canvas.calls()[0].vertices[0].color, Color4B(0, 0, 0, 85));
    // If the backdrop's fill cascaded like setColor() and setOpacity() do, the bar would come out
    // black with alpha 85.
    EXPECT_EQ(canvas.calls()[1].vertices[0].color, Color4B(255, 255, 255, 255));
    AutoreleasePool::current().drain();
}

TEST_F(NodeTreeTest, TexturesOfImpossibleSizesAreRefusedOrCutNotAllocated) {
    // 100000 x 100000 pixels would be 40 GB: refused before any allocation.
    EXPECT_EQ(RenderTexture::create(100000, 100000), nullptr);
    // The limit is inclusive: kMaxSide itself is accepted and one pixel more gives null.
    EXPECT_EQ(RenderTexture::create(Texture2D::kMaxSide + 1, 1), nullptr);
    EXPECT_NE(RenderTexture::create(Texture2D::kMaxSide, 1), nullptr);
    Texture2D* solid = new Texture2D();
    // Uncut, this would take 2^30 * 2 * 4 bytes, or 8 GiB. Where RenderTexture::create() refuses,
    // initWithColor() cuts the side to kMaxSide and carries on.
    solid->initWithColor(1 << 30, 2, Color4B(1, 2, 3, 4));
    EXPECT_EQ(solid->getPixelsWide(), Texture2D::kMaxSide);
    // The buffer has to match the cut size at 4 bytes a pixel; the cast keeps the product out of
    // int arithmetic.
    EXPECT_EQ(solid->getPixels().size(), static_cast<size_t>(Texture2D::kMaxSide) * 2 * 4);
    solid->release();
    AutoreleasePool::current().drain();
}

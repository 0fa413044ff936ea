#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {
class NodeTreeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::destroyInstance(); }
};
}  // namespace

TEST_F(NodeTreeTest, ChildrenDrawInZOrderThenInsertion) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 2, 1);
    parent->addChild(b, 1, 2);
    parent->addChild(c, 2, 3);
    const auto& children = parent->getChildren();
    ASSERT_EQ(children.size(), 3u);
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
    EXPECT_FLOAT_EQ(sprite->getBoundingBox().getMinX(), -90);
    AutoreleasePool::current().drain();
}

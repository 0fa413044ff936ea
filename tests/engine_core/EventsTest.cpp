/*
 * Exercises event delivery: who hears an event, in what order, and what happens when listeners or
 * nodes come and go while it is being delivered. The fixture puts a fresh scene on the director,
 * and the listeners push marks into a shared log, so one comparison of the log checks both the set
 * of calls and their order. Custom events cover ordering and removal, a small layer covers the
 * keyboard hooks, and touch listeners cover claiming, swallowing and the one-finger tracker.
 * Listener counts are checked beside the log, because a listener that stays silent may still be
 * registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/core/TouchTracker.h"
#include "tests/engine_core/TouchGestures.h"

using namespace engine;

namespace {
class EventsTest : public ::testing::Test {
protected:
    // The scene is running before a test body starts, so a node added under it can hear events at
    // once, without a tick.
    void SetUp() override {
        director = Director::getInstance();
        dispatcher = director->getEventDispatcher();
        scene = Scene::create();
        director->runWithScene(scene);
    }
    // Destroying the director gives the next test a new dispatcher; the exact listener counts
    // below depend on starting from none.
    void TearDown() override { Director::destroyInstance(); }

    // The mark is captured by value because the callback runs long after the argument is gone. The
    // listener is returned for tests that need to name it later.
    EventListenerCustom* listen(const std::string& name, Node* node, const std::string& mark) {
        auto* l = EventListenerCustom::create(name, [this, mark](EventCustom*) { log.push_back(mark); });
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Siblings with equal z draw in the order they were added, so a later child lies on top and
    // its listeners are heard earlier.
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // The caller keeps the Touch and passes the same object for Began, Moved and Ended, which
    // makes the phases belong to one finger.
    void touch(EventTouch::Phase phase, Touch& t) { gestures::send(phase, t); }

    Director* director = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// A layer that records its keyboard hooks and chains its scene hooks.
class KeyLayer : public Layer {
public:
    static KeyLayer* create() { return engine::create<KeyLayer>(); }
    // The hook chains to Layer before it logs, and onExit logs before it chains, so the marks
    // enclose the time in which the layer is fully entered.
    void onEnter() override {
        Layer::onEnter();
        log.push_back("enter");
    }
    void onExit() override {
        log.push_back("exit");
        Layer::onExit();
    }
    void onKeyPressed(KeyCode key, Event*) override { log.push_back("down " + std::to_string(int(key))); }
    void onKeyReleased(KeyCode key, Event*) override { log.push_back("up " + std::to_string(int(key))); }
    // Kept apart from the fixture's log. Scene hooks and keys share it, so the test can tell
    // whether a key came before or after entering.
    std::vector<std::string> log;
};
}  // namespace

TEST_F(EventsTest, CustomEventReachesEveryListenerOfItsNameOnly) {
    int payload = 5;
    std::vector<void*> seen;
    dispatcher->addCustomEventListener("android.app.add", [&](EventCustom* e) { seen.push_back(e->getUserData()); });
    dispatcher->addCustomEventListener("android.app.add", [&](EventCustom* e) { seen.push_back(e->getUserData()); });
    // This listener would add a null entry, so a delivery under the wrong name shows up as a third
    // element. The other two must see the very address that was dispatched, not a copy of the
    // payload.
    dispatcher->addCustomEventListener("android.app.DELETE", [&](EventCustom*) { seen.push_back(nullptr); });
    dispatcher->dispatchCustomEvent("android.app.add", &payload);
    EXPECT_EQ(seen, (std::vector<void*>{&payload, &payload}));
}

TEST_F(EventsTest, ListenersRemovedDuringDeliveryAreNotCalledAndNothingBreaks) {
    // Declared before the first listener exists and captured by reference: the callback must see
    // the pointer assigned further down, where a capture by value would hold null. The same holds
    // for self.
    EventListenerCustom* second = nullptr;
    EventListenerCustom* first = dispatcher->addCustomEventListener("e", [&](EventCustom*) {
        log.push_back("first");
        dispatcher->removeEventListener(second);  // another one
    });
    second = dispatcher->addCustomEventListener("e", [&](EventCustom*) { log.push_back("second"); });
    EventListenerCustom* self = nullptr;
    self = dispatcher->addCustomEventListener("e", [&](EventCustom*) {
        log.push_back("self");
        dispatcher->removeEventListener(self);  // itself
    });
    dispatcher->dispatchCustomEvent("e");
    dispatcher->dispatchCustomEvent("e");
    // In the first pass "first" removes "second" before its turn, and "self" runs once and removes
    // itself. The second pass finds "first" alone, which is also the one listener still counted.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "self", "first"}));
    EXPECT_TRUE(dispatcher->hasListener(first));
    EXPECT_EQ(dispatcher->listenerCount(), 1u);
}

TEST_F(EventsTest, ListenerAddedDuringDeliveryHearsOnlyTheNextEvent) {
    dispatcher->addCustomEventListener("e", [&](EventCustom*) {
        log.push_back("outer");
        // The size test lets the inner listener be added once: the log holds one entry in the
        // first delivery and two when "outer" runs again. Without it the second delivery would
        // register another listener.
        if (log.size() == 1) dispatcher->addCustomEventListener("e", [&](EventCustom*) { log.push_back("inner"); });
    });
    dispatcher->dispatchCustomEvent("e");
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "outer", "inner"}));
}

TEST_F(EventsTest, NodeRemovedFromTheTreeInItsOwnListenerIsSafe) {
    // The listener sits on the inner node, which is drawn after its parent and so is heard before
    // it. By the time the parent's listener would have its turn, the removal has already taken it
    // out.
    Node* layer = child(scene);
    Node* inner = child(layer);
    auto* l = EventListenerCustom::create("e", [&](EventCustom*) {
        log.push_back("removing");
        layer->removeFromParent();  // frees layer and inner once delivery is over
    });
    dispatcher->addEventListenerWithSceneGraphPriority(l, inner);
    listen("e", layer, "layer");  // its node is gone mid-delivery
    dispatcher->dispatchCustomEvent("e");
    // The tick lets the removed nodes go before the second dispatch, so a listener left behind
    // would now point at a freed node. Both the log and the count must show that none was.
    director->tick(1 / 60.f);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (std::vector<std::string>{"removing"}));
    EXPECT_EQ(dispatcher->listenerCount(), 0u);
}

TEST_F(EventsTest, SceneGraphListenersHearOnlyWhileTheirNodeRuns) {
    Node* outside = Node::create();
    // The node starts without a parent and loses its parent again later, so the test holds its own
    // reference until the last check.
    outside->retain();
    listen("e", outside, "outside");
    Node* inside = child(scene);
    listen("e", inside, "inside");
    dispatcher->dispatchCustomEvent("e");
    scene->addChild(outside);
    dispatcher->dispatchCustomEvent("e");
    outside->removeFromParentAndCleanup(false);  // leaves, keeps its listener
    dispatcher->dispatchCustomEvent("e");
    // The first event reaches "inside" alone. The second reaches both, with "outside" leading
    // because it was added to the scene later and lies on top. The third is again for "inside"
    // alone, since a node that has left the scene is skipped even with its listener still
    // registered.
    EXPECT_EQ(log, (std::vector<std::string>{"inside", "outside", "inside", "inside"}));
    outside->release();
}

TEST_F(EventsTest, OrderIsNegativeFixedThenTopmostNodeFirstThenPositiveFixed) {
    auto fixed = [&](int priority, const std::string& mark) {
        auto* l = EventListenerCustom::create("e", [this, mark](EventCustom*) { log.push_back(mark); });
        dispatcher->addEventListenerWithFixedPriority(l, priority);
    };
    // The listeners are registered in an order unlike the expected one, so order of registration
    // cannot pass for priority. Fixed priorities run from low to high, -8 before -3 and 1 before
    // 5, with the scene graph between the negative and positive ones.
    fixed(5, "fixed+5");
    fixed(1, "fixed+1");
    Node* low = child(scene, 1);
    Node* high = child(scene, 2);
    Node* highChild = child(high, -1);  // drawn before its parent
    listen("e", low, "low");
    listen("e", highChild, "highChild");
    listen("e", high, "high");
    fixed(-3, "fixed-3");
    fixed(-8, "fixed-8");
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-8", "fixed-3", "high", "highChild", "low", "fixed+1", "fixed+5"}));
}

TEST_F(EventsTest, StopPropagationEndsDelivery) {
    dispatcher->addCustomEventListener("e", [&](EventCustom* e) {
        log.push_back("a");
        e->stopPropagation();
    });
    dispatcher->addCustomEventListener("e", [&](EventCustom*) { log.push_back("b"); });
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventsTest, CleanupRemovesListenersOfTheWholeSubtree) {
    Node* layer = child(scene);
    // The node between layer and inner has no listener of its own, so clean-up has to pass through
    // it to reach the grandchild.
    Node* inner = child(child(layer));
    listen("e", layer, "layer");
    listen("e", inner, "inner");
    dispatcher->addCustomEventListener("e", [&](EventCustom*) { log.push_back("global"); });
    layer->removeFromParent();
    // Counted before the dispatch: the two listeners must be unregistered, not merely silent
    // because their nodes stopped running.
    EXPECT_EQ(dispatcher->listenerCount(), 1u);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (std::vector<std::string>{"global"}));
}

TEST_F(EventsTest, RemovalByNodeLeavesEveryOtherListenerInItsOrder) {
    // Listeners are kept indexed by node; removing some, in any order and
    // also during a delivery, must leave the rest registered, heard in their
    // order, and each heard once.
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(child(scene, i));
        listen("e", nodes.back(), std::to_string(i));
    }
    auto* fixed = dispatcher->addCustomEventListener("e", [this](EventCustom*) { log.push_back("f"); });
    dispatcher->removeEventListenersForTarget(nodes[1]);
    dispatcher->removeEventListenersForTarget(nodes[4]);
    // Six node listeners and one fixed make seven; taking out nodes 1 and 4 leaves five.
    EXPECT_EQ(dispatcher->listenerCount(), 5u);
    // During a delivery: node 5 removes node 0's listener and adds it back.
    EventListenerCustom* again = nullptr;
    // The guard on "again" makes the swap happen in the first delivery and not in the second. Node
    // 5 is topmost, so node 0's old listener is removed before its turn, and the replacement,
    // added mid-delivery, has to wait for the next event.
    auto* remover = EventListenerCustom::create("e", [&](EventCustom*) {
        if (again) return;
        again = EventListenerCustom::create("e", [this](EventCustom*) { log.push_back("0 again"); });
        dispatcher->removeEventListenersForTarget(nodes[0]);
        dispatcher->addEventListenerWithSceneGraphPriority(again, nodes[0]);
    });
    dispatcher->addEventListenerWithSceneGraphPriority(remover, nodes[5]);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (std::vector<std::string>{"5", "3", "2", "f"})) << "topmost node first; 0 left mid-delivery";
    log.clear();
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(log, (std::vector<std::string>{"5", "3", "2", "0 again", "f"}));
    EXPECT_TRUE(dispatcher->hasListener(again));
    EXPECT_TRUE(dispatcher->hasListener(fixed));
    // Nodes 5, 3, 2 and 0 have one marking listener each; the remover and the fixed one bring the
    // count to six.
    EXPECT_EQ(dispatcher->listenerCount(), 6u);
    scene->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(dispatcher->listenerCount(), 1u) << "only the fixed-priority one";
}

TEST_F(EventsTest, LayerKeyboardHooksFollowTheSwitchAndTheScene) {
    KeyLayer* layer = KeyLayer::create();
    // The layer is taken out of the scene halfway through and its log is read at the end, so the
    // test needs a reference of its own.
    layer->retain();
    // Switched on before the layer has a scene: the setting must hold until it enters, while the
    // key sent in between goes unheard.
    layer->setKeyboardEnabled(true);
    EventKeyboard down(KeyCode::KEY_LEFT_ARROW, true), up(KeyCode::KEY_LEFT_ARROW, false);
    dispatcher->dispatchEvent(&down);  // not in the scene yet
    scene->addChild(layer);
    dispatcher->dispatchEvent(&down);
    dispatcher->dispatchEvent(&up);
    layer->setKeyboardEnabled(false);
    dispatcher->dispatchEvent(&down);
    EXPECT_FALSE(layer->isKeyboardEnabled());
    // Removed with clean-up, re-added, switched on again: hears keys again.
    layer->removeFromParent();
    scene->addChild(layer);
    layer->setKeyboardEnabled(true);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    dispatcher->dispatchEvent(&up);
    // Of five key events three are heard. The first comes before "enter" and the fourth while the
    // switch is off; 159 is the number of the left arrow key as the hooks print it.
    EXPECT_EQ(layer->log, (std::vector<std::string>{"enter", "down 159", "up 159", "exit", "enter", "up 159"}));
    layer->release();
}

TEST_F(EventsTest, TouchGoesToClaimersOnlyAndSwallowingStopsTheRest) {
    // The claim is what onTouchBegan returns, and it decides whether the listener gets the later
    // phases. Swallowing is set apart from it, so the two can be combined freely.
    auto make = [&](Node* node, const std::string& mark, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, mark, claim](Touch*, Event*) {
            log.push_back(mark + " began");
            return claim;
        };
        l->onTouchMoved = [this, mark](Touch*, Event*) { log.push_back(mark + " moved"); };
        l->onTouchEnded = [this, mark](Touch*, Event*) { log.push_back(mark + " ended"); };
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
    };
    make(child(scene, 1), "bottom", true, false);
    make(child(scene, 2), "middle", true, true);
    make(child(scene, 3), "top", false, false);
    Touch t({10, 10});
    touch(EventTouch::Phase::Began, t);
    touch(EventTouch::Phase::Moved, t);
    touch(EventTouch::Phase::Ended, t);
    // "top" is offered the touch first but declines, so it hears no move or end. "middle" claims
    // and swallows it, so "bottom" is not even asked, although it would have claimed.
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "middle began", "middle moved", "middle ended"}));
    log.clear();
    touch(EventTouch::Phase::Ended, t);  // an end without a begin reaches nobody
    EXPECT_TRUE(log.empty());
}

// The claimer is topmost and claims without swallowing, so the touch still reaches the remover
// below it. The list of claimers then holds a listener that is gone, and the end must pass it over
// and still reach the remover.
TEST_F(EventsTest, ClaimerRemovedBeforeTheTouchEndsIsNotCalled) {
    EventListenerTouchOneByOne* claimer = EventListenerTouchOneByOne::create();
    claimer->onTouchBegan = [](Touch*, Event*) { return true; };
    claimer->onTouchEnded = [this](Touch*, Event*) { log.push_back("claimer ended"); };
    dispatcher->addEventListenerWithSceneGraphPriority(claimer, child(scene, 2));
    // A listener further down removes the one that already claimed the touch.
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        dispatcher->removeEventListener(claimer);
        return true;
    };
    remover->onTouchEnded = [this](Touch*, Event*) { log.push_back("remover ended"); };
    dispatcher->addEventListenerWithSceneGraphPriority(remover, child(scene, 1));
    Touch t({10, 10});
    touch(EventTouch::Phase::Began, t);
    director->tick(1 / 60.f);  // drains the pool: the removed claimer is freed
    touch(EventTouch::Phase::Ended, t);
    EXPECT_EQ(log, (std::vector<std::string>{"remover ended"}));
}

TEST_F(EventsTest, TouchesOnNodesOutsideTheSceneAreNotOffered) {
    Node* loose = Node::create();
    loose->retain();
    auto* l = EventListenerTouchOneByOne::create();
    // It would claim any touch offered, so an empty log shows that it was not asked.
    l->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("began");
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, loose);
    Touch t({1, 1});
    touch(EventTouch::Phase::Began, t);
    EXPECT_TRUE(log.empty());
    loose->release();
}

// The one finger every input source follows (mouse, the box's touch entry,
// script taps): a second press while one is down, and a move or lift with
// none, send nothing; the end carries where the finger was lifted.
TEST_F(EventsTest, TheTouchTrackerFollowsOneFingerAtATime) {
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch* t, Event*) {
        log.push_back("began " + std::to_string(int(t->getLocation().x)));
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) { log.push_back("moved " + std::to_string(int(t->getLocation().x))); };
    l->onTouchEnded = [this](Touch* t, Event*) {
        // Prints both the lift point and the start point, so an end that reused the last move (30)
        // or lost the press (10) would show.
        log.push_back("ended " + std::to_string(int(t->getLocation().x)) + " from " +
                      std::to_string(int(t->getStartLocation().x)));
    };
    l->onTouchCancelled = [this](Touch*, Event*) { log.push_back("cancelled"); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, child(scene, 1));
    TouchTracker touches;
    EXPECT_FALSE(touches.move({5, 10}));
    EXPECT_FALSE(touches.lift({5, 10}));
    EXPECT_TRUE(touches.press({10, 10}));
    // The refused press must leave the first finger alone: no second "began", and the start point
    // stays 10 rather than 20.
    EXPECT_FALSE(touches.press({20, 10})) << "a second finger";
    EXPECT_TRUE(touches.move({30, 10}));
    EXPECT_TRUE(touches.lift({40, 10}));
    EXPECT_FALSE(touches.isDown());
    EXPECT_TRUE(touches.press({10, 10}));
    EXPECT_TRUE(touches.cancel({10, 10}));
    // The cancel has freed the finger, so the tap's press is accepted; a tap begins and ends at
    // the same point.
    touches.tap({50, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"began 10", "moved 30", "ended 40 from 10", "began 10", "cancelled",
                                             "began 50", "ended 50 from 50"}));
}

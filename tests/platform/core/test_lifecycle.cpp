/*
 * Pins down when the engine calls a component and when objects really go. Most tests build a
 * World, step it by chosen amounts and compare the journal that Recorder fills; others use small
 * local components that count calls. Destruction is checked through weak handles, the object count
 * and calls that must stop, and the last test covers searches through the hierarchy. The journal
 * is shared by all tests, so each clears it before it counts on its content.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace tarvex;
using tarvex::test::journal;
using tarvex::test::Recorder;

TARVEX_COMPONENT(Recorder);

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Returns the entries since the last call and empties the journal, so each check covers just the
// steps before it.
std::vector<std::string> take() {
    // Plain auto makes a copy; a reference would be emptied by the next line.
    auto j = journal();
    journal().clear();
    return j;
}

/// Spawns a child recorder during its first update.
class Spawner : public Component {
public:
    void update() override {
        if (spawned) return;
        // Without this flag every frame would add another child.
        spawned = true;
        GameObject* g = world().createObject("spawned");
        auto* r = g->addComponent<Recorder>();
        r->label = "s";
    }
    bool spawned = false;
};

}  // namespace

TEST(Lifecycle, OrderOfCallsAcrossFrames) {
    World w;
    journal().clear();
    GameObject* g = w.createObject("a");
    g->addComponent<Recorder>();  // awake and onEnable at once
    EXPECT_EQ(take(), (std::vector<std::string>{"r:awake", "r:enable"}));
    w.step(0.02f);  // exactly one physics step in this frame
    EXPECT_EQ(take(), (std::vector<std::string>{"r:start", "r:fixed", "r:update", "r:late"}));
    // Switching off and on gives onDisable and onEnable, but no second awake or start. The destroy
    // call itself adds nothing to the journal; its hooks come in the next step.
    g->setActive(false);
    w.step(kDt);
    g->setActive(true);
    w.destroy(g);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:disable", "r:enable"}));
    w.step(kDt);  // still updates in the frame of its destruction, then goes
    auto j = take();
    // Only the end of the list is checked: onDisable comes before onDestroy, and both come last.
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[j.size() - 2], "r:disable");
    EXPECT_EQ(j.back(), "r:destroy");
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(Lifecycle, SpawnedComponentGetsStartBeforePhysicsAndUpdate) {
    World w;
    w.createObject("spawner")->addComponent<Spawner>();
    journal().clear();
    // 0.005 s is too short for a physics step. The child is made during update, so in this frame
    // it gets start and lateUpdate but no update; the next step brings the clock to 0.025 s and
    // with it one fixedUpdate.
    w.step(0.005f);
    // awake and onEnable run inside addComponent, before the spawner sets the label
    EXPECT_EQ(take(), (std::vector<std::string>{"r:awake", "r:enable", "s:start", "s:late"}));
    w.step(0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"s:fixed", "s:update", "s:late"}));
}

TEST(Lifecycle, InactiveObjectIsNotAwokenUntilActivated) {
    World w;
    journal().clear();
    GameObject* parent = w.createObject("p");
    parent->setActive(false);
    // The child is active itself, but its parent is not, and that alone holds back awake.
    GameObject* child = w.createObject("c", &parent->transform());
    child->addComponent<Recorder>();
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    w.step(kDt);
    EXPECT_TRUE(take().empty());
    // Activating the parent reaches the child's components at once, without waiting for a step.
    parent->setActive(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:awake", "r:enable"}));
}

TEST(Lifecycle, DisabledComponentGetsNoFrameCalls) {
    World w;
    auto* r = w.createObject("a")->addComponent<Recorder>();
    // This step uses up start, so enabling again later must not call it a second time.
    w.step(kDt);
    journal().clear();
    r->setEnabled(false);
    w.step(0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:disable"}));
    r->setEnabled(true);
    // Time left over from earlier frames adds up: 1/60 + 0.02 + 0.02 s is about 0.057 s, which
    // makes two physics steps, one while disabled and one here.
    w.step(0.02f);
    EXPECT_EQ(take(), (std::vector<std::string>{"r:enable", "r:fixed", "r:update", "r:late"}));
}

TEST(Destruction, DeferredToEndOfFrameAndWeakHandlesGoNull) {
    World w;
    GameObject* g = w.createObject("target");
    GameObject* child = w.createObject("child", &g->transform());
    auto* r = child->addComponent<Recorder>();
    Ref<GameObject> ref(g);
    Ref<Recorder> rref(r);
    Ref<Transform> tref(&child->transform());
    // Only the parent is destroyed; the handles to the child, its component and its transform must
    // go null with it.
    w.destroy(g);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    w.step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(rref);
    EXPECT_FALSE(tref);
    EXPECT_EQ(rref.get(), nullptr);
    EXPECT_EQ(w.objectCount(), 0u);
    // a new object in the same slot does not revive an old handle
    GameObject* h = w.createObject("new");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<GameObject>(h).get(), h);
}

TEST(Destruction, DelayedDestroyFollowsGameTime) {
    World w;
    GameObject* g = w.createObject("casing");
    Ref<GameObject> ref(g);
    // Half a second is 30 frames at 1/60 s: 29 are not enough, the paused ones do not count, and
    // two more go past it.
    w.destroy(g, 0.5f);
    w.runFrames(29, kDt);
    EXPECT_TRUE(ref);
    w.time().setTimeScale(0);
    w.runFrames(100, kDt);
    EXPECT_TRUE(ref);  // frozen while paused
    w.time().setTimeScale(1);
    w.runFrames(2, kDt);
    EXPECT_FALSE(ref);
}

TEST(Destruction, DestroyingDuringIterationIsSafe) {
    // each recorder destroys the next object in its update
    struct Killer : Component {
        Ref<GameObject> victim;
        int updates = 0;
        void update() override {
            ++updates;
            // The victim stays valid until the end of the frame, so an object already marked still
            // runs its update and marks the next. That is how one step takes down the whole chain
            // of nine.
            if (victim) world().destroy(victim.get());
        }
    };
    World w;
    std::vector<Killer*> ks;
    GameObject* prev = nullptr;
    for (int i = 0; i < 10; ++i) {
        auto* k = w.createObject("k" + std::to_string(i))->addComponent<Killer>();
        if (prev) prev->getComponent<Killer>()->victim = &k->gameObject();
        prev = &k->gameObject();
        ks.push_back(k);
    }
    w.step(kDt);
    EXPECT_EQ(w.objectCount(), 1u);  // only the first survives: every other one was destroyed
    w.step(kDt);
    // Only the first pointer may be used here, as the other nine point to destroyed components.
    EXPECT_EQ(ks[0]->updates, 2);
}

TEST(Destruction, ComponentAloneIsRemoved) {
    World w;
    GameObject* g = w.createObject("a");
    auto* r = g->addComponent<Recorder>();
    Ref<Recorder> ref(r);
    journal().clear();
    // Destroying a component leaves its object and the object's other components in place.
    w.destroy(r);
    w.step(kDt);
    EXPECT_FALSE(ref);
    EXPECT_EQ(g->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(take().back(), "r:destroy");
}

TEST(Destruction, SubtreeAndLoneComponentsLeaveEveryList) {
    // a parent goes with its child and grandchild, in the same frame as a lone component of a
    // survivor: none of them is called again, the survivors go on
    struct Ticker : Component {
        int* calls = nullptr;
        void update() override { ++*calls; }
        void fixedUpdate() override { ++*calls; }
        void lateUpdate() override { ++*calls; }
    };
    World w;
    int gone = 0, kept = 0;
    GameObject* root = w.createObject("root");
    GameObject* child = w.createObject("child", &root->transform());
    GameObject* leaf = w.createObject("leaf", &child->transform());
    GameObject* other = w.createObject("other");
    for (GameObject* g : {root, child, leaf}) g->addComponent<Ticker>()->calls = &gone;
    auto* lone = other->addComponent<Ticker>();
    lone->calls = &gone;
    // A second Ticker on the same object, so that removing the lone one must pick out the right
    // component.
    other->addComponent<Ticker>()->calls = &kept;
    w.runFrames(2, 0.02f);
    ASSERT_GT(gone, 0);
    w.destroy(root);
    w.destroy(lone);
    w.step(0.02f);
    // The doomed components may still be called in the frame of their destruction, so counting
    // starts afresh after it.
    gone = kept = 0;
    w.runFrames(3, 0.02f);
    EXPECT_EQ(gone, 0);
    EXPECT_GE(kept, 6);  // at least update and late update in each of three frames
    EXPECT_EQ(w.objectCount(), 1u);
    EXPECT_EQ(other->getComponents<Ticker>().size(), 1u);
}

TEST(Hierarchy, FindsComponentsAndScenes) {
    World w;
    GameObject* root = w.createObject("root");
    GameObject* mid = w.createObject("mid", &root->transform());
    GameObject* leaf = w.createObject("leaf", &mid->transform());
    auto* r = leaf->addComponent<Recorder>();
    EXPECT_EQ(root->getComponentInChildren<Recorder>(), r);
    // The search upwards begins at the object itself, so it finds the leaf's own transform.
    EXPECT_EQ(leaf->getComponentInParent<Transform>(), &leaf->transform());
    mid->setActive(false);
    // The leaf is switched off through its parent, so searches skip it unless they are told to
    // include inactive objects.
    EXPECT_EQ(root->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(w.findObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(w.findObjectOfType<Recorder>(true), r);
    // A lookup by path finds the leaf even though mid is inactive.
    EXPECT_EQ(root->transform().find("mid/leaf"), &leaf->transform());
    w.dontDestroyOnLoad(leaf);
    EXPECT_EQ(leaf->scene(), GameObject::kPersistentScene);
}

/*
 * Owns the game objects and systems and drives them frame by frame. step advances the clocks, then
 * runs input, physics steps, updates, scheduled calls, routines, late updates, rendering and, near
 * the end, deferred destruction. Hooks may create, destroy or schedule things while a list is
 * being walked, so loops fix their length beforehand, work on a copy, or mark entries and compact
 * the list later. Destroying an object only flags and queues it; collectDestroyed frees it
 * afterwards. The component flags awoken_, enabledCalled_, started_ and startPending_ are shared
 * by the activation paths and keep awake, onEnable and start in that order.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_builder.h"
#include "platform/files/files.h"

namespace tarvex {

World* World::current_ = nullptr;

// One running coroutine and what it waits for. Entries refer to each other by id, not by index or
// pointer, because routines_ grows and is compacted while routines are alive; 0 means no parent or
// child. The entry owns its handle: the coroutine is destroyed when a stopped or finished entry is
// swept out.
struct World::RoutineEntry {
    std::uint32_t id = 0;
    Component* owner = nullptr;
    Routine::Handle handle{};
    std::string method;
    RoutineWait::Kind kind = RoutineWait::Kind::None;
    std::int64_t deadline = 0;
    long long frame = 0;
    long long fixedStep = 0;
    std::function<bool()> until;
    std::uint32_t parent = 0, child = 0;
    bool stopped = false, running = false, done = false;
};

// One scheduled call. A rate of -1 means it runs once, otherwise rate is the repeat interval in
// ticks. frame is the frame in which it was scheduled and keeps it from running in that same
// frame.
struct World::InvokeEntry {
    Component* owner = nullptr;
    const MethodInfo* info = nullptr;  ///< the method, with its name (the registry keeps it)
    std::int64_t due = 0;
    std::int64_t rate = -1;
    long long frame = 0;
    bool cancelled = false;
};

namespace {
long long g_fixedStepCount = 0;  // reset per world in the constructor
}

World::World(WorldOptions options) : options_(std::move(options)), settings_(options_.settingsFile) {
    current_ = this;
    g_fixedStepCount = 0;
    Random::seed(options_.seed);
    if (!options_.scenes.empty())
        scenes_ = options_.scenes;
    else
        loadSceneList();
}

World::~World() {
    // Objects go first (their onDestroy may still use systems), then the systems.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    // Destroying the roots is enough, as destroyNow takes in their subtrees.
    for (GameObject* r : roots)
        if (!r->destroyed_) destroy(r);
    collectDestroyed();
    // Coroutines still waiting are destroyed while the components that own them exist.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    objects_.clear();
    systems_.clear();
    // Another world may have become the current one in the meantime; its pointer must survive.
    if (current_ == this) current_ = nullptr;
    Log::setFrame(-1);
}

void World::loadSceneList() {
    auto text = files::readText(Assets::resolve("scenes/scenes.json"));
    // No scene list is not an error: scenes_ just stays empty. A list that is there but does not
    // parse is logged.
    if (!text) return;
    auto list = SceneBuilder::parseSceneList(*text);
    if (!list) {
        Log::error(list.error());
        return;
    }
    scenes_ = list.value();
}

// ---- objects -------------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, Transform* parent) {
    auto g = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = g.get();
    raw->world_ = this;
    raw->name = std::move(name);
    raw->scene_ = sceneSerial_;
    auto t = std::make_unique<Transform>();
    ClassRegistry::infoFor<Transform>().bind(*t);
    raw->transform_ = t.get();
    // The transform skips attachComponent, so its life-cycle flags are set by hand. Without them
    // enableHierarchy would later run awake on it and queue it for start.
    t->awoken_ = true;
    t->started_ = true;
    t->refreshRunnable();
    raw->attach(std::move(t));
    objects_.push_back(std::move(g));
    if (parent) {
        // The link is made directly rather than with setParent, which would also convert the
        // placement and run the activation pass. The new object takes over the parent's activity,
        // so components attached under an inactive parent wait for activation before they awake.
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    return raw;
}

Component* World::attachComponent(GameObject& g, std::unique_ptr<Component> c, const ClassInfoBase& info) {
    Component* raw = c.get();
    info.bind(*raw);
    g.attach(std::move(c));
    // A component joins just the lists of the hooks it has, so the frame loops do not visit
    // components with nothing to run.
    if (raw->hooks_ & kHookUpdate) updateList_.push_back(raw);
    if (raw->hooks_ & kHookFixedUpdate) fixedList_.push_back(raw);
    if (raw->hooks_ & kHookLateUpdate) lateList_.push_back(raw);
    if (g.activeInHierarchy_ && !SceneBuilder::isStaging(g)) {
        raw->awoken_ = true;
        raw->awake();
        // awake is free to disable or destroy the component or deactivate its object, so the
        // conditions are read again before onEnable.
        if (raw->enabled_ && !raw->destroyed_ && g.activeInHierarchy_) {
            raw->enabledCalled_ = true;
            raw->refreshRunnable();
            raw->onEnable();
            // start is put off to the next flushStarts; startPending_ keeps the component from
            // being queued twice if it is disabled and enabled before then.
            if (!raw->started_ && !raw->startPending_) {
                raw->startPending_ = true;
                pendingStart_.emplace_back(raw);
            }
        }
    }
    return raw;
}

GameObject* World::instantiate(const Template& t, Transform* parent) { return instantiate(t, Vec3{}, Quat{}, parent); }

GameObject* World::instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    if (!t.valid()) {
        Log::error("cannot instantiate an empty template");
        return nullptr;
    }
    SceneBuilder builder(*this, t.path());
    GameObject* root = builder.buildTemplate(t, parent);
    if (!root) {
        Log::error(builder.error());
        return nullptr;
    }
    // a template root's own placement is relative to where it is created
    Vec3 lp = root->transform().localPosition;
    Quat lr = root->transform().localRotation;
    // The given position and rotation act as a frame around the template's own placement: a root
    // saved at (0, 1, 0) and created at (5, 0, 0) without rotation lands at (5, 1, 0). The result
    // is a world placement even when a parent is given. It is set before commit.
    root->transform().setPositionAndRotation(position + rotation * lp, (rotation * lr).normalized());
    builder.commit();
    return root;
}

void World::destroy(GameObject* o, float delay) {
    if (!o || o->destroyed_) return;
    if (delay > 0) {
        // Delays run on game time, so a time scale of 0 holds them. destroyed_ stays false until
        // the delay ends, and the object is held by a Ref that is checked for null then, as it may
        // have gone earlier.
        delayed_.push_back({Ref<GameObject>(o), {}, time_.ticks_ + Time::toTicks(delay)});
        return;
    }
    // The flag takes effect at once and makes a second call a no-op; the object itself stays in
    // memory until collectDestroyed, so pointers used later in the same frame still work.
    o->destroyed_ = true;
    destroyQueue_.push_back(o);
}

void World::destroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    if (c == &c->gameObject().transform()) {
        Log::error("a transform cannot be destroyed on its own; destroy the object");
        return;
    }
    if (delay > 0) {
        delayed_.push_back({{}, Ref<Component>(c), time_.ticks_ + Time::toTicks(delay)});
        return;
    }
    c->destroyed_ = true;
    c->refreshRunnable();
    componentDestroyQueue_.push_back(c);
}

void World::dontDestroyOnLoad(GameObject* o) {
    if (!o) return;
    // The scene mark goes on the root, whichever object of the tree was passed in.
    o->transform().root()->gameObject().scene_ = GameObject::kPersistentScene;
}

GameObject* World::find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->destroyed_ || !o->activeInHierarchy_ || SceneBuilder::isStaging(*o)) continue;
        if (slash == std::string_view::npos) {
            // A plain name matches at any depth; a path must start at a root object. If a root of
            // that name lacks the rest of the path, the search goes on to the next root with the
            // same name.
            if (o->name == name) return o.get();
        } else if (!o->transform().parent() && o->name == head) {
            Transform* t = o->transform().find(name.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag && !SceneBuilder::isStaging(*o))
            out.push_back(o.get());
    return out;
}

// ---- activation ----------------------------------------------------------------------------------

void World::setComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    GameObject& g = c.gameObject();
    // On an inactive or staging object the new flag is just stored; enableHierarchy acts on it
    // when the object becomes active.
    if (!g.activeInHierarchy_ || SceneBuilder::isStaging(g) || c.destroyed_) return;
    if (enabled) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
        // awake may have disabled the component again, so enabled_ is tested once more.
        if (!c.enabledCalled_ && c.enabled_) {
            c.enabledCalled_ = true;
            c.refreshRunnable();
            c.onEnable();
            if (!c.started_ && !c.startPending_) {
                c.startPending_ = true;
                pendingStart_.emplace_back(&c);
            }
        }
    } else if (c.enabledCalled_) {
        // onDisable runs only after a matching onEnable.
        c.enabledCalled_ = false;
        c.refreshRunnable();
        c.onDisable();
    }
}

void World::updateActiveInHierarchy(GameObject& g, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && g.activeSelf_;
    if (now != g.activeInHierarchy_) {
        g.activeInHierarchy_ = now;
        // Just the objects whose state flipped are collected. A child switched off by its own flag
        // stays inactive when its parent comes on, and so gets no hook.
        changed.push_back(&g);
    }
    for (Transform* ch : g.transform_->children_) updateActiveInHierarchy(ch->gameObject(), now, changed);
}

void World::setObjectActive(GameObject& g, bool active) {
    g.activeSelf_ = active;
    Transform* p = g.transform_->parent_;
    bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    // The flags of the whole subtree are settled before the first hook runs, so hooks see a
    // consistent tree. Working from the collected list also lets hooks rearrange children without
    // disturbing the walk.
    updateActiveInHierarchy(g, parentActive, changed);
    if (SceneBuilder::isStaging(g)) return;
    bool anyDeactivated = false;
    for (GameObject* o : changed) {
        // The state is read afresh, since an earlier hook in this loop may have switched the
        // object back.
        if (o->activeInHierarchy_)
            enableHierarchy(*o);
        else {
            disableHierarchy(*o);
            anyDeactivated = true;
        }
    }
    if (anyDeactivated) afterDeactivation();
}

void World::enableHierarchy(GameObject& g) {
    // A copy, because awake and onEnable may add components to the object while the loop runs.
    std::vector<Component*> comps = g.componentList_;
    for (Component* c : comps) {
        if (c->destroyed_ || !g.activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        if (c->enabled_ && !c->enabledCalled_ && g.activeInHierarchy_) {
            c->enabledCalled_ = true;
            c->refreshRunnable();
            c->onEnable();
            if (!c->started_ && !c->startPending_) {
                c->startPending_ = true;
                pendingStart_.emplace_back(c);
            }
        }
    }
}

void World::disableHierarchy(GameObject& g) {
    std::vector<Component*> comps = g.componentList_;
    for (Component* c : comps) {
        // enabled_ is left alone: it records the component's own setting, so reactivating the
        // object enables again what was enabled before.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->refreshRunnable();
            c->onDisable();
        }
    }
}

// Entries are marked, not removed, since this can be reached from inside a running routine; the
// sweeps in runRoutines and collectDestroyed free them.
void World::afterDeactivation() {
    // routines of components whose object is no longer active stop
    for (auto& r : routines_)
        if (!r.stopped && !r.done && r.owner && !r.owner->gameObject().activeInHierarchy_) r.stopped = true;
}

void World::awakeAndEnable(GameObject& root) {
    if (!root.activeInHierarchy_) return;
    enableHierarchy(root);
    // Parents come before their children, and the child list is copied because hooks may reparent.
    std::vector<Transform*> kids = root.transform_->children_;
    for (Transform* ch : kids) awakeAndEnable(ch->gameObject());
}

// ---- frame loop ----------------------------------------------------------------------------------

void World::setInputScript(InputScript script) { inputScript_ = std::make_unique<InputScript>(std::move(script)); }

void World::runFrames(int frames, float dt) {
    for (int i = 0; i < frames && !quitRequested_; ++i) step(dt);
}

void World::runSeconds(float seconds, float dt) {
    // The length is measured in unscaled time, so a paused or slowed game still reaches the end: 1
    // second in steps of 0.25 takes 4 frames unless a recording sets other steps.
    std::int64_t end = time_.unscaledTicks_ + Time::toTicks(seconds);
    while (time_.unscaledTicks_ < end && !quitRequested_) step(dt);
}

void World::step(float dt) {
    if (dt < 0) dt = 0;
    current_ = this;
    ++time_.frameCount_;
    Log::setFrame(time_.frameCount_);
    std::int64_t unscaled = Time::toTicks(dt);
    // a recorded play-through steps each frame as it was recorded
    if (inputScript_)
        if (std::int64_t recorded = inputScript_->frameTicks(time_.frameCount_); recorded >= 0) unscaled = recorded;
    if (inputRecorder_) inputRecorder_->frameStep(time_.frameCount_, unscaled);
    time_.unscaledDeltaTicks_ = unscaled;
    time_.unscaledTicks_ += unscaled;
    // The cap limits game time but not unscaled time: at the default maximum of a third of a
    // second, a stall of 1 second adds 12,096,000 ticks to the game clock and 36,288,000 to the
    // unscaled one.
    std::int64_t capped = std::min(unscaled, Time::toTicks(time_.maximumDeltaTime));
    // At normal speed the ticks are passed on as they are; going through double and back is left
    // to other time scales, so whole frames add up exactly.
    std::int64_t scaled = time_.timeScale_ == 1.0f ? capped : Time::toTicks(Time::toSeconds(capped) * time_.timeScale_);
    time_.deltaTicks_ = scaled;
    time_.ticks_ += scaled;

    // 1. input
    input_.beginFrame();
    if (inputFeeder_) inputFeeder_(input_);
    if (inputScript_) inputScript_->apply(input_, time_.frameCount_, time_.unscaledTime());
    if (inputRecorder_) inputRecorder_->capture(input_, time_.frameCount_);
    // The size is read again on each turn and the system fetched by index, so the list may grow
    // during a call.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->inputReady();
    // 2. physics steps
    physicsSteps();
    // 3. frame update
    flushStarts();
    // Starts are flushed just before, so a component's start comes ahead of its first update.
    runUpdate(updateList_, Hook::Update);
    // 4. routines and scheduled calls
    runInvokes();
    runRoutines(RoutineWait::Kind::Frame);
    runDelayedDestroys();
    // 5. late update
    flushStarts();
    // The second flush gives components attached during the update their start before this frame's
    // lateUpdate.
    runUpdate(lateList_, Hook::LateUpdate);
    // 6. render
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
    // 7. end of frame
    runRoutines(RoutineWait::Kind::EndOfFrame);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endOfFrame();
    // 8. deferred destruction and scene activation
    collectDestroyed();
    // Switching scenes comes last, after the frame's destroyed objects have been cleared away.
    applyPendingScene();
}

void World::physicsSteps() {
    const std::int64_t stepTicks = time_.fixedStepTicks_;
    int steps = 0;
    // Steps run while the fixed clock fits under the game clock. A step of 0.02 s is 725,760 ticks
    // and a frame at 60 per second is 604,800, so from zero the first frames run 0, 1 and 1 steps,
    // and six frames run 5.
    while (time_.fixedTicks_ + stepTicks <= time_.ticks_) {
        // When the limit is reached with at least one more step due, whole steps are skipped and
        // the remainder is kept: 2.5 steps behind becomes 0.5 behind, so the phase of the steps is
        // not lost.
        if (steps == time_.maxStepsPerFrame) {
            // too far behind: drop the lag rather than spiral
            time_.fixedTicks_ = time_.ticks_ - (time_.ticks_ - time_.fixedTicks_) % stepTicks;
            break;
        }
        time_.fixedTicks_ += stepTicks;
        // While this is set, time() and deltaTime() report the physics step instead of the frame.
        time_.inFixedStep_ = true;
        flushStarts();
        runUpdate(fixedList_, Hook::FixedUpdate);
        float dt = time_.fixedDeltaTime();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(dt);
        // Counted before the routines run, so a routine that began waiting in this step's
        // fixedUpdate resumes at the end of the same step, while one that waits again during
        // runRoutines gets the next step.
        ++g_fixedStepCount;
        runRoutines(RoutineWait::Kind::FixedStep);
        time_.inFixedStep_ = false;
        ++steps;
    }
}

void World::flushStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        // start may attach or enable further components, which land in the emptied list and are
        // handled by the next turn of the outer loop.
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the activity test: a component that is inactive now drops out of the
            // queue and must be able to queue again the next time it is enabled.
            c->startPending_ = false;
            if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->refreshRunnable();
            c->start();
        }
    }
}

namespace {
// New components appended during the loop wait for the next frame; the list is indexed afresh each
// time because it may grow while it is walked.
template <class Call>
inline void dispatch(std::vector<Component*>& list, Call call) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->runnable()) call(c);
    }
}
}  // namespace

void World::runUpdate(std::vector<Component*>& list, Hook hook) {
    switch (hook) {
        case Hook::Update:
            dispatch(list, [](Component* c) { c->update(); });
            break;
        case Hook::FixedUpdate:
            dispatch(list, [](Component* c) { c->fixedUpdate(); });
            break;
        case Hook::LateUpdate:
            dispatch(list, [](Component* c) { c->lateUpdate(); });
            break;
    }
}

// ---- routines ------------------------------------------------------------------------------------

RoutineId World::startRoutine(Component& owner, Routine r, std::string method) {
    if (!r) return {};
    if (!owner.gameObject().activeInHierarchy_ || owner.destroyed_) {
        Log::warn("routine of " + owner.typeName() + " on '" + owner.gameObject().name +
                  "' not started: the object is inactive");
        return {};
    }
    RoutineEntry e;
    e.id = nextRoutineId_++;
    e.owner = &owner;
    // The entry takes over the coroutine from the Routine object.
    e.handle = r.release();
    e.method = std::move(method);
    routines_.push_back(std::move(e));
    RoutineId id{routines_.back().id};
    // The routine runs up to its first wait right here, inside the caller. It may already be
    // finished when the id is returned; stopping such an id does no harm.
    resumeRoutine(routines_.size() - 1);
    return id;
}

void World::resumeRoutine(size_t index) {
    Routine::Handle h = routines_[index].handle;
    const std::uint32_t id = routines_[index].id;
    // running stops runRoutines from resuming or destroying a coroutine that is still on the call
    // stack. The depth count likewise puts off compaction in nested calls, so the entry can be
    // found again below.
    routines_[index].running = true;
    ++routineDepth_;
    h.resume();
    --routineDepth_;
    // the vector may have grown: find the entry again
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const RoutineEntry& r) { return r.id == id; });
    RoutineEntry& e = *it;
    e.running = false;
    // The routine was stopped during its own run. Its wait is not recorded and a later sweep
    // destroys it.
    if (e.stopped) return;
    if (h.done()) {
        e.done = true;
        if (e.parent) {
            std::uint32_t parent = e.parent;
            auto p = std::find_if(routines_.begin(), routines_.end(),
                                  [parent](const RoutineEntry& r) { return r.id == parent; });
            // A finished child resumes its waiting parent at once, in the same call, so awaiting a
            // routine costs no extra frame.
            if (p != routines_.end() && !p->stopped && !p->done && p->kind == RoutineWait::Kind::Child) {
                p->child = 0;
                resumeRoutine(static_cast<size_t>(p - routines_.begin()));
            }
        }
        return;
    }
    RoutineWait& w = h.promise().wait;
    e.kind = w.kind;
    // The frame and step of the wait are noted so that the routine is not resumed again in the
    // same pass.
    e.frame = time_.frameCount_;
    e.fixedStep = g_fixedStepCount;
    switch (w.kind) {
        case RoutineWait::Kind::Seconds:
            // Counted in game ticks: waiting 0.05 s is 1,814,400 ticks, exactly three frames at 60
            // per second, so the routine resumes on the third frame after this one. Realtime waits
            // use the unscaled clock and go on while the game is paused.
            e.deadline = time_.ticks() + Time::toTicks(w.seconds);
            break;
        case RoutineWait::Kind::Realtime:
            e.deadline = time_.unscaledTicks_ + Time::toTicks(w.seconds);
            break;
        case RoutineWait::Kind::Until:
            e.until = std::move(w.until);
            break;
        case RoutineWait::Kind::Child: {
            RoutineEntry c;
            c.id = nextRoutineId_++;
            c.owner = e.owner;
            c.handle = Routine::Handle::from_address(w.child.address());
            c.parent = e.id;
            // Both links must be set before push_back, which may move the entries and leave e
            // dangling. w stays valid because it lives in the coroutine's promise, not in the
            // vector.
            e.child = c.id;
            // The child's handle now belongs to its new entry; clearing it here leaves a single
            // owner to destroy it.
            w.child = {};
            routines_.push_back(std::move(c));
            resumeRoutine(routines_.size() - 1);
            return;
        }
        default:
            break;
    }
}

void World::runRoutines(RoutineWait::Kind phase) {
    // Routines started during this pass have already run to their first wait, so they are not
    // looked at until a later pass.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.stopped || e.done || e.running) continue;
        bool ready = false;
        switch (e.kind) {
            case RoutineWait::Kind::Frame:
            case RoutineWait::Kind::None:
                // A routine without a particular wait is treated like one that waits for the next
                // frame.
                ready = phase == RoutineWait::Kind::Frame && e.frame < time_.frameCount_;
                break;
            case RoutineWait::Kind::Seconds:
                ready = phase == RoutineWait::Kind::Frame && e.frame < time_.frameCount_ && time_.ticks_ >= e.deadline;
                break;
            case RoutineWait::Kind::Realtime:
                ready = phase == RoutineWait::Kind::Frame && e.frame < time_.frameCount_ &&
                        time_.unscaledTicks_ >= e.deadline;
                break;
            case RoutineWait::Kind::Until:
                // An empty condition counts as met. The frame test comes first, so the condition
                // is not called in the frame where the wait began.
                ready = phase == RoutineWait::Kind::Frame && e.frame < time_.frameCount_ && (!e.until || e.until());
                break;
            case RoutineWait::Kind::FixedStep:
                ready = phase == RoutineWait::Kind::FixedStep && g_fixedStepCount > e.fixedStep;
                break;
            case RoutineWait::Kind::EndOfFrame:
                // With no frame test, a routine that reaches this wait earlier in the frame
                // resumes at the end of that same frame.
                ready = phase == RoutineWait::Kind::EndOfFrame;
                break;
            case RoutineWait::Kind::Child:
                // A parent is never polled; resumeRoutine wakes it when the child is done.
                ready = false;
                break;
        }
        if (ready) resumeRoutine(i);
    }
    // Sweeping is left to the outermost call, because a nested one would shift entries that
    // callers up the stack still reach by index.
    if (routineDepth_ == 0) {
        for (auto& r : routines_)
            if ((r.stopped || r.done) && !r.running && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
        std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle && !r.running; });
    }
}

void World::stopRoutine(Component& owner, RoutineId id) {
    std::uint32_t target = id.value;
    while (target) {
        auto it =
            std::find_if(routines_.begin(), routines_.end(), [&](const RoutineEntry& r) { return r.id == target; });
        // Another component's routine is left alone, and so is an id that is already gone.
        if (it == routines_.end() || it->owner != &owner) return;
        it->stopped = true;
        // Whatever the routine is waiting for stops as well, down the whole chain of children. An
        // id of 0 ends the loop.
        target = it->child;
    }
}

void World::stopRoutines(Component& owner, std::string_view method) {
    for (auto& r : routines_)
        if (r.owner == &owner && r.method == method) {
            std::uint32_t id = r.id;
            stopRoutine(owner, RoutineId{id});
        }
}

void World::stopAllRoutines(Component& owner) {
    for (auto& r : routines_)
        if (r.owner == &owner) r.stopped = true;
}

// ---- scheduled calls -----------------------------------------------------------------------------

void World::invoke(Component& c, std::string_view method, float delay, float rate) {
    const MethodInfo* m = c.classInfo() ? c.classInfo()->findMethod(method) : nullptr;
    if (!m) {
        Log::error("cannot schedule '" + std::string(method) +
                   "': " + (c.typeName().empty() ? std::string("the class") : c.typeName()) + " has no such method");
        return;
    }
    InvokeEntry e;
    e.owner = &c;
    e.info = m;
    // A delay of zero or less is due at once, yet the call still waits for the next frame because
    // of the frame test in runInvokes.
    e.due = time_.ticks() + (delay > 0 ? Time::toTicks(delay) : 0);
    // At least one tick: a tiny interval that rounded to 0 would fail the rate > 0 test in
    // runInvokes and run once instead of repeating.
    e.rate = rate > 0 ? std::max<std::int64_t>(1, Time::toTicks(rate)) : -1;
    e.frame = time_.frameCount_;
    invokes_.push_back(std::move(e));
}

bool World::isInvoking(const Component& c, std::string_view method) const {
    // An empty method name matches any scheduled call of the component.
    for (const auto& e : invokes_)
        if (!e.cancelled && e.owner == &c && (method.empty() || e.info->name == method)) return true;
    return false;
}

void World::cancelInvoke(const Component& c, std::string_view method) {
    // Marked rather than erased, since a scheduled call may cancel others while runInvokes is
    // walking the list by index.
    for (auto& e : invokes_)
        if (e.owner == &c && (method.empty() || e.info->name == method)) e.cancelled = true;
}

void World::runInvokes() {
    // Calls scheduled during the pass land beyond n and wait for a later frame.
    const size_t n = invokes_.size();
    // the list is compacted only when an entry ended (a volley schedules a call per round)
    bool ended = false;
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) {
            ended = true;
            continue;
        }
        if (invokes_[i].frame >= time_.frameCount_ || time_.ticks_ < invokes_[i].due) continue;
        // what the call needs, taken before it runs: it may schedule more and move the list
        Component* owner = invokes_[i].owner;
        const MethodInfo* info = invokes_[i].info;
        if (invokes_[i].rate > 0) {
            // The next time is counted from the last due time, not from now, so late frames add no
            // drift. An entry runs at most once per frame: with an interval of 0.01 s at 60 frames
            // per second it is called each frame and falls further behind.
            invokes_[i].due += invokes_[i].rate;
        } else {
            // Ended before the call, so isInvoking is already false inside it, and the method may
            // schedule itself again as a new entry.
            invokes_[i].cancelled = true;
            ended = true;
        }
        // A destroyed owner can still be read here, because its memory is kept until
        // collectDestroyed, which also cancels its calls.
        if (owner->destroyed_) continue;
        if (info->call)
            info->call(owner, Value{});
        else if (info->routine)
            owner->startRoutine(info->routine(owner, Value{}));
    }
    if (ended) std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

void World::runDelayedDestroys() {
    for (size_t i = 0; i < delayed_.size();) {
        if (time_.ticks_ >= delayed_[i].dueTicks) {
            DelayedDestroy d = delayed_[i];
            // Taken out before destroying, and i stays put because the next entry moves into this
            // place.
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            if (GameObject* g = d.object.get()) destroy(g);
            if (Component* c = d.component.get()) destroy(c);
        } else {
            ++i;
        }
    }
}

// ---- destruction ---------------------------------------------------------------------------------

void World::destroyComponentNow(Component* c) {
    // onDisable comes before onDestroy, and a component that never awoke gets neither.
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->refreshRunnable();
        c->onDisable();
    }
    if (c->awoken_) c->onDestroy();
    stopAllRoutines(*c);
    cancelInvoke(*c, {});
}

void World::destroyNow(GameObject* o) {
    // every object of the subtree, parents before children
    std::vector<GameObject*> subtree{o};
    // The list grows as it is walked: children are added behind their parent until no object
    // brings in new ones.
    for (size_t i = 0; i < subtree.size(); ++i) {
        subtree[i]->destroyed_ = true;
        for (Transform* ch : subtree[i]->transform_->children_) subtree.push_back(&ch->gameObject());
    }
    // The whole subtree is disabled before the first onDestroy, so no component is torn down while
    // others in the subtree are still enabled.
    for (GameObject* g : subtree)
        if (g->activeInHierarchy_ && !SceneBuilder::isStaging(*g)) disableHierarchy(*g);
    for (GameObject* g : subtree) {
        for (Component* c : g->componentList_) {
            c->destroyed_ = true;
            c->refreshRunnable();
            if (c->awoken_ && c != g->transform_) c->onDestroy();
            stopAllRoutines(*c);
            // scheduled calls are cancelled in one pass by collectDestroyed, before the owners go
        }
        // Systems hear of the object after its components' onDestroy, while the object still
        // exists.
        for (auto& s : systems_) s->objectDestroyed(*g);
    }
}

namespace {

/// A set of addresses looked up without reading the objects they point at: open addressing in a
/// table of at least twice as many slots as entries.
class AddressSet {
public:
    explicit AddressSet(const std::vector<const void*>& items) {
        // The size is a power of two so that the mask can wrap an index. At no more than half full
        // there is always an empty slot to end a search: 20 entries need 40, which gives 64 slots
        // and a mask of 63.
        std::size_t size = 16;
        while (size < 2 * items.size()) size *= 2;
        mask_ = size - 1;
        slots_.assign(size, nullptr);
        for (const void* p : items) {
            std::size_t i = slot(p);
            while (slots_[i] && slots_[i] != p) i = (i + 1) & mask_;
            slots_[i] = p;
        }
    }
    bool contains(const void* p) const {
        for (std::size_t i = slot(p); slots_[i]; i = (i + 1) & mask_)
            if (slots_[i] == p) return true;
        return false;
    }

private:
    std::size_t slot(const void* p) const {
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        // The lowest address bits vary little between aligned allocations and are dropped; the
        // multiplication spreads nearby addresses and the shift uses higher bits of the product,
        // which mix more of the input.
        return static_cast<std::size_t>((a >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask_;
    }
    std::vector<const void*> slots_;
    std::size_t mask_ = 0;
};

}  // namespace

void World::collectDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    // hooks may destroy more: drain until nothing is left
    std::vector<GameObject*> deadObjects, goneObjects;
    std::vector<Component*> deadComponents;
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // The queue is emptied into a local list first, because the hooks called below may add to
        // it.
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            if (c->gameObject().destroyed_) continue;  // goes with its object
            destroyComponentNow(c);
            deadComponents.push_back(c);
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* g : objs) {
            // what destroyNow marks: the object and its subtree as it is now (hooks may move children)
            std::size_t first = goneObjects.size();
            goneObjects.push_back(g);
            for (std::size_t i = first; i < goneObjects.size(); ++i)
                for (Transform* ch : goneObjects[i]->transform_->children_) goneObjects.push_back(&ch->gameObject());
            // a child of an object also being destroyed goes with it
            destroyNow(g);
            deadObjects.push_back(g);
        }
    }
    // Everything that dies now, as a set of addresses (objects with their subtrees, and their
    // components): the lists below are cleaned by looking entries up here instead of reading each
    // live entry, which costs a cache miss per entry when many rounds fly and a few strike.
    std::vector<const void*> gone(deadComponents.begin(), deadComponents.end());
    for (GameObject* g : goneObjects) {
        gone.push_back(g);
        gone.insert(gone.end(), g->componentList_.begin(), g->componentList_.end());
    }
    const AddressSet goneSet(gone);
    auto isGone = [&goneSet](const void* p) { return goneSet.contains(p); };
    // the scheduled calls of destroyed objects' components, in one pass rather than one per component
    if (!deadObjects.empty())
        for (auto& e : invokes_)
            if (!e.cancelled && isGone(e.owner)) e.cancelled = true;
    // finish routines before the frames' owners go
    for (auto& r : routines_)
        if ((r.stopped || r.done) && !r.running && r.handle) {
            // Destroying a coroutine runs the destructors of its locals, which may still refer to
            // the component, so this comes before any object is freed.
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle && !r.running; });
    auto dead = [&isGone](Component* c) { return isGone(c); };
    // The update lists hold plain pointers and must be cleaned before the components are freed, or
    // the next frame would call into dead ones.
    std::erase_if(updateList_, dead);
    std::erase_if(fixedList_, dead);
    std::erase_if(lateList_, dead);
    for (Component* c : deadComponents) {
        GameObject& g = c->gameObject();
        // Its object was destroyed later in the same drain, so the component is freed along with
        // it.
        if (g.destroyed_) continue;
        // The plain pointer goes first; erasing from owned_ is what frees the component.
        std::erase(g.componentList_, c);
        std::erase_if(g.owned_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (GameObject* g : deadObjects) {
        Transform* p = g->transform_->parent_;
        // A surviving parent must forget the child; a parent that dies too needs no repair.
        if (p && !p->gameObject().destroyed_) std::erase(p->children_, g->transform_);
    }
    // The objects are freed last, since the steps above still read their transforms and flags.
    std::erase_if(objects_, [&isGone](const std::unique_ptr<GameObject>& o) { return isGone(o.get()); });
}

// ---- misc ----------------------------------------------------------------------------------------

void World::quit() {
    // A second call does nothing, so the quit hooks run once. The current frame is still finished;
    // runFrames and runSeconds stop before the next one.
    if (quitRequested_) return;
    quitRequested_ = true;
    for (auto& o : objects_)
        for (Component* c : o->componentList_)
            if (c->awoken_ && !c->destroyed_) c->onApplicationQuit();
}

void World::reportPlayerMessage(const std::string& text, const std::string& who) {
    // Listeners are called at once, in the order they were added, with the current frame number.
    for (auto& l : messageListeners_) l(time_.frameCount_, text, who);
}

void World::addPlayerMessageListener(std::function<void(long long, const std::string&, const std::string&)> f) {
    messageListeners_.push_back(std::move(f));
}

}  // namespace tarvex

#pragma once
// The world: owns every object, runs the frame loop, routines, scheduled calls, scenes.
//
// One frame (step): input → physics steps (fixed 0.02 s on scaled time, capped) → update →
// routines and scheduled calls → late update → render → end of frame → deferred destruction and
// scene activation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/input_recorder.h"
#include "platform/core/input_script.h"
#include "platform/core/result.h"
#include "platform/core/routine.h"
#include "platform/core/settings_store.h"
#include "platform/core/template.h"
#include "platform/core/time.h"

namespace tarvex {

struct SceneData;  // a parsed scene file, private to the scene loader

/// An engine service attached to the world (physics, audio, rendering). The world calls it at
/// fixed points of the frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// Once the frame's input is in, before the physics steps and the components' updates.
    virtual void inputReady() {}
    /// After the components' fixedUpdate in each physics step (physics steps and reports contacts).
    virtual void fixedStep(float /*dt*/) {}
    /// After late update (rendering, audio listener).
    virtual void render() {}
    /// At the end of the frame, before deferred destruction.
    virtual void endOfFrame() {}
    /// Just before an object is really destroyed.
    virtual void objectDestroyed(GameObject&) {}
};

/// A scene load running in the background: the file is read and parsed off the main thread, the
/// scene is activated at the end of a frame once `allowSceneActivation` is set.
class SceneLoadOperation {
public:
    /// 0..0.9 while reading, 0.9 while waiting for activation, 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// Empty on success.
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;
    int buildIndex() const { return buildIndex_; }

private:
    friend class World;
    struct Pending;
    std::shared_ptr<Pending> pending_;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
    int buildIndex_ = -1;
};

struct WorldOptions {
    bool headless = true;
    std::uint64_t seed = 1;
    /// The settings file; empty keeps the settings in memory only.
    std::string settingsFile;
    /// The scene list (build order), relative to assets/; empty reads assets/scenes/scenes.json.
    std::vector<std::string> scenes;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world (the newest one), for static entry points; null when none.
    static World* current() { return current_; }

    // ---- objects
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    /// Creates the template's object tree at a world position and rotation, optionally under a
    /// parent; awake and onEnable run before it returns. Null (logged) for an invalid template.
    GameObject* instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject* instantiate(const Template& t, Transform* parent = nullptr);
    /// Destroys at the end of this frame (or after `delay` seconds of game time).
    void destroy(GameObject* o, float delay = 0);
    void destroy(Component* c, float delay = 0);
    /// Keeps the object's root across scene loads.
    void dontDestroyOnLoad(GameObject* o);
    /// First active object with this name (a path "a/b" searches below a root).
    GameObject* find(std::string_view name) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // ---- frame loop
    /// Runs one frame of `dt` seconds of unscaled time.
    void step(float dt);
    void runFrames(int frames, float dt);
    void runSeconds(float seconds, float dt);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    /// Feeds this script's events into the input at each frame.
    void setInputScript(InputScript script);
    /// The input script is a recording that steps its frames itself.
    bool inputScriptHasFrameSteps() const { return inputScript_ && inputScript_->hasFrameSteps(); }
    /// Records every frame's step and input from now on (null stops); the recorder must outlive
    /// its use.
    void setInputRecorder(InputRecorder* recorder) { inputRecorder_ = recorder; }
    /// Called at the start of each frame, after the input's edges are cleared (the window backend
    /// delivers its events here).
    void setInputFeeder(std::function<void(Input&)> feeder) { inputFeeder_ = std::move(feeder); }
    SettingsStore& settings() { return settings_; }
    bool headless() const { return options_.headless; }
    /// Calls onApplicationQuit on every component and asks the window loop to stop.
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // ---- scenes
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    const std::string& scenePath(int buildIndex) const;
    int activeScene() const { return activeSceneIndex_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    /// Counts the scenes built so far: it changes with every scene load.
    int sceneSerial() const { return sceneSerial_; }
    /// Loads a scene file now (replacing the scene's objects, keeping the persistent ones).
    Status loadSceneNow(const std::string& path);
    Status loadSceneNow(int buildIndex);
    /// Loads a scene at the end of this frame.
    Status loadScene(int buildIndex);
    /// Starts a background load of a scene by build index.
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);
    /// Blocks until the running background load has read and parsed its file (tests: a load then
    /// goes on at the next frame without waiting on the wall clock).
    void waitForSceneRead();
    /// Builds a scene file's objects into the running scene without replacing it.
    Status addSceneObjects(const std::string& path);

    // ---- systems
    template <class T>
    T& system();
    template <class T>
    T* findSystem() const;

    // ---- player-visible messages (the headless runner prints them)
    void reportPlayerMessage(const std::string& text, const std::string& who = {});
    void addPlayerMessageListener(std::function<void(long long frame, const std::string& text, const std::string& who)> f);

    // ---- used by components
    RoutineId startRoutine(Component& owner, Routine r, std::string method = {});
    void stopRoutine(Component& owner, RoutineId id);
    void stopRoutines(Component& owner, std::string_view method);
    void stopAllRoutines(Component& owner);
    void invoke(Component& c, std::string_view method, float delay, float rate = -1);
    bool isInvoking(const Component& c, std::string_view method) const;
    void cancelInvoke(const Component& c, std::string_view method);
    /// Adds a component to an object (used by GameObject::addComponent).
    Component* attachComponent(GameObject& g, std::unique_ptr<Component> c, const ClassInfoBase& info);
    void setComponentEnabled(Component& c, bool enabled);
    void setObjectActive(GameObject& g, bool active);

private:
    friend class SceneBuilder;
    struct RoutineEntry;
    struct InvokeEntry;
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        std::int64_t dueTicks;
    };

    void physicsSteps();
    void flushStarts();
    enum class Hook { Update, FixedUpdate, LateUpdate };
    void runUpdate(std::vector<Component*>& list, Hook hook);
    void runRoutines(RoutineWait::Kind phase);
    void resumeRoutine(size_t index);
    void runInvokes();
    void runDelayedDestroys();
    void destroyNow(GameObject* o);
    void destroyComponentNow(Component* c);
    void collectDestroyed();
    void applyPendingScene();
    /// Builds a parsed scene and, when it is sound, replaces the running scene's objects with it.
    Status activateScene(const SceneData& data, int buildIndex);
    void awakeAndEnable(GameObject& root);
    void enableHierarchy(GameObject& g);
    void disableHierarchy(GameObject& g);
    void updateActiveInHierarchy(GameObject& g, bool parentActive, std::vector<GameObject*>& changed);
    void afterDeactivation();
    void loadSceneList();

    static World* current_;
    WorldOptions options_;
    Time time_;
    Input input_;
    std::unique_ptr<InputScript> inputScript_;
    InputRecorder* inputRecorder_ = nullptr;
    std::function<void(Input&)> inputFeeder_;
    SettingsStore settings_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::uint32_t nextRoutineId_ = 1;
    int routineDepth_ = 0;
    bool listsDirty_ = false;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unordered_map<std::type_index, WorldSystem*> systemIndex_;
    std::vector<std::string> scenes_;
    int activeSceneIndex_ = -1;
    int sceneSerial_ = 0;
    std::string activeSceneName_;
    std::shared_ptr<SceneLoadOperation> pendingLoad_;
    std::vector<std::function<void(long long, const std::string&, const std::string&)>> messageListeners_;
    bool quitRequested_ = false;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_) {
        if (o->destroyed_ || o->staging_ || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* c = o->getComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
        if (o->destroyed_ || o->staging_ || (!includeInactive && !o->activeInHierarchy())) continue;
        o->getComponents(out);
    }
    return out;
}

template <class T>
T& World::system() {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
    auto s = std::make_unique<T>(*this);
    T* raw = s.get();
    systems_.push_back(std::move(s));
    systemIndex_[typeid(T)] = raw;
    return *raw;
}

template <class T>
T* World::findSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T* GameObject::addComponent() {
    return static_cast<T*>(world_->attachComponent(*this, std::make_unique<T>(), ClassRegistry::infoFor<T>()));
}

}  // namespace tarvex

// Scene loading: now, at the end of the frame, or in the background with held activation.
#include <chrono>
#include <future>

#include "platform/core/log.h"
#include "platform/core/scene_builder.h"
#include "platform/core/world.h"

namespace tarvex {

// Swaps the running scene for another, either at once or through a background load that is polled.
// Both routes parse the file into scene data and end in activateScene, which builds the new
// objects beside the old ones and removes the old ones only if the build succeeds. A background
// load sits in pendingLoad_, and applyPendingScene moves it on from reading to held to activated.
// Only parsing runs on the worker thread; objects are built by the thread that calls
// activateScene.
struct SceneLoadOperation::Pending {
    std::future<Result<std::shared_ptr<const SceneData>>> future;
    std::shared_ptr<const SceneData> data;
};

const std::string& World::scenePath(int buildIndex) const {
    static const std::string none;
    return buildIndex >= 0 && buildIndex < sceneCount() ? scenes_[static_cast<size_t>(buildIndex)] : none;
}

// The serial goes up before the build so that old and new roots can be told apart while both
// exist. A failed build puts it back and leaves the running scene's index, name and objects in
// place.
Status World::activateScene(const SceneData& data, int buildIndex) {
    SceneBuilder builder(*this, SceneBuilder::sourcePath(data));
    ++sceneSerial_;
    if (!builder.buildScene(data)) {
        --sceneSerial_;
        Log::error(builder.error());
        return Status::failure(builder.error());
    }
    // the new scene is sound: replace the old one, keeping the persistent objects
    const int newSerial = sceneSerial_;
    // Only roots are queued here, and both persistent roots and those with the new serial are
    // spared.
    for (auto& o : objects_)
        if (!o->transform().parent() && o->scene_ != GameObject::kPersistentScene && o->scene_ != newSerial && !o->destroyed_)
            destroy(o.get());
    collectDestroyed();
    activeSceneIndex_ = buildIndex;
    activeSceneName_ = SceneBuilder::sceneName(data);
    time_.levelLoadTicks_ = time_.ticks_;
    // Commit comes last, so code it runs sees the new scene's index, name and load time, with the
    // old roots already collected.
    builder.commit();
    return Status::success();
}

Status World::loadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount())
        return Status::failure("no scene with build index " + std::to_string(buildIndex));
    Status s = loadSceneNow(scenes_[static_cast<size_t>(buildIndex)]);
    // The path overload finds an index by matching names, and the last match wins; this restores
    // the requested one if a file is listed twice.
    if (s) activeSceneIndex_ = buildIndex;
    return s;
}

Status World::loadSceneNow(const std::string& path) {
    auto data = SceneBuilder::parseScene(path);
    if (!data) {
        Log::error(data.error());
        return Status::failure(data.error());
    }
    // A path that is not in the list still loads, with index -1. The ".json" ending may be missing
    // on either side: "a" matches "a.json".
    int index = -1;
    for (int i = 0; i < sceneCount(); ++i)
        if (scenes_[static_cast<size_t>(i)] == path || scenes_[static_cast<size_t>(i)] + ".json" == path ||
            scenes_[static_cast<size_t>(i)] == path + ".json")
            index = i;
    return activateScene(*data.value(), index);
}

Status World::addSceneObjects(const std::string& path) {
    auto data = SceneBuilder::parseScene(path);
    if (!data) return Status::failure(data.error());
    SceneBuilder builder(*this, path);
    if (!builder.buildScene(*data.value())) return Status::failure(builder.error());
    builder.commit();
    return Status::success();
}

Status World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        std::string why = "no scene with build index " + std::to_string(buildIndex);
        Log::error(why);
        return Status::failure(why);
    }
    // Success means only that the load has started. Later read or build errors reach the log,
    // since the operation is not handed to the caller.
    auto op = loadSceneAsync(buildIndex);
    return op->error().empty() ? Status::success() : Status::failure(op->error());
}

std::shared_ptr<SceneLoadOperation> World::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->buildIndex_ = buildIndex;
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        op->error_ = "no scene with build index " + std::to_string(buildIndex);
        op->done_ = true;
        op->progress_ = 1;
        Log::error(op->error_);
        return op;
    }
    op->pending_ = std::make_shared<SceneLoadOperation::Pending>();
    std::string path = scenes_[static_cast<size_t>(buildIndex)];
    // The path is captured by value, so the worker never touches scenes_.
    op->pending_->future = std::async(std::launch::async, [path] { return SceneBuilder::parseScene(path); });
    pendingLoad_ = op;
    return op;
}

void World::waitForSceneRead() {
    if (!pendingLoad_ || !pendingLoad_->pending_) return;
    auto& f = pendingLoad_->pending_->future;
    // Once the result has been taken the future is no longer valid, and there is nothing to wait
    // for.
    if (f.valid()) f.wait();
}

void World::applyPendingScene() {
    if (!pendingLoad_) return;
    auto op = pendingLoad_;
    auto& p = *op->pending_;
    if (!p.data) {
        if (p.future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            // This is a count of polls, not bytes read: 0.05 per call, held at 0.85 until the file
            // is parsed.
            op->progress_ = std::min(0.85f, op->progress_ + 0.05f);
            return;
        }
        auto r = p.future.get();
        if (!r) {
            op->error_ = r.error();
            op->done_ = true;
            op->progress_ = 1;
            pendingLoad_.reset();
            Log::error(r.error());
            return;
        }
        p.data = r.value();
        op->progress_ = 0.9f;
    }
    if (!op->allowSceneActivation) return;
    // Cleared before activation so that a load started while the scene activates is not wiped out;
    // the local op keeps this one alive.
    pendingLoad_.reset();
    Status s = activateScene(*p.data, op->buildIndex_);
    op->error_ = s.error();
    op->progress_ = 1;
    op->done_ = true;
}

}  // namespace tarvex

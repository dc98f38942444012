#pragma once
// Builds object trees from scene and template data files.
//
// Scene file: {"name": "Range", "objects": [OBJECT...]}. Template file: one OBJECT.
// OBJECT: {"name", "tag", "layer", "active", "position": [x,y,z], "rotation": [x,y,z] (Euler
// degrees), "scale", "components": [{"type": "ClassName", "enabled": true, FIELD: VALUE...}],
// "children": [OBJECT...]}, or {"template": "path", ...overrides, "overrides": [{"path": "a/b",
// "components": [...], "active": false}]}.
// References are paths: in a scene from its top-level objects ("Lane1/Target"), in a template from
// its root ("" is the root, "Muzzle" a child); "path#1" picks the second component of the type.
//
// A file is checked whole before anything of it becomes live: a bad one is refused with one
// message naming the file, the object and the field.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/result.h"
#include "platform/core/template.h"

namespace tarvex {

class World;
class GameObject;
class Transform;
struct SceneData;

class SceneBuilder {
public:
    SceneBuilder(World& world, std::string sourceName);
    ~SceneBuilder();

    /// Reads and parses a scene file (relative to assets/). Touches no world: safe on another thread.
    static Result<std::shared_ptr<const SceneData>> parseScene(const std::string& path);
    static Result<std::vector<std::string>> parseSceneList(const std::string& text);
    static std::string sceneName(const SceneData& data);

    /// Builds the scene's objects, staged (not yet live). False on a bad file (see error()).
    bool buildScene(const SceneData& data);
    /// Builds a template's tree, staged, under `parent`. Null on a bad file.
    GameObject* buildTemplate(const Template& t, Transform* parent);
    /// Makes the staged objects live: awake and onEnable, top down.
    void commit();
    /// Throws the staged objects away without any life-cycle call.
    void abandon();
    const std::string& error() const { return error_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

    static bool isStaging(const GameObject& g);
    static void setStaging(GameObject& g, bool staging);
    static const std::string& sourcePath(const SceneData& data);
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    World& world_;
    std::string error_;
    std::vector<GameObject*> roots_;
    bool committed_ = false;
};

}  // namespace tarvex

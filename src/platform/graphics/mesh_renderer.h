#pragma once
// Draws a primitive mesh or one of the range's models at its object's transform.
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class MeshRenderer : public Component {
public:
    /// "box", "cylinder", "sphere", "capsule", "plane", "cone", "quad", or a model: "pistol",
    /// "revolver", "rifle", "smg", "boltRifle", "shotgun", "paperTarget", "ipscTarget", "natoTarget",
    /// "steelPlate", "gong", "booth", "bench", "berm", "fence", "pineTree", "broadTree".
    std::string mesh = "box";
    /// Named material of the range ("wood", "steel", "sand", "grass", "paperTarget", ...) or "" for
    /// a plain colour.
    std::string material;
    Color color = Color::white();
    Vec2 uvScale{1, 1};
    bool castShadows = true;
    bool unlit = false;
    Vec3 size{1, 1, 1};  ///< extra scale of the mesh in its own frame (models: first value sizes them)
    int layer = 1;       ///< camera culling bit
    /// Depth-buffer steps a primitive is drawn nearer than it lies, at least its material's: marks
    /// laid on a target face (whose print is pulled forward by 3) use more.
    float depthPull = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void describe(ClassInfo<MeshRenderer>& c);

private:
    friend class GraphicsSystem;
    struct Part;
    std::vector<std::uint64_t> instances_;  ///< render instance ids (index << 32 | generation)
    std::vector<float> partLocal_;          ///< 16 floats per part
    bool built_ = false;
    std::uint32_t ownMaterial_ = 0, ownMaterialGen_ = 0;
};

}  // namespace tarvex

#pragma once
// The shooting range's models built from primitives, drawn with the textures and materials of a
// MaterialLibrary made in one renderer. Models are in metres; weapons point along +z with +y up, origin at the hand on the grip;
// targets face -z (towards a shooter further down -z) with their origin on the ground.
#include <future>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/material_library.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_data.h"

namespace tarvex::render {

class RangeAssets {
public:
    /// The library's texture pictures, in its order, being painted side by side on worker threads.
    using Pictures = std::vector<std::future<TextureData>>;
    /// Starts painting the library's textures. Painting needs no GL context, so it can begin
    /// before the window opens and run while the window and the renderer are made.
    static Pictures paint(const MaterialLibrary& library);

    /// Makes the library's textures and materials in `renderer` (which must outlive this), from
    /// `pictures` when they are paint() of this library, else painting them now.
    RangeAssets(Renderer& renderer, const MaterialLibrary& library, Pictures pictures = {});

    /// The material of the library named `name`, or an empty handle.
    MaterialHandle material(std::string_view name) const;

    // weapons
    Model pistol() const;
    Model revolver() const;
    Model rifle() const;
    Model smg() const;
    Model boltRifle() const;
    Model shotgun() const;

    // targets; `width` of the target face in metres
    Model paperTarget(float width = 0.5f, float faceHeight = 1.3f) const;
    Model ipscTarget(float faceHeight = 1.0f) const;
    Model natoTarget(float faceHeight = 1.0f) const;
    /// Where a target model's picture is printed, in the model's frame (metres): the centre of the
    /// printed rectangle (x, y; it faces -z) and its width and height.
    struct FacePrint {
        Vec2 centre, size;
    };
    /// The print of "paperTarget", "ipscTarget" or "natoTarget" as those models are built; none for
    /// any other model.
    static std::optional<FacePrint> facePrint(std::string_view model);
    /// The picture printed on that face, `pixels` wide (rows bottom-up, +x to the model's +x), from
    /// the texture of the face's material in `library`; an empty picture for any other model.
    static TextureData facePicture(const MaterialLibrary& library, std::string_view model, int pixels);
    /// A round steel plate of `diameter` on a post, face centre `height` above the ground.
    Model steelPlate(float diameter = 0.25f, float height = 0.9f) const;
    /// A gong hanging from a frame.
    Model gong(float diameter = 0.5f) const;

    // range furniture
    /// A booth `width` wide: side partitions, a counter and a front shelf.
    Model booth(float width = 2.4f) const;
    Model bench(float length = 1.6f) const;
    /// A sand berm `length` along z (or x when `alongX`), `height` high.
    Model berm(float length, float height, float baseWidth, bool alongX = false) const;
    Model fence(float length, float height = 1.8f) const;
    Model pineTree(float height = 8) const;
    Model broadTree(float height = 6) const;

    Renderer& renderer() const { return *renderer_; }
    MeshHandle mesh(Primitive p) const { return renderer_->primitive(p); }

private:
    Renderer* renderer_;
    std::map<std::string, MaterialHandle, std::less<>> materials_;
    MeshHandle bermMesh_;
};

}  // namespace tarvex::render

#pragma once
// Handles to the renderer's GPU resources: an index and a generation, so a destroyed resource's
// stale handle is caught (it reads as absent) instead of touching another resource.
#include <cstdint>

namespace tarvex::render {

#define TARVEX_RENDER_HANDLE(Name)                                                         \
    struct Name {                                                                          \
        std::uint32_t index = 0;                                                           \
        std::uint32_t generation = 0; /* 0: no resource */                                 \
        bool valid() const { return generation != 0; }                                     \
        friend bool operator==(const Name&, const Name&) = default;                        \
    }

TARVEX_RENDER_HANDLE(MeshHandle);
TARVEX_RENDER_HANDLE(TextureHandle);
TARVEX_RENDER_HANDLE(MaterialHandle);
TARVEX_RENDER_HANDLE(RenderTextureHandle);

#undef TARVEX_RENDER_HANDLE

}  // namespace tarvex::render

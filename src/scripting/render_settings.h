#pragma once
// The scene's sky and ambient light as the sky switch sets them. The renderer reads these (and may
// listen to changes); until it does they are only state.
#include <functional>
#include <string>

#include "platform/math/math.h"

namespace tarvex {

/// How the ambient light is given (values as stored in scene data).
enum class AmbientMode : int { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

struct RenderSettings {
    static inline std::string skybox;  ///< name of the sky material
    static inline AmbientMode ambientMode = AmbientMode::Skybox;
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1};  ///< flat mode
    static inline Color ambientSkyColor{0.2f, 0.2f, 0.2f, 1};
    static inline Color ambientEquatorColor{0.2f, 0.2f, 0.2f, 1};
    static inline Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1};
    /// Called after each change (the renderer's hook); empty by default.
    static inline std::function<void()> changed;

    /// Back to the start values (a fresh run, and tests).
    static void Reset() {
        skybox.clear();
        ambientMode = AmbientMode::Skybox;
        ambientLight = ambientSkyColor = ambientEquatorColor = ambientGroundColor = Color{0.2f, 0.2f, 0.2f, 1};
        changed = nullptr;
    }
};

}  // namespace tarvex

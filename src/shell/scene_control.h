#pragma once
// The scene loader with fades. Static operations do nothing without a live loader.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

enum class LoadingMode : int { HideLoading = 0, ShowLoading = 1, Default = 2 };
enum class ScreenFadeMode : int { NoFade = 0, Fade = 1, Default = 2 };

class SceneControl : public Component {
public:
    static inline SceneControl* current = nullptr;
    bool isLoading = false;  ///< a scene load is in progress

    static void LoadScene(int scene, int world, int level, int enter, ScreenFadeMode fadeScreen, LoadingMode loadingText);
    static void LoadScene(int scene) { LoadScene(scene, -1, -1, -1, ScreenFadeMode::Default, LoadingMode::Default); }
    /// Stops the loader's routines, clears its loading flag and the level registry.
    static void Clear();
    /// The screen fade jumps to its faded-out (black) state with no panel.
    static void SetOutScreen();
};

}  // namespace tarvex

#pragma once
// The picture behind the sight that is aimed through (Sight::aimed), drawn on the HUD's canvas over
// the view once the aiming zoom has settled: a scope's round eyepiece in a dark mask whose edge
// shifts as the weapon sways and kicks against the eye, with its reticle (duplex, mil-dot or an MOA
// hash) in the first focal plane (growing with the power, so its marks keep their angles) or the
// second (one size on the screen, true at the highest power); a red dot at infinity; nothing for
// iron sights, which are the weapon's own notch and post. It also shows the dialled turrets and
// the power, and the hold-breath bar. The scope hides the weapon's model while it is looked
// through (the eye is inside its tube).
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class Camera;
class Image;
class Sight;
class Text;
class VectorGraphic;

class SightPicture : public Component {
public:
    Ref<VectorGraphic> shapes;     ///< the mask, the reticle and the dot
    Ref<Text> turretUI;            ///< dialled elevation and windage, power and zero
    Ref<GameObject> breathUI;      ///< the hold-breath bar's panel
    Ref<Image> breathFill;         ///< its filled part (horizontal fill)
    float eyepiece = 0.46f;        ///< eyepiece radius as a share of the screen height
    float shadowGain = 1.6f;       ///< how far the eyepiece's edge moves per offset of the reticle
    float edge = 0.07f;            ///< width of the soft inner shadow, share of the eyepiece radius

    /// The string `id` in the player's language; `english` without a string database.
    static std::string localWord(int id, const char* english);
    /// Pixels per radian of the main camera's view now (0 without a camera).
    static float pixelsPerRadian(const Camera& cam, float screenHeight);
    /// Pixels of one milliradian on the reticle of `sight` for a view of `pxPerRad` now.
    static float reticleMil(const Sight& sight, float pxPerRad, float screenHeight);
    /// The text of the dialled turrets, e.g. "Elev +1.2 mil   Wind -0.3 mil", and a scope's power ("   12x").
    static std::string turretText(const Sight& sight);

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;

    static void describe(ClassInfo<SightPicture>& c);

private:
    void hide();
    void showModel(bool show);
    void drawScope(const Sight& s, Vec2 centre, Vec2 screen, float pxPerRad);
    void drawReticle(const Sight& s, Vec2 c, float mil, float radius);
    Ref<Sight> shown_;                    ///< the sight whose picture is up
    std::vector<Ref<Component>> hidden_;  ///< the model renderers hidden by the scope
    int lastElev_ = 1 << 30, lastWind_ = 1 << 30;
    float lastPower_ = -1;
};

}  // namespace tarvex

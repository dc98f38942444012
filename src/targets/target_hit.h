#pragma once
// One scoring zone of a target (a ring, the head of a silhouette, a gong, a hostage). A projectile
// striking it books the zone's points, weighted by the held weapon's points factor, in its lane
// counter, with a hit sound, a hit message and scripted triggers. Budgets of hits (shared by a
// group), the scene-wide closing window that lets every pellet of the last shot count, explosion
// hits and spot mode (objects entering or leaving a trigger volume) are handled here too.
//
// Overlapping zones of one target (nested rings, the A zone inside C inside D): a projectile
// strikes one zone of a target at most once, and the strike goes to the best-valued zone (highest
// `points`) whose collider its flight line crosses near the contact — a hole touching a ring line
// scores the higher ring, as on a real range. The zones of a target are the TargetHit components
// below the struck zone's parent.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"

namespace tarvex {

class AudioClip;
class TargetCount;

class TargetHit : public Component {
public:
    Ref<TargetCount> targetCount;      ///< counter of this zone; the current one after every reset
    std::string tagString = "WepProjectile";  ///< tag of the objects that count as hits
    bool useDisableHitsMode = false;   ///< isHit only once the budget is used up
    bool useTargetSpotMode = false;    ///< count objects entering (or leaving) the trigger volume
    bool exitMode = false;             ///< spot mode counts on leaving
    bool receiveExplo = true;          ///< explosions can hit this zone
    bool exploOnlyMode = false;        ///< only explosions score
    bool active = true;                ///< the zone scores
    int disableOnHits = -1;            ///< hits left before switching off; negative unlimited, 0 used up
    bool groupHits = false;            ///< the zones in targetHits share the budget
    std::vector<Ref<TargetHit>> targetHits;  ///< zones of the same target (this one is skipped)
    float hitDeltaTime = -1;           ///< s, least interval between two budget-using hits; ≤ 0 none
    int hits = 0;                      ///< the budget as authored, restored on reset
    float points = 1;                  ///< points of a hit (negative for hostages)
    bool ignorePointsFactor = false;   ///< score unweighted, switch off at once when used up
    bool playSnd = true;               ///< play hitSND on a scored hit
    std::shared_ptr<AudioClip> hitSND; ///< hit sound
    bool showMsg = true;               ///< show a hit message
    std::string msgString = "Hit!";    ///< message text, text key or narrator-prefixed text
    float msgTime = 0.5f;              ///< s, display time of the message
    int byStringDataBase = -1;         ///< > 0 string id, 0 language variants, < 0 as written
    bool typeMode = false;             ///< type the message
    int narrator = 0;                  ///< console narrator
    bool multiNarrator = false;        ///< msgString begins with a narrator prefix ("+01")
    bool runAction = false;            ///< run the triggers below on a scored hit
    Ref<Component> trigger;            ///< action run on a scored hit (its "TriggerAction")
    Ref<GameObject> triggerGO;         ///< told "Trigger" on a scored hit
    bool runOnExplosion = false;       ///< run the explosion triggers below
    Ref<Component> trigExplo;          ///< action run on an explosion hit
    Ref<GameObject> trigGoExplo;       ///< told "Trigger" on an explosion hit
    bool isHit = false;                ///< hit since the last reset (read and cleared by the drill)
    bool isExploded = false;           ///< an explosion hit it since the last reset
    float maxDeltaTime = 1;            ///< s, grace period of the closing window
    double lastHitTime = 0;            ///< s, game time of the last hit sound

    // The one closing window of the program.
    static inline bool isLast = false;         ///< a window is open
    static inline double lastTime = 0;         ///< s, when it opened
    static inline int extraHits = 0;           ///< hits counted in it
    static inline double lastDisableTime = 0;  ///< s, last budget-using hit under hitDeltaTime

    /// A projectile (or any object tagged tagString) struck this zone: the scoring rules.
    void projectileHit(GameObject& other);
    /// An explosion reached the zone; `skipTrigger` keeps the explosion triggers quiet.
    void hitExplosion(bool skipTrigger);
    /// Scores one hit: sound, message, triggers, points.
    void countShot();
    /// Full budget, active, flags cleared, closing window closed; adopts the current counter.
    void resetHit();
    /// Switches the zone off through the closing window (rescheduling itself while it is open).
    void disableHit();
    /// Switches the other zones of the group off.
    void disableGroup();
    /// Uses up one budget unit of the other zones of the group, down to this zone's.
    void countHitGroup();
    /// Shows the hit message.
    void callMsg();
    /// Authoring: targetHits := every active zone under this zone's parent.
    void GetTargetHitsContext();

    /// The zone of this zone's target that takes a strike arriving with `col` (see the header).
    TargetHit* strikeZone(const Collision& col);

    void awake() override;
    void onCollisionEnter(const Collision& col) override;
    void onTriggerEnter(Component& other) override;
    void onTriggerExit(Component& other) override;
    static void describe(ClassInfo<TargetHit>& c);

    /// True (once) for the first strike of `object` in this frame on any zone; later ones in the
    /// same frame are the same projectile touching neighbouring zones.
    static bool claimStrike(const GameObject& object, long long frame);

private:
    /// Tells the current counter's card where the projectile struck the target face.
    static void noteImpact(const TargetHit& zone, const Collision& col, GameObject& projectile);
    void spotEvent(Component& other, bool entering);
    float pointsFactor() const;
    bool windowFull() const;  // 1 / f hits counted in the closing window
    void runTrigger(Component* action, GameObject* receiver);
};

}  // namespace tarvex

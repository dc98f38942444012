#pragma once
// The richer impact reaction: sound, console message and objects to enable on a hit; above a
// kinetic-energy threshold of the striking projectile a flash effect (scoring a hit zone), an
// explosion that pushes the bodies around, and optionally swallowing the projectile. The named
// message "Trigger" makes it explode.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "platform/core/game_object.h"

namespace tarvex {

class AudioClip;
class AudioSource;
class Rigidbody;

class HitSndOld : public Component {
public:
    std::string tagString = "WepProjectile";  ///< tag of striking objects
    bool isActive = true;                     ///< reacts
    bool playOnObj = true;                    ///< play on the own source (else through the sound control)
    std::shared_ptr<AudioClip> hitSND;        ///< impact sound
    std::shared_ptr<AudioClip> breakSND;      ///< joint-break sound
    Ref<AudioSource> audioSource;             ///< own source (the one on this object, when playOnObj, found at first run)
    float pitch = -1;                         ///< > 0 fixed; -1 slightly random below 1
    bool showMsg = false;                     ///< show msgString on a hit
    std::string msgString = "Hit!";
    float msgTime = 0.75f;                    ///< s
    bool EnableOnHit = false;                 ///< activate enableObjs on a hit
    std::vector<Ref<GameObject>> enableObjs;
    bool triggerExplode = true;               ///< the named message "Trigger" explodes the object
    Ref<Component> callTargetHit;             ///< hit zone told "hitExplosion"(true) when the flash is made
    bool createFlash = false;                 ///< create flashPreFab on a strong enough hit
    bool impactPoint = true;                  ///< effects and explosion at the contact point (else the object)
    float joulesToActivate = 0;               ///< J; energy the striking projectile needs; 0: none
    Template flashPreFab;                     ///< flash or fire effect
    bool doExploForce = false;                ///< push bodies on a strong enough hit
    Ref<Rigidbody> rb;                        ///< own body (the one on this object, when doExploForce, found at first run)
    float power = 10;                         ///< N, explosion force on the own body; a tenth on others
    float radius = 5;                         ///< m
    std::shared_ptr<AudioClip> exploSND;      ///< explosion sound
    std::shared_ptr<AudioClip> hitPlayerSND;  ///< sound when the explosion reaches the player
    bool noRicochet = false;                  ///< the object may swallow the projectile
    float ricochetProb = 1;                   ///< chance a projectile is not swallowed; ≥ 1 always swallows
    float deltaTime = 0.1f;                   ///< s, least interval between two reactions
    float lastTime = 0;                       ///< s, game time of the last reaction

    /// Kinetic energy in J of a striker of `mass` kg at `speed` m/s, weighted by `apFactor`.
    static float energy(float apFactor, float mass, float speed) { return 0.5f * apFactor * mass * speed * speed; }
    /// The held projectile type's energy factor from the arsenal (1 without one).
    static float arsenalAPFactor();

    /// Explodes when `triggerExplode` (named message "Trigger").
    void Trigger();
    /// The flash at the object, then the explosion forces and the player sound centred on it.
    void explode();
    /// Plays `audioClip` on the own source with the pitch rule, or through the sound control.
    void playSnd(const std::shared_ptr<AudioClip>& audioClip);

    void start() override;
    void onCollisionEnter(const Collision& col) override;
    void onJointBreak(float breakForce) override;

    static void describe(ClassInfo<HitSndOld>& c);

private:
    void makeFlash(Vec3 at);
    void exploForce(Vec3 centre);
};

}  // namespace tarvex

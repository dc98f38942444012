/*
 * Keeps one set of walking state for two record types that differ only in their class names. The
 * shared base owns the members, the listing for visitors and the comparison, and the derived
 * records inherit all three. A change to the base therefore alters both saved forms at once.
 */
#pragma once
// Saved state of a character that walks a navigation path: NPC_PFSaveData (point-and-click
// characters, part of the save graph) and PlayerPF_SaveData (a component's own copy, not part of
// it). Both have the same sixteen fields, declared once in PathFollowerFields.
#include <string_view>

namespace tarvex {

struct PathFollowerFields {
    bool stopNPC = false;
    bool isMoving = false;
    bool isRotating = false;
    bool isActing = false;
    // The three finished flags start true while the moving, rotating and acting flags start false:
    // a default record describes a character at rest with nothing pending.
    bool pathFinished = true;
    bool lookFinished = true;
    bool actFinished = true;
    bool useAnimation = false;
    bool lockInteraction = false;
    bool isNavigating = false;
    bool loopWaypoints = false;
    bool stopNextWP = false;
    int targetwaypoint = 0;
    bool navigateOnEnable = false;
    bool resetOnDisable = true;
    bool resetOnEnable = false;

    template <class V>
    static void describe(V& v) {
        // These are pointers to base members, which also work on an object of either derived
        // record.
        v.field("stopNPC", &PathFollowerFields::stopNPC);
        v.field("isMoving", &PathFollowerFields::isMoving);
        v.field("isRotating", &PathFollowerFields::isRotating);
        v.field("isActing", &PathFollowerFields::isActing);
        v.field("pathFinished", &PathFollowerFields::pathFinished);
        v.field("lookFinished", &PathFollowerFields::lookFinished);
        v.field("actFinished", &PathFollowerFields::actFinished);
        v.field("useAnimation", &PathFollowerFields::useAnimation);
        v.field("lockInteraction", &PathFollowerFields::lockInteraction);
        v.field("isNavigating", &PathFollowerFields::isNavigating);
        v.field("loopWaypoints", &PathFollowerFields::loopWaypoints);
        v.field("stopNextWP", &PathFollowerFields::stopNextWP);
        v.field("targetwaypoint", &PathFollowerFields::targetwaypoint);
        v.field("navigateOnEnable", &PathFollowerFields::navigateOnEnable);
        v.field("resetOnDisable", &PathFollowerFields::resetOnDisable);
        v.field("resetOnEnable", &PathFollowerFields::resetOnEnable);
    }
    // The derived records have no comparison of their own and use this one, which looks at the
    // base members and not at the class name.
    bool operator==(const PathFollowerFields&) const = default;
};

// Adds no data: a member added here would be missed by the inherited describe and comparison.
struct NPC_PFSaveData : PathFollowerFields {
    static constexpr std::string_view kClassName = "Tarvex.NPC_PFSaveData";
};

struct PlayerPF_SaveData : PathFollowerFields {
    static constexpr std::string_view kClassName = "Tarvex.PlayerPF_SaveData";
};

}  // namespace tarvex

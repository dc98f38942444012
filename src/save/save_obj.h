#pragma once
// A saveable scene object: its fixed index into the save record's object list (given by the
// indexing, `tarvex-save index`) and the parts of itself it stores. updateData() refreshes the
// record from the object; restoreData() applies it back. Both skip missing references.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/class_registry.h"
#include "save/save_obj_data.h"

namespace tarvex {

class PlayerFPS;
class Rigidbody;
class SaveScript;
class TriggerActionBase;

class SaveObj : public Component {
public:
    bool saveThis = true;          ///< the object takes part in saving
    int index = -1;                ///< its entry in the save record's object list; -1 not indexed
    int indexID = 0;               ///< stamp of the indexing that gave `index`
    std::string stringLabel = "None";
    bool savePosition = true, saveRotation = true, saveScale = true;
    std::vector<Ref<SaveScript>> saveScript;         ///< holders of free script data
    std::vector<Ref<Transform>> transforms;          ///< child transforms (world place, local scale)
    std::vector<Ref<Rigidbody>> rigidbodies;         ///< bodies (local place, motion, settings)
    std::vector<Ref<PlayerFPS>> playerFPSS;          ///< first-person players
    std::vector<Ref<TriggerActionBase>> triggerActionBases;
    SaveObjData data;                                ///< the object's record

    /// Refreshes `data` from the object.
    void updateData();
    /// Applies `data` to the object. Keeps the object's own index and stamp; arrays that are
    /// missing, entries without a component and values that are not finite are skipped.
    void restoreData();

    // editor operations
    void contextUpdateData() { updateData(); }
    void contextRestoreData() { restoreData(); }
    /// Every SaveScript on the object and below it.
    void contextGetSaveScripts();
    /// Every transform of the object and below it.
    void contextGetTransforms();
    /// Every body on the object and below it.
    void contextGetRigidbodies();
    /// Only the object's own body.
    void contextGetOwnRigidbody();
    /// The object's own first-person players and trigger-action components.
    void contextGetOwnComponents();

    static void describe(ClassInfo<SaveObj>& c);
};

}  // namespace tarvex

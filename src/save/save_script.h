#pragma once
// A holder of free script data on a scene object: other scripts on the object read and write its
// record; the object's SaveObj stores and restores it.
#include "platform/core/class_registry.h"
#include "save/save_custom_data.h"

namespace tarvex {

class SaveScript : public Component {
public:
    SaveCustomData saveCustomData;  ///< the object's free data, a new default record at first

    static void describe(ClassInfo<SaveScript>& c);
};

}  // namespace tarvex

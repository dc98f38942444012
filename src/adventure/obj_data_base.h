#pragma once
// The object database of the inventory items. Static operations do nothing without a live database.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class ObjDataBase : public Component {
public:
    static inline ObjDataBase* current = nullptr;
    /// Rebuilds the entries in language `select` (-1: the string database's current language).
    static void UpdateDB(int select);
};

}  // namespace tarvex

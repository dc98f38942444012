#pragma once
// The dialog texts of every language. Static operations do nothing without a live database.
#include "platform/core/class_registry.h"

namespace tarvex {

class DialogDataBase : public Component {
public:
    static inline DialogDataBase* current = nullptr;
    /// Reloads the dialogs in language `select` (0 English, 1 Portuguese, 2 Russian).
    static void UpdateDB(int select);
};

}  // namespace tarvex

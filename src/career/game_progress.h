#pragma once
// The career record and its menu screens. Static operations do nothing without a live career component.
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class GameProgress : public Component {
public:
    static inline GameProgress* current = nullptr;
    /// Escape on the career menu; true when it acted.
    static bool EscScreen();
    /// Whether the results screen takes the Escape.
    static bool EscResults();
    static void ToogleScreen();
    static void ShowResults();
    static void CloseResults(bool changeGameMode);
    /// Starts a new career.
    static void Restart();
};

}  // namespace tarvex

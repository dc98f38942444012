#pragma once
// The localized string table of the scene, with English fallback. Static lookups answer from the
// live database; without one they return empty texts (and the raw text for the text lookups).
#include <string>

#include "platform/core/class_registry.h"

namespace tarvex {

class StringDataBase : public Component {
public:
    static inline StringDataBase* current = nullptr;

    /// Text of the id in the current language, with English fallback.
    static std::string GetString(int stringCode);
    /// A text that is only a number stands for that id; any other text comes back unchanged.
    static std::string GetString(const std::string& stringCodeRaw);
    /// The current language's piece of a "English/Português/Русский" text.
    static std::string GetStringSplit(const std::string& stringCodeRaw);
    static void SetLanguage(int select);
    /// 0 English, 1 Portuguese, 2 Russian (0 without a live database).
    static int CurrentLanguage();
};

}  // namespace tarvex

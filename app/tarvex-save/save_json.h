#pragma once
// A save record as JSON, field by field in file order, from the records' own field lists.
#include <string>

#include <nlohmann/json.hpp>

#include "save/save_data.h"

namespace tarvex {

/// Every field of `data`; enumerations by name, nulls as null, the career table as nested arrays.
nlohmann::ordered_json saveDataToJson(const SaveData& data);
/// The same as indented text, with the career table one world per line.
std::string saveDataToJsonText(const SaveData& data);

}  // namespace tarvex

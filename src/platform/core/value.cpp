/*
 * Converts a message argument to the type its receiver wants, whatever type the sender stored.
 * Each accessor tests the stored alternatives in turn and falls back to false, zero, an empty
 * string or null when no conversion applies, so a mismatch raises no error.
 */
#include "platform/core/value.h"

#include <cstdlib>

#include "platform/core/game_object.h"

namespace tarvex {

Value::Value(GameObject* o) : v_(Ref<GameObject>(o)) {}

bool Value::asBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    if (auto* i = std::get_if<int>(&v_)) return *i != 0;
    if (auto* f = std::get_if<float>(&v_)) return *f != 0;
    // Just these two spellings count as true; "True", "yes" and "2" give false.
    if (auto* s = std::get_if<std::string>(&v_)) return *s == "true" || *s == "1";
    return false;
}
int Value::asInt() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
    if (auto* i = std::get_if<int>(&v_)) return *i;
    // The fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v_)) return static_cast<int>(*f);
    // Leading digits are enough: "12abc" gives 12, and text without a number gives 0.
    if (auto* s = std::get_if<std::string>(&v_)) return std::atoi(s->c_str());
    return 0;
}
float Value::asFloat() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b ? 1.f : 0.f;
    if (auto* i = std::get_if<int>(&v_)) return static_cast<float>(*i);
    if (auto* f = std::get_if<float>(&v_)) return *f;
    if (auto* s = std::get_if<std::string>(&v_)) return std::strtof(s->c_str(), nullptr);
    return 0;
}
std::string Value::asString() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    if (auto* b = std::get_if<bool>(&v_)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int>(&v_)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v_)) return std::to_string(*f);
    // An object reads as its name, or as an empty string when the reference gives null.
    if (auto* o = std::get_if<Ref<GameObject>>(&v_)) return o->get() ? o->get()->name : std::string();
    return {};
}
GameObject* Value::asObject() const {
    if (auto* o = std::get_if<Ref<GameObject>>(&v_)) return o->get();
    return nullptr;
}

}  // namespace tarvex

/*
 * Stores the description of each component class and answers lookups by name. The name map owns
 * the infos, while the type map points at the same objects. A class met before its registration
 * sits under "#" plus its type name until rename moves it.
 */
#include "platform/core/class_registry.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace tarvex {

const FieldInfo* StructInfoBase::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const FieldInfo* ClassInfoBase::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfoBase::findMethod(std::string_view n) const {
    auto it = methodIndex_.find(n);
    return it == methodIndex_.end() ? nullptr : &methods_[it->second];
}

void ClassInfoBase::addMethod(MethodInfo m) {
    auto it = methodIndex_.find(m.name);
    if (it != methodIndex_.end()) {
        // Replacing in place keeps the slot number, so the index stays right.
        methods_[it->second] = std::move(m);  // a derived class overrides
        return;
    }
    methodIndex_[m.name] = methods_.size();
    methods_.push_back(std::move(m));
}

// Fields already present win over the base's, but in addMethod the later method wins, so a class
// has to inherit before adding its own version of a base method.
void ClassInfoBase::inherit(const ClassInfoBase& base) {
    for (const auto& f : base.fields)
        if (!findField(f.name)) fields.push_back(f);
    for (const auto& m : base.methods_) addMethod(m);
    if (!base.name.empty()) bases.push_back(base.name);
    for (const auto& b : base.bases) bases.push_back(b);
}

std::unordered_map<std::string, std::unique_ptr<ClassInfoBase>>& ClassRegistry::byName() {
    static std::unordered_map<std::string, std::unique_ptr<ClassInfoBase>> m;
    return m;
}

std::unordered_map<std::type_index, ClassInfoBase*>& ClassRegistry::byType() {
    static std::unordered_map<std::type_index, ClassInfoBase*> m;
    return m;
}

void ClassRegistry::rename(ClassInfoBase& info, const char* name) {
    auto& names = byName();
    std::string oldKey = std::string("#") + info.type.name();
    auto it = names.find(oldKey);
    info.name = name;
    if (it != names.end()) {
        // Only the ownership moves, not the info object, so pointers held in byType and by infoFor
        // stay valid.
        auto owned = std::move(it->second);
        names.erase(it);
        names[name] = std::move(owned);
    }
}

const ClassInfoBase* ClassRegistry::find(std::string_view name) {
    auto& names = byName();
    auto it = names.find(std::string(name));
    return it == names.end() || it->first.starts_with('#') ? nullptr : it->second.get();
}

std::vector<const ClassInfoBase*> ClassRegistry::all() {
    std::vector<const ClassInfoBase*> out;
    for (auto& [k, v] : byName())
        if (!k.starts_with('#')) out.push_back(v.get());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

namespace detail {
Transform* transformOf(GameObject* g) { return g ? &g->transform() : nullptr; }

Component* nthComponent(GameObject* g, int index, bool (*match)(Component*)) {
    if (!g) return nullptr;
    int n = 0;
    // The count rises only on a match: with components A, B, A and index 1, the first A makes n 1,
    // B is passed over and the second A is returned.
    for (Component* c : g->components())
        if (match(c) && n++ == index) return c;
    return nullptr;
}
}  // namespace detail

}  // namespace tarvex

/*
 * Keeps a process-wide slot table and a list of freed slots; add reuses the slot freed last before
 * it grows the table.
 */
#include "platform/core/object.h"

namespace tarvex {

std::vector<Handles::Slot>& Handles::table() {
    static std::vector<Slot> t(1);  // slot 0 is never used, so a default HandleId is null
    return t;
}
std::vector<std::uint32_t>& Handles::freeList() {
    static std::vector<std::uint32_t> f;
    return f;
}

HandleId Handles::add(Object* o) {
    auto& t = table();
    auto& f = freeList();
    std::uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.size());
        t.emplace_back();
    }
    t[index].object = o;
    return {index, t[index].generation};
}

void Handles::remove(HandleId id) {
    auto& t = table();
    if (id.index == 0 || id.index >= t.size() || t[id.index].generation != id.generation) return;
    t[id.index].object = nullptr;
    // This makes a handle {5, 1} stale: slot 5 moves on to generation 2, and a repeated remove of
    // {5, 1} then returns early.
    ++t[id.index].generation;
    freeList().push_back(id.index);
}

}  // namespace tarvex

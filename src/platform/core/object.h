#pragma once
// Base of everything the world owns, and weak handles to it.
#include <cstdint>
#include <vector>

namespace tarvex {

/// Index and generation of a slot in the handle table.
struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const HandleId&) const = default;
};

class Object;

/// The process's table of live objects. A slot's generation grows when its object dies, so a
/// stale handle reads as null instead of touching freed memory.
class Handles {
public:
    static HandleId add(Object* o);
    static void remove(HandleId id);
    static Object* get(HandleId id) {
        auto& t = table();
        if (id.index >= t.size()) return nullptr;
        const Slot& s = t[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& table();
    static std::vector<std::uint32_t>& freeList();
};

/// An object with a handle: game objects and components.
class Object {
public:
    Object() : handle_(Handles::add(this)) {}
    virtual ~Object() { Handles::remove(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    HandleId handle() const { return handle_; }

private:
    HandleId handle_;
};

/// Weak handle to an object: reads as null once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->handle() : HandleId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    T* get() const { return static_cast<T*>(Handles::get(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    HandleId id() const { return id_; }

private:
    HandleId id_{};
};

}  // namespace tarvex

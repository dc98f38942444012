#pragma once
// The class registry: each component class registers its type name, factory, fields and methods
// callable by name. One field list serves scene data, templates, messages and inspection.
//
//   class Target : public Component {
//   public:
//       int points = 5;
//       Ref<Transform> marker;
//       void resetHit();
//       static void describe(ClassInfo<Target>& c) {
//           c.field("points", &Target::points).field("marker", &Target::marker).method("resetHit", &Target::resetHit);
//       }
//   };
//   TARVEX_COMPONENT(Target);   // in target.cpp
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"
#include "platform/core/value.h"

namespace tarvex {

class GameObject;
class Transform;
struct StructInfoBase;
template <class T>
class ClassInfo;

enum class FieldKind { Bool, Int, Float, Double, String, Vec2, Vec3, Quat, Color, Ref, Template, Asset, Struct, List };

/// How a field's C++ type is read from data.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string name;                              ///< for messages: "float", "list of int", ...
    const FieldType* element = nullptr;            ///< List: the element type
    const StructInfoBase* structInfo = nullptr;    ///< Struct: its fields
    size_t (*listSize)(const void*) = nullptr;     ///< List
    void (*listResize)(void*, size_t) = nullptr;   ///< List
    void* (*listAt)(void*, size_t) = nullptr;      ///< List
    /// Ref: points the field at `target` (object, its transform or its `index`-th component of the
    /// referenced type); false when the object has no such component.
    bool (*assignRef)(void* field, GameObject* target, int index) = nullptr;
    /// Asset: loads the asset at `path` into the field; false when it cannot be loaded.
    bool (*loadAsset)(void* field, const std::string& path) = nullptr;
};

/// A named member of a component class or of a described struct.
struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<void*(void* owner)> address;  ///< owner: Component* for classes, the struct for structs
};

struct StructInfoBase {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* findField(std::string_view n) const;
};

template <class S>
struct StructInfo {
    StructInfoBase& base;
    template <class M>
    StructInfo& field(std::string name, M S::*member);
};

template <class T>
const FieldType* fieldTypeOf();

// ---- field type traits -------------------------------------------------------------------------

template <class T>
concept DescribedStruct = requires(StructInfo<T>& s) { T::describe(s); };
template <class T>
concept LoadableAsset = requires(const std::string& p) {
    { T::loadAsset(p) };
};

template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSharedAsset : std::false_type {};
template <class T>
struct IsSharedAsset<std::shared_ptr<T>> : std::bool_constant<LoadableAsset<std::remove_const_t<T>>> {
    using Target = std::remove_const_t<T>;
};

namespace detail {
Transform* transformOf(GameObject* g);
Component* nthComponent(GameObject* g, int index, bool (*match)(Component*));
}  // namespace detail

template <class T>
const FieldType* fieldTypeOf() {
    static const FieldType type = [] {
        FieldType f;
        if constexpr (std::is_same_v<T, bool>) {
            f.kind = FieldKind::Bool; f.name = "bool";
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(sizeof(T) == sizeof(int), "enum fields are stored as int");
            f.kind = FieldKind::Int; f.name = "int";
        } else if constexpr (std::is_same_v<T, int>) {
            f.kind = FieldKind::Int; f.name = "int";
        } else if constexpr (std::is_same_v<T, float>) {
            f.kind = FieldKind::Float; f.name = "float";
        } else if constexpr (std::is_same_v<T, double>) {
            f.kind = FieldKind::Double; f.name = "double";
        } else if constexpr (std::is_same_v<T, std::string>) {
            f.kind = FieldKind::String; f.name = "text";
        } else if constexpr (std::is_same_v<T, Vec2>) {
            f.kind = FieldKind::Vec2; f.name = "vector2";
        } else if constexpr (std::is_same_v<T, Vec3>) {
            f.kind = FieldKind::Vec3; f.name = "vector3";
        } else if constexpr (std::is_same_v<T, Quat>) {
            f.kind = FieldKind::Quat; f.name = "rotation";
        } else if constexpr (std::is_same_v<T, Color>) {
            f.kind = FieldKind::Color; f.name = "colour";
        } else if constexpr (std::is_same_v<T, Template>) {
            f.kind = FieldKind::Template; f.name = "template";
        } else if constexpr (IsRef<T>::value) {
            using Target = typename IsRef<T>::Target;
            f.kind = FieldKind::Ref; f.name = "reference";
            f.assignRef = [](void* field, GameObject* g, int index) -> bool {
                auto& ref = *static_cast<T*>(field);
                if constexpr (std::is_same_v<Target, GameObject>) {
                    ref = Ref<GameObject>(g);
                    return true;
                } else if constexpr (std::is_same_v<Target, Transform>) {
                    ref = Ref<Transform>(detail::transformOf(g));
                    return true;
                } else {
                    Component* c = detail::nthComponent(g, index, [](Component* x) { return dynamic_cast<Target*>(x) != nullptr; });
                    ref = Ref<Target>(dynamic_cast<Target*>(c));
                    return c != nullptr;
                }
            };
        } else if constexpr (IsSharedAsset<T>::value) {
            using Target = typename IsSharedAsset<T>::Target;
            f.kind = FieldKind::Asset; f.name = "asset";
            f.loadAsset = [](void* field, const std::string& path) -> bool {
                auto a = Target::loadAsset(path);
                *static_cast<T*>(field) = a;
                return a != nullptr;
            };
        } else if constexpr (IsList<T>::value) {
            using E = typename IsList<T>::Element;
            f.kind = FieldKind::List;
            f.element = fieldTypeOf<E>();
            f.name = "list of " + f.element->name;
            f.listSize = [](const void* v) { return static_cast<const T*>(v)->size(); };
            f.listResize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
            f.listAt = [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; };
        } else if constexpr (DescribedStruct<T>) {
            static StructInfoBase info;
            static bool described = false;
            if (!described) {
                described = true;
                StructInfo<T> si{info};
                T::describe(si);
            }
            f.kind = FieldKind::Struct; f.name = "record";
            f.structInfo = &info;
        } else {
            static_assert(sizeof(T) == 0, "this type cannot be a data field");
        }
        return f;
    }();
    return &type;
}

template <class S>
template <class M>
StructInfo<S>& StructInfo<S>::field(std::string name, M S::*member) {
    base.fields.push_back({std::move(name), fieldTypeOf<M>(), [member](void* o) -> void* { return &(static_cast<S*>(o)->*member); }});
    return *this;
}

// ---- methods -----------------------------------------------------------------------------------

struct MethodInfo {
    std::string name;
    std::function<void(Component*, const Value&)> call;     ///< plain methods
    std::function<Routine(Component*, const Value&)> routine;  ///< methods returning a Routine
};

namespace detail {
template <class A>
std::decay_t<A> convertArg(const Value& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return v.asBool();
    else if constexpr (std::is_same_v<D, int>) return v.asInt();
    else if constexpr (std::is_enum_v<D>) return static_cast<D>(v.asInt());
    else if constexpr (std::is_same_v<D, float>) return v.asFloat();
    else if constexpr (std::is_same_v<D, double>) return static_cast<double>(v.asFloat());
    else if constexpr (std::is_same_v<D, std::string>) return v.asString();
    else if constexpr (std::is_same_v<D, GameObject*>) return v.asObject();
    else if constexpr (std::is_same_v<D, Value>) return v;
    else static_assert(sizeof(D) == 0, "unsupported argument type for a method called by name");
}
}  // namespace detail

// ---- classes -----------------------------------------------------------------------------------

class ClassInfoBase {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::unique_ptr<Component> (*factory)() = nullptr;
    std::uint8_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::vector<std::string> bases;  ///< names of registered base classes

    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
    void addMethod(MethodInfo m);
    /// Copies the fields and methods of another class (a base class).
    void inherit(const ClassInfoBase& base);
    /// Sets up a new component of this class (its class info and per-frame hooks).
    void bind(Component& c) const {
        c.info_ = this;
        c.hooks_ = hooks;
    }

private:
    /// Lets the method index be searched with a string_view, without building a string per lookup.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::vector<MethodInfo> methods_;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> methodIndex_;
};

/// Per-frame hook bits, decided at compile time from the overrides a class has.
enum HookBits : std::uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4 };

template <class T>
constexpr std::uint8_t hooksOf() {
    std::uint8_t h = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
    return h;
}

template <class T>
concept DescribedComponent = requires(ClassInfo<T>& c) { T::describe(c); };

class ClassRegistry {
public:
    /// Registers T under `name` (its describe() is called when it has one). Returns true.
    template <class T>
    static bool registerClass(const char* name);
    /// The class registered under `name`, or null.
    static const ClassInfoBase* find(std::string_view name);
    /// The info of T: its registration, or an anonymous one for unregistered classes.
    template <class T>
    static const ClassInfoBase& infoFor();
    static std::vector<const ClassInfoBase*> all();

private:
    static std::unordered_map<std::string, std::unique_ptr<ClassInfoBase>>& byName();
    static std::unordered_map<std::type_index, ClassInfoBase*>& byType();
    template <class T>
    static ClassInfoBase& ensure(const char* name);
    /// Gives an anonymous class (seen before its registration ran) its registered name.
    static void rename(ClassInfoBase& info, const char* name);
};

template <class T>
class ClassInfo {
public:
    explicit ClassInfo(ClassInfoBase& b) : base_(b) {}
    /// A data field; `member` may belong to a base class of T.
    template <class M, class C>
    ClassInfo& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        base_.fields.push_back({std::move(name), fieldTypeOf<M>(), [member](void* o) -> void* {
                                    return &(static_cast<C*>(static_cast<Component*>(o))->*member);
                                }});
        return *this;
    }
    /// A method callable by name, with no argument or one (bool, int, float, text, object); a
    /// method returning a Routine is started as a routine when called by name.
    template <class R, class C, class... A>
    ClassInfo& method(std::string name, R (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
        static_assert(std::is_base_of_v<C, T>);
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (std::is_same_v<R, Routine>) {
            m.routine = [fn](Component* c, const Value& v) -> Routine {
                C* self = static_cast<C*>(c);
                if constexpr (sizeof...(A) == 0) {
                    (void)v;
                    return (self->*fn)();
                } else {
                    return (self->*fn)(detail::convertArg<A...>(v));
                }
            };
        } else {
            m.call = [fn](Component* c, const Value& v) {
                C* self = static_cast<C*>(c);
                if constexpr (sizeof...(A) == 0) {
                    (void)v;
                    (void)(self->*fn)();
                } else {
                    (void)(self->*fn)(detail::convertArg<A...>(v));
                }
            };
        }
        base_.addMethod(std::move(m));
        return *this;
    }
    /// Inherits the fields and methods of a registered base class B.
    template <class B>
    ClassInfo& base() {
        static_assert(std::is_base_of_v<B, T>);
        base_.inherit(ClassRegistry::infoFor<B>());
        return *this;
    }

private:
    ClassInfoBase& base_;
};

template <class T>
ClassInfoBase& ClassRegistry::ensure(const char* name) {
    auto& types = byType();
    auto it = types.find(typeid(T));
    if (it != types.end()) {
        if (name && it->second->name.empty()) rename(*it->second, name);
        return *it->second;
    }
    auto info = std::make_unique<ClassInfoBase>();
    ClassInfoBase* raw = info.get();
    raw->name = name ? name : "";
    raw->type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        raw->factory = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    raw->hooks = hooksOf<T>();
    types[typeid(T)] = raw;
    std::string key = name ? name : std::string("#") + typeid(T).name();
    byName()[key] = std::move(info);
    if constexpr (DescribedComponent<T>) {
        ClassInfo<T> ci(*raw);
        T::describe(ci);
    }
    return *raw;
}

template <class T>
bool ClassRegistry::registerClass(const char* name) {
    ensure<T>(name);
    return true;
}

template <class T>
const ClassInfoBase& ClassRegistry::infoFor() {
    static const ClassInfoBase* info = &ensure<T>(nullptr);
    return *info;
}

template <class T>
std::unique_ptr<T> Template::read() const {
    const ClassInfoBase& info = ClassRegistry::infoFor<T>();
    auto c = readComponent(info.name);
    return std::unique_ptr<T>(dynamic_cast<T*>(c.release()));
}

}  // namespace tarvex

/// Registers a component class with the registry under its own name (use once, in its .cpp).
#define TARVEX_COMPONENT(T) \
    [[maybe_unused]] static const bool tarvex_registered_##T = ::tarvex::ClassRegistry::registerClass<T>(#T)

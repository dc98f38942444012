#pragma once
// The shape of the classes a stream may hold: names, members and member types, as written in the
// stream's class records. Built once from the records' field lists (see serializer.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/wire.h"

namespace tarvex::nrbf {

/// A member's type as the stream states it: the binary type, plus the primitive type (Primitive,
/// PrimitiveArray) or the type name (SystemClass, Class; Class types live in the game library).
struct MemberType {
    BinaryType binary = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::None;
    std::string typeName;

    bool operator==(const MemberType&) const = default;
    /// Readable form for messages, e.g. "Primitive Int32" or "Class Tarvex.TransformData".
    std::string describe() const;
};

struct Value;

/// A walk compiled for one class: takes its member values from member `k` on at `q` into `out`
/// (see fast_values.h); answers the first member left to the general walk.
using FastValues = std::size_t (*)(const std::uint8_t*& q, Value* out, std::size_t k);

struct MemberSchema {
    std::string name;
    MemberType type;
};

/// One class: its stream name, whether it is a runtime (system) class, and its members in order.
struct ClassSchema {
    std::string name;
    bool system = false;
    std::vector<MemberSchema> members;
    FastValues fast = nullptr;  ///< the walk compiled for it, if any
    /// Most bytes its member values take when strings and enumerations in place are not counted
    /// (a writer reserves them for the whole record)
    std::size_t valueBytes = 0;
};

/// How a parser takes a class's member values: one code per member, and the most bytes they can
/// take when no member is an object written in place.
struct ClassPlan {
    enum Code : std::uint8_t { Boolean, Int32, Int64, Single, Reference, OtherPrimitive };
    std::vector<Code> codes;
    std::vector<std::size_t> maxBytesFrom;  ///< by member, for it and those after it; one more entry, 0
};

/// Every class and every array element type that a stream of one root type may contain. Anything
/// else in a stream is refused.
class SchemaSet {
public:
    /// Adds a class once; answers false when it was already there.
    bool addClass(const ClassSchema* c);
    /// Adds an element type of object arrays once.
    void addArrayElement(const MemberType& t);

    /// Index of the class named `name`, or -1.
    int findClass(std::string_view name) const;
    /// Index of the array element type, or -1.
    int findArrayElement(const MemberType& t) const {
        return findArrayElement(t.binary, t.primitive, t.typeName);
    }
    int findArrayElement(BinaryType binary, PrimitiveType primitive, std::string_view typeName) const;
    /// True when element type `i` was added from `t` itself (a quick check before comparing).
    bool isArrayElementFrom(int i, const MemberType& t) const {
        return arrayElementSources_[static_cast<std::size_t>(i)] == &t;
    }

    /// Declares that float arrays of `floats` entries are rows of a table: the parser copies them
    /// aside in stream order so that a table whose rows come in order takes them whole (the first
    /// length declared wins; 0, the default, copies nothing).
    void stageRowsOf(std::int32_t floats) {
        if (rowFloats_ == 0) rowFloats_ = floats;
    }
    /// Length of the float arrays copied aside while parsing; 0 for none.
    std::int32_t rowFloats() const { return rowFloats_; }

    const ClassSchema& classAt(int i) const { return *classes_[static_cast<std::size_t>(i)]; }
    const ClassPlan& planAt(int i) const { return plans_[static_cast<std::size_t>(i)]; }
    const MemberType& arrayElementAt(int i) const { return arrayElements_[static_cast<std::size_t>(i)]; }
    /// Index of `c` in this set, or -1.
    int indexOf(const ClassSchema* c) const;

private:
    std::vector<const ClassSchema*> classes_;
    std::vector<ClassPlan> plans_;  ///< by class index
    std::vector<MemberType> arrayElements_;
    std::vector<const MemberType*> arrayElementSources_;  ///< what each was added from
    std::int32_t rowFloats_ = 0;
};

}  // namespace tarvex::nrbf

#pragma once
// What every codec (codecs.h) is built on: the concepts and helpers of field types, the class
// schema a record's field list yields, and the walks along that list that write a record and read
// it from the parsed graph.
//
// Index: concepts and type helpers; class schemas; visitors.
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/nrbf/fast_values.h"
#include "platform/nrbf/graph_builder.h"
#include "platform/nrbf/graph_writer.h"
#include "platform/nrbf/schema.h"
#include "platform/nrbf/text.h"

namespace tarvex::nrbf {

// ---------------------------------------------------------------- concepts and type helpers

/// memcpy through the C library's tuned routine: compilers expand a copy of a known size inline
/// into a string move, which is several times slower for rows of a few hundred bytes.
void copyBytes(void* dst, const void* src, std::size_t n);

/// GraphWriter::fail(cat(parts...)), the rare path of a write.
template <class... A>
[[gnu::cold]] void refuseWrite(GraphWriter& g, const A&... parts) {
    g.fail(cat(parts...));
}

template <class T>
concept Record = requires {
    { T::kClassName } -> std::convertible_to<std::string_view>;
};

template <class E>
concept Enumeration = std::is_enum_v<E> && requires(E e) {
    { nrbfClassName(e) } -> std::convertible_to<std::string_view>;
    { nrbfEnumNames(e) } -> std::convertible_to<std::span<const std::string_view>>;
};

template <class P>
concept ArrayElement = std::same_as<P, bool> || std::same_as<P, std::int32_t> || std::same_as<P, float>;

template <ArrayElement P>
constexpr PrimitiveType primitiveOf() {
    if constexpr (std::same_as<P, bool>) return PrimitiveType::Boolean;
    else if constexpr (std::same_as<P, std::int32_t>) return PrimitiveType::Int32;
    else return PrimitiveType::Single;
}

inline MemberType primitiveType(PrimitiveType p) { return {BinaryType::Primitive, p, {}}; }
inline MemberType primitiveArrayType(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}}; }
inline MemberType classType(std::string name) { return {BinaryType::Class, PrimitiveType::None, std::move(name)}; }
inline MemberType systemType(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::None, std::move(name)};
}

/// Heap bytes a default-constructed R allocates (declared by R as kDefaultHeapBytes), charged
/// before a reader creates one.
template <class R>
constexpr std::size_t defaultHeapBytes() {
    if constexpr (requires { R::kDefaultHeapBytes; }) return R::kDefaultHeapBytes;
    else return 0;
}

template <class M>
struct Codec;  // field codecs, specialised below
template <class M>
struct ListCodec;  // generic-list codecs, specialised below

// ---------------------------------------------------------------- class schemas

struct SchemaVisitor {
    ClassSchema& c;
    template <class C, class M>
    void field(std::string_view name, M C::*) {
        c.members.push_back({std::string(name), Codec<M>::type()});
    }
    template <class C, class M>
    void list(std::string_view name, M C::*) {
        c.members.push_back({std::string(name), ListCodec<M>::type()});
    }
};

/// A record's member values written into room reserved for all of them (ClassSchema::valueBytes)
/// through a cursor of its own, which the compiler keeps in a register. A string or an
/// enumeration, written in place and of a size not known before, goes through the stream writer
/// between two reservations.
struct ValuePut {
    GraphWriter& g;
    std::uint8_t* p;
    std::size_t room;

    void byte(std::uint8_t b) { *p++ = b; }
    template <class T>
    void raw(T v) {
        std::memcpy(p, &v, sizeof(T));
        p += sizeof(T);
    }
    void reference(std::int32_t id) {
        p[0] = static_cast<std::uint8_t>(RecordType::MemberReference);
        std::memcpy(p + 1, &id, 4);
        p += 5;
    }
    void null() { byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
    /// A value written some other way by `write`.
    template <class F>
    void general(F&& write) {
        Bytes& b = g.stream().bytes();
        b.commit(p);
        write();
        p = b.room(room);
    }
};

/// Bytes a codec's put() takes at most, or 0 when the codec has none.
template <class Codec, class M>
constexpr std::size_t putBytes() {
    if constexpr (requires(ValuePut& v, const M& m) { Codec::put(v, m); }) return Codec::kPutBytes;
    else return 0;
}

struct ValueBytesVisitor {
    std::size_t& n;
    template <class C, class M>
    void field(std::string_view, M C::*) {
        n += putBytes<Codec<M>, M>();
    }
    template <class C, class M>
    void list(std::string_view, M C::*) {
        n += putBytes<ListCodec<M>, M>();
    }
};

/// How a parser takes a member of type M: primitives by their type, everything else as a reference.
template <class M>
constexpr ClassPlan::Code planCode() {
    if constexpr (std::same_as<M, bool>) return ClassPlan::Boolean;
    else if constexpr (std::same_as<M, std::int32_t>) return ClassPlan::Int32;
    else if constexpr (std::same_as<M, std::int64_t>) return ClassPlan::Int64;
    else if constexpr (std::same_as<M, float>) return ClassPlan::Single;
    else return ClassPlan::Reference;
}

struct FastVisitor {
    ValueTaker& t;
    template <class C, class M>
    void field(std::string_view, M C::*) {
        t.take<planCode<M>()>();
    }
    template <class C, class M>
    void list(std::string_view, M C::*) {
        t.take<ClassPlan::Reference>();
    }
};

/// The parser's walk over R's member values, compiled whole from its field list. (Flattened:
/// bench_save parses the full save about a fifth slower when the compiler is left to choose.)
template <Record R>
[[gnu::flatten]] std::size_t fastValuesOf(const std::uint8_t*& q, Value* out, std::size_t k) {
    ValueTaker t{q, out, k};
    FastVisitor v{t};
    R::describe(v);
    return t.k;
}

// The schemas are made once, on first use.

template <Record R>
ClassSchema makeRecordSchema() {
    ClassSchema c;
    c.name = std::string(R::kClassName);
    SchemaVisitor v{c};
    R::describe(v);
    c.fast = &fastValuesOf<R>;
    ValueBytesVisitor bytes{c.valueBytes};
    R::describe(bytes);
    return c;
}

template <Record R>
const ClassSchema& recordSchema() {
    static const ClassSchema schema = makeRecordSchema<R>();
    return schema;
}

template <Enumeration E>
ClassSchema makeEnumSchema() {
    return {std::string(nrbfClassName(E{})), false, {{"value__", primitiveType(PrimitiveType::Int32)}}};
}

template <Enumeration E>
const ClassSchema& enumSchema() {
    static const ClassSchema schema = makeEnumSchema<E>();
    return schema;
}

/// The class of the runtime's generic list of Int32.
const ClassSchema& intListSchema();

template <Record R>
const std::string& recordListName() {
    static const std::string name =
        cat("System.Collections.Generic.List`1[[", R::kClassName, ", ", kLibraryName, "]]");
    return name;
}

template <Record R>
ClassSchema makeRecordListSchema() {
    return {recordListName<R>(), true,
            {{"_items", classType(cat(R::kClassName, "[]"))},
             {"_size", primitiveType(PrimitiveType::Int32)},
             {"_version", primitiveType(PrimitiveType::Int32)}}};
}

template <Record R>
const ClassSchema& recordListSchema() {
    static const ClassSchema schema = makeRecordListSchema<R>();
    return schema;
}

template <Record R>
MemberType makeRecordElementType() {
    return classType(std::string(R::kClassName));
}

/// Element type of arrays of R.
template <Record R>
const MemberType& recordElementType() {
    static const MemberType t = makeRecordElementType<R>();
    return t;
}

// ---------------------------------------------------------------- visitors

struct CollectVisitor {
    SchemaSet& set;
    template <class C, class M>
    void field(std::string_view, M C::*) {
        Codec<M>::collect(set);
    }
    template <class C, class M>
    void list(std::string_view, M C::*) {
        ListCodec<M>::collect(set);
    }
};

template <Record R>
void collectRecord(SchemaSet& set) {
    if (!set.addClass(&recordSchema<R>())) return;
    CollectVisitor v{set};
    R::describe(v);
}

/// Every class and array element type reachable from R.
template <Record R>
const SchemaSet& schemaSetOf() {
    static const SchemaSet set = [] {
        SchemaSet s;
        collectRecord<R>(s);
        return s;
    }();
    return set;
}

template <class Codec, class M>
void putValue(ValuePut& v, const M& value) {
    if constexpr (requires { Codec::put(v, value); }) Codec::put(v, value);
    else v.general([&] { Codec::write(v.g, value); });
}

template <Record R>
struct PutVisitor {
    ValuePut& v;
    const R& object;
    template <class C, class M>
    void field(std::string_view, M C::*member) {
        putValue<Codec<M>>(v, object.*member);
    }
    template <class C, class M>
    void list(std::string_view, M C::*member) {
        putValue<ListCodec<M>>(v, object.*member);
    }
};

template <Record R>
void writeRecord(GraphWriter& g, const void* object, std::size_t, std::int32_t id) {
    const ClassSchema& c = recordSchema<R>();
    Bytes& b = g.stream().bytes();
    ValuePut v{g, nullptr, c.valueBytes};
    if (std::int32_t meta = g.knownMetadata(c)) {  // the usual: its class was written before
        v.p = b.room(9 + c.valueBytes);
        v.byte(static_cast<std::uint8_t>(RecordType::ClassWithId));
        v.raw(id);
        v.raw(meta);
    } else {
        g.beginClass(c, id);
        v.p = b.room(c.valueBytes);
    }
    PutVisitor<R> put{v, *static_cast<const R*>(object)};
    R::describe(put);
    b.commit(v.p);
}

template <Record R>
struct ReadVisitor {
    GraphBuilder& b;
    const Value* values;
    std::size_t next;
    R& object;
    template <class C, class M>
    void field(std::string_view name, M C::*member) {
        if (!b.ok()) return;
        Codec<M>::read(b, values[next++], object.*member);
        if (!b.ok()) b.atField(name);
    }
    template <class C, class M>
    void list(std::string_view name, M C::*member) {
        if (!b.ok()) return;
        ListCodec<M>::read(b, values[next++], object.*member);
        if (!b.ok()) b.atField(name);
    }
};

/// Fills `out` from the class node `n` (already checked to be of class R).
template <Record R>
void buildRecord(GraphBuilder& b, const Node& n, R& out) {
    if (b.enter()) {
        ReadVisitor<R> v{b, b.values(n).data(), 0, out};
        R::describe(v);
    }
    b.leave();
}

}  // namespace tarvex::nrbf

#pragma once
// How each kind of field is written and read. A record type declares
//
//     static constexpr std::string_view kClassName = "Tarvex.TransformData";
//     template <class V> static void describe(V& v) {
//         v.field("isActive", &TransformData::isActive);
//         v.list("inventory", &SaveData::inventory);   // the runtime's generic list
//     }
//
// and that one list yields its class record, its writer and its reader. Field types and what
// they become in the stream:
//   bool, std::int32_t, std::int64_t, float          primitive members Boolean, Int32, Int64, Single
//   std::optional<std::string>                       string object, or null
//   std::array<float, N>                             float array of exactly N
//   std::optional<std::vector<bool|int32_t|float>>   primitive array, or null
//   std::optional<R>                                 object of record R, or null
//   std::optional<std::vector<std::optional<R>>>     array of R (null entries allowed), or null
//   enumeration E (nrbfClassName(E), nrbfEnumNames(E) found by argument lookup)
//                                                    object of class E with one Int32 "value__"
//   JaggedFloat3<A, B, C>                            float[A][B][C] as arrays of arrays
//   list: std::optional<std::vector<int32_t>>        List<Int32>, or null
//   list: std::vector<R>                             List<R> (never null, no null entries)
//
// Every codec reads two ways: `read` takes a value from the parsed graph (graph_builder.h), while
// `member` and `take` decode in one pass straight from the stream (direct_reader.h): `member` the
// member value at the cursor, `take` the record a reference asked for, when it comes.
//
// Index: concepts and type helpers; class schemas; visitors; codecs of primitives, strings,
// arrays, records, enumerations, the jagged table; list codecs.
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

#include "platform/nrbf/direct_reader.h"
#include "platform/nrbf/fast_values.h"
#include "platform/nrbf/graph_builder.h"
#include "platform/nrbf/graph_writer.h"
#include "platform/nrbf/jagged_float3.h"
#include "platform/nrbf/schema.h"
#include "platform/nrbf/text.h"

namespace tarvex::nrbf {

// ---------------------------------------------------------------- concepts and type helpers

/// memcpy through the C library's tuned routine: compilers expand a copy of a known size inline
/// into a string move, which is several times slower for rows of a few hundred bytes.
void copyBytes(void* dst, const void* src, std::size_t n);

/// Empties `v`: out of line, so that the member walks compiled whole (see writeRecord and
/// decodeRecord) call the destructors of what it held instead of taking them in.
template <class T>
[[gnu::noinline]] void emptyOut(T& v) {
    if constexpr (requires { v.reset(); }) v.reset();
    else v.clear();
}
/// emptyOut(v) when `v` holds anything.
template <class T>
[[gnu::always_inline]] inline void makeEmpty(T& v) {
    if constexpr (requires { v.reset(); }) {
        if (v) emptyOut(v);
    } else if (!v.empty()) {
        emptyOut(v);
    }
}
/// GraphWriter::fail(cat(parts...)), out of line for the same reason.
template <class... A>
[[gnu::cold, gnu::noinline]] void refuseWrite(GraphWriter& g, const A&... parts) {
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

    [[gnu::always_inline]] void byte(std::uint8_t b) { *p++ = b; }
    template <class T>
    [[gnu::always_inline]] void raw(T v) {
        std::memcpy(p, &v, sizeof(T));
        p += sizeof(T);
    }
    [[gnu::always_inline]] void reference(std::int32_t id) {
        p[0] = static_cast<std::uint8_t>(RecordType::MemberReference);
        std::memcpy(p + 1, &id, 4);
        p += 5;
    }
    [[gnu::always_inline]] void null() { byte(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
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
    [[gnu::always_inline]] void field(std::string_view, M C::*) {
        t.take<planCode<M>()>();
    }
    template <class C, class M>
    [[gnu::always_inline]] void list(std::string_view, M C::*) {
        t.take<ClassPlan::Reference>();
    }
};

template <Record R>
[[gnu::flatten]] std::size_t fastValuesOf(const std::uint8_t*& q, Value* out, std::size_t k) {
    ValueTaker t{q, out, k};
    FastVisitor v{t};
    R::describe(v);
    return t.k;
}

// The schemas are made once, on first use, by functions kept out of line: the look-ups below
// are inlined into the member walks compiled whole, which must not take the making in with them.

template <Record R>
[[gnu::noinline]] ClassSchema makeRecordSchema() {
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
[[gnu::always_inline]] inline const ClassSchema& recordSchema() {
    static const ClassSchema schema = makeRecordSchema<R>();
    return schema;
}

template <Enumeration E>
[[gnu::noinline]] ClassSchema makeEnumSchema() {
    return {std::string(nrbfClassName(E{})), false, {{"value__", primitiveType(PrimitiveType::Int32)}}};
}

template <Enumeration E>
[[gnu::always_inline]] inline const ClassSchema& enumSchema() {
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
[[gnu::noinline]] ClassSchema makeRecordListSchema() {
    return {recordListName<R>(), true,
            {{"_items", classType(cat(R::kClassName, "[]"))},
             {"_size", primitiveType(PrimitiveType::Int32)},
             {"_version", primitiveType(PrimitiveType::Int32)}}};
}

template <Record R>
[[gnu::always_inline]] inline const ClassSchema& recordListSchema() {
    static const ClassSchema schema = makeRecordListSchema<R>();
    return schema;
}

template <Record R>
[[gnu::noinline]] MemberType makeRecordElementType() {
    return classType(std::string(R::kClassName));
}

/// Element type of arrays of R.
template <Record R>
[[gnu::always_inline]] inline const MemberType& recordElementType() {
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
[[gnu::always_inline]] inline void putValue(ValuePut& v, const M& value) {
    if constexpr (requires { Codec::put(v, value); }) Codec::put(v, value);
    else v.general([&] { Codec::write(v.g, value); });
}

template <Record R>
struct PutVisitor {
    ValuePut& v;
    const R& object;
    template <class C, class M>
    [[gnu::always_inline]] void field(std::string_view, M C::*member) {
        putValue<Codec<M>>(v, object.*member);
    }
    template <class C, class M>
    [[gnu::always_inline]] void list(std::string_view, M C::*member) {
        putValue<ListCodec<M>>(v, object.*member);
    }
};

template <Record R>
[[gnu::flatten]] void writeRecord(GraphWriter& g, const void* object, std::size_t, std::int32_t id) {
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

template <Record R>
struct DirectVisitor {
    DirectReader& r;
    R& object;
    int depth;
    bool ok = true;
    template <class C, class M>
    [[gnu::always_inline]] void field(std::string_view, M C::*member) {
        ok = ok && Codec<M>::member(r, object.*member, depth);
    }
    template <class C, class M>
    [[gnu::always_inline]] void list(std::string_view, M C::*member) {
        ok = ok && ListCodec<M>::member(r, object.*member, depth);
    }
};

/// Decodes the class record `id` into `out` after checking that it is of class R; `depth` is
/// the nesting of the record that asked for it.
template <Record R>
[[gnu::flatten]] bool decodeRecord(DirectReader& r, std::uint8_t record, std::int32_t id, R& out, int depth) {
    if (depth >= kMaxRecordDepth || !r.isClass(record, id, recordSchema<R>())) return false;
    DirectVisitor<R> v{r, out, depth + 1};
    R::describe(v);
    return v.ok;
}

/// The take of a record decoded into an R (the root, entries of lists).
template <Record R>
bool takeRecord(DirectReader& r, std::uint8_t record, std::int32_t id, void* dest, std::uint32_t, int depth) {
    return decodeRecord<R>(r, record, id, *static_cast<R*>(dest), depth);
}

/// The take of a record decoded into a std::optional<R>; with `aux` 1, making the R is charged
/// to the budget (fields), with 0 it is not (entries of arrays, as the general reader does).
template <Record R>
bool takeOptional(DirectReader& r, std::uint8_t record, std::int32_t id, void* dest, std::uint32_t aux, int depth) {
    auto& out = *static_cast<std::optional<R>*>(dest);
    if (!out || !aux) {
        if (aux && !r.charge(sizeof(R) + defaultHeapBytes<R>())) return false;
        out.emplace();
    }
    return decodeRecord<R>(r, record, id, *out, depth);
}

/// The member value of a field whose object always comes as a reference: asks for it with
/// `take`, or answers `null()` for a null.
template <class Null>
[[gnu::always_inline]] inline bool referenceMember(DirectReader& r, DirectTake take, void* dest, int depth, Null null,
                                                   std::uint32_t aux = 0) {
    std::int32_t id = r.reference();
    if (id > 0) return r.expect(id, take, dest, aux, depth);
    return id == 0 && null();
}

// ---------------------------------------------------------------- primitives

template <>
struct Codec<bool> {
    static MemberType type() { return primitiveType(PrimitiveType::Boolean); }
    static void collect(SchemaSet&) {}
    static void write(GraphWriter& g, bool v) { g.stream().boolean(v); }
    static constexpr std::size_t kPutBytes = 1;
    static void put(ValuePut& p, bool v) { p.byte(v ? 1 : 0); }
    static void read(GraphBuilder&, const Value& v, bool& out) { out = v.bits != 0; }
    [[gnu::always_inline]] static bool member(DirectReader& r, bool& out, int) { return r.primitive(out); }
};

template <>
struct Codec<std::int32_t> {
    static MemberType type() { return primitiveType(PrimitiveType::Int32); }
    static void collect(SchemaSet&) {}
    static void write(GraphWriter& g, std::int32_t v) { g.stream().int32(v); }
    static constexpr std::size_t kPutBytes = 4;
    static void put(ValuePut& p, std::int32_t v) { p.raw(v); }
    static void read(GraphBuilder&, const Value& v, std::int32_t& out) { out = static_cast<std::int32_t>(v.bits); }
    [[gnu::always_inline]] static bool member(DirectReader& r, std::int32_t& out, int) { return r.primitive(out); }
};

template <>
struct Codec<std::int64_t> {
    static MemberType type() { return primitiveType(PrimitiveType::Int64); }
    static void collect(SchemaSet&) {}
    static void write(GraphWriter& g, std::int64_t v) { g.stream().int64(v); }
    static constexpr std::size_t kPutBytes = 8;
    static void put(ValuePut& p, std::int64_t v) { p.raw(v); }
    static void read(GraphBuilder&, const Value& v, std::int64_t& out) { out = v.bits; }
    [[gnu::always_inline]] static bool member(DirectReader& r, std::int64_t& out, int) { return r.primitive(out); }
};

template <>
struct Codec<float> {
    static MemberType type() { return primitiveType(PrimitiveType::Single); }
    static void collect(SchemaSet&) {}
    static void write(GraphWriter& g, float v) { g.stream().single(v); }
    static constexpr std::size_t kPutBytes = 4;
    static void put(ValuePut& p, float v) { p.raw(v); }
    static void read(GraphBuilder&, const Value& v, float& out) {
        auto u = static_cast<std::uint32_t>(v.bits);
        std::memcpy(&out, &u, 4);
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, float& out, int) { return r.primitive(out); }
};

// ---------------------------------------------------------------- strings

/// True when `s` is well-formed UTF-8 (what the reader accepts).
bool isValidUtf8(std::string_view s);

template <>
struct Codec<std::optional<std::string>> {
    static MemberType type() { return {BinaryType::String, PrimitiveType::None, {}}; }
    static void collect(SchemaSet&) {}
    static void write(GraphWriter& g, const std::optional<std::string>& v) {
        if (!v) return g.stream().objectNull();
        if (!isValidUtf8(*v)) refuseWrite(g, "string \"", *v, "\" is not valid UTF-8");
        g.stream().objectString(g.newId(), *v);
    }
    [[gnu::always_inline]] static void read(GraphBuilder& b, const Value& v, std::optional<std::string>& out) {
        if (v.kind == Value::Kind::Null) return out.reset();
        Node* n = b.use(v, NodeKind::String);
        if (!n || !b.charge(static_cast<std::size_t>(n->length))) return;
        const char* text = reinterpret_cast<const char*>(b.data(*n));
        if (out) out->assign(text, static_cast<std::size_t>(n->length));  // keeps the storage it has
        else out.emplace(text, static_cast<std::size_t>(n->length));
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, std::optional<std::string>& out, int depth) {
        std::int32_t id = r.reference();
        if (id == 0) return makeEmpty(out), true;
        if (id > 0) return r.expect(id, &take, &out, 0, depth);
        std::uint8_t record;  // written in place, as the writer does
        return r.objectInPlace(record, id) && take(r, record, id, &out, 0, depth);
    }
    static bool take(DirectReader& r, std::uint8_t record, std::int32_t, void* dest, std::uint32_t, int) {
        auto& out = *static_cast<std::optional<std::string>*>(dest);
        std::string_view s;
        if (!r.string(record, s) || !r.charge(s.size())) return false;
        if (!out) {
            out.emplace(s);
        } else {  // keeps the storage it has; resizing within it is cheaper than a general assign
            out->resize(s.size());
            if (!s.empty()) std::memcpy(out->data(), s.data(), s.size());
        }
        return true;
    }
};

// ---------------------------------------------------------------- primitive arrays

template <ArrayElement P>
void writePrimitives(GraphWriter& g, const P* data, std::size_t count, std::int32_t id) {
    auto n = static_cast<std::int32_t>(count);
    if constexpr (std::same_as<P, bool>) {
        g.stream().booleanArrayHeader(id, n);
        for (std::size_t i = 0; i < count; ++i) g.stream().boolean(data[i]);
    } else {
        g.stream().primitiveArray(id, primitiveOf<P>(), data, n);
    }
}

/// Copies an Int32 or Single array node into `out` (room for the node's length).
template <ArrayElement P>
    requires(!std::same_as<P, bool>)
void readPrimitives(GraphBuilder& b, const Node& n, P* out) {
    auto count = static_cast<std::size_t>(n.length);
    if (count) std::memcpy(out, b.data(n), count * sizeof(P));
}

template <std::size_t N>
struct Codec<std::array<float, N>> {
    static MemberType type() { return primitiveArrayType(PrimitiveType::Single); }
    static void collect(SchemaSet&) {}
    static void write(GraphWriter& g, const std::array<float, N>& v) {
        g.stream().memberReference(g.defer(&deferred, v.data()));
    }
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const std::array<float, N>& v) {
        p.reference(p.g.defer(&GraphWriter::floatArrays, v.data(), N));
    }
    static void deferred(GraphWriter& g, const void* p, std::size_t, std::int32_t id) {
        g.stream().singleArray<N>(id, static_cast<const float*>(p));
    }
    [[gnu::always_inline]] static void read(GraphBuilder& b, const Value& v, std::array<float, N>& out) {
        if (v.kind == Value::Kind::Null) return b.failWith("is null, expected ", N, " floats");
        Node* n = b.use(v, NodeKind::PrimitiveArray);
        if (!n || !b.expectPrimitive(*n, PrimitiveType::Single)) return;
        if (static_cast<std::size_t>(n->length) != N) return b.failWith("expected ", N, " floats, found ", n->length);
        std::memcpy(out.data(), b.data(*n), N * sizeof(float));
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, std::array<float, N>& out, int depth) {
        return referenceMember(r, &DirectReader::takeFloats, out.data(), depth, [] { return false; }, N);
    }
};

template <ArrayElement P>
struct Codec<std::optional<std::vector<P>>> {
    static MemberType type() { return primitiveArrayType(primitiveOf<P>()); }
    static void collect(SchemaSet&) {}
    static void write(GraphWriter& g, const std::optional<std::vector<P>>& v) {
        if (!v) return g.stream().objectNull();
        g.stream().memberReference(g.defer(&deferred, &*v));
    }
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const std::optional<std::vector<P>>& v) {
        if (!v) return p.null();
        p.reference(p.g.defer(&deferred, &*v));
    }
    static void deferred(GraphWriter& g, const void* p, std::size_t, std::int32_t id) {
        const auto& v = *static_cast<const std::vector<P>*>(p);
        if constexpr (std::same_as<P, bool>) {
            g.stream().booleanArrayHeader(id, static_cast<std::int32_t>(v.size()));
            for (bool x : v) g.stream().boolean(x);
        } else {
            writePrimitives<P>(g, v.data(), v.size(), id);
        }
    }
    static void read(GraphBuilder& b, const Value& v, std::optional<std::vector<P>>& out) {
        if (v.kind == Value::Kind::Null) return out.reset();
        Node* n = b.use(v, NodeKind::PrimitiveArray);
        if (!n || !b.expectPrimitive(*n, primitiveOf<P>())) return;
        if (!b.charge(static_cast<std::size_t>(n->length) * sizeof(P))) return;
        if (!out) out.emplace();
        out->resize(static_cast<std::size_t>(n->length));
        if constexpr (std::same_as<P, bool>) {
            const std::uint8_t* src = b.data(*n);
            for (std::size_t i = 0; i < out->size(); ++i) {
                if (src[i] > 1)
                    return b.failWith("entry ", i, ": boolean byte ", static_cast<int>(src[i]), " is neither 0 nor 1");
                (*out)[i] = src[i] != 0;
            }
        } else {
            readPrimitives<P>(b, *n, out->data());
        }
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, std::optional<std::vector<P>>& out, int depth) {
        return referenceMember(r, &take, &out, depth, [&] { return makeEmpty(out), true; });
    }
    static bool take(DirectReader& r, std::uint8_t record, std::int32_t, void* dest, std::uint32_t, int) {
        auto& out = *static_cast<std::optional<std::vector<P>>*>(dest);
        std::int32_t length;
        const std::uint8_t* data;
        if (!r.primitiveArray(record, primitiveOf<P>(), length, data)) return false;
        auto count = static_cast<std::size_t>(length);
        if (!r.charge(count * sizeof(P))) return false;
        if (!out) out.emplace();
        out->resize(count);
        if constexpr (std::same_as<P, bool>) {
            for (std::size_t i = 0; i < count; ++i) {
                if (data[i] > 1) return false;
                (*out)[i] = data[i] != 0;
            }
        } else if (count) {
            std::memcpy(out->data(), data, count * sizeof(P));
        }
        return true;
    }
};

// ---------------------------------------------------------------- records and arrays of records

template <Record R>
struct Codec<std::optional<R>> {
    static MemberType type() { return classType(std::string(R::kClassName)); }
    static void collect(SchemaSet& s) { collectRecord<R>(s); }
    static void write(GraphWriter& g, const std::optional<R>& v) {
        if (!v) return g.stream().objectNull();
        g.stream().memberReference(g.defer(&writeRecord<R>, &*v));
    }
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const std::optional<R>& v) {
        if (!v) return p.null();
        p.reference(p.g.defer(&writeRecord<R>, &*v));
    }
    static void read(GraphBuilder& b, const Value& v, std::optional<R>& out) {
        if (v.kind == Value::Kind::Null) return out.reset();
        Node* n = b.use(v, NodeKind::Class);
        if (!n || !b.expectClass(*n, recordSchema<R>())) return;
        if (!out) {
            if (!b.charge(sizeof(R) + defaultHeapBytes<R>())) return;
            out.emplace();
        }
        buildRecord<R>(b, *n, *out);
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, std::optional<R>& out, int depth) {
        std::int32_t id = r.reference();
        if (id > 0) return r.expect(id, &takeOptional<R>, &out, 1, depth);
        return id == 0 && (makeEmpty(out), true);
    }
};

template <Record R>
struct Codec<std::optional<std::vector<std::optional<R>>>> {
    using Array = std::vector<std::optional<R>>;
    static MemberType type() { return classType(cat(R::kClassName, "[]")); }
    static void collect(SchemaSet& s) {
        collectRecord<R>(s);
        s.addArrayElement(recordElementType<R>());
    }
    static void write(GraphWriter& g, const std::optional<Array>& v) {
        if (!v) return g.stream().objectNull();
        g.stream().memberReference(g.defer(&deferred, &*v));
    }
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const std::optional<Array>& v) {
        if (!v) return p.null();
        p.reference(p.g.defer(&deferred, &*v));
    }
    static void deferred(GraphWriter& g, const void* p, std::size_t, std::int32_t id) {
        const Array& a = *static_cast<const Array*>(p);
        g.stream().binaryArrayHeader(id, BinaryArrayType::Single, static_cast<std::int32_t>(a.size()),
                                     recordElementType<R>(), g.libraryId());
        std::int32_t nulls = 0;
        for (const std::optional<R>& e : a) {
            if (!e) {
                ++nulls;
                continue;
            }
            if (nulls) g.stream().nullRun(nulls);
            nulls = 0;
            g.stream().memberReference(g.defer(&writeRecord<R>, &*e));
        }
        if (nulls) g.stream().nullRun(nulls);
    }
    static void read(GraphBuilder& b, const Value& v, std::optional<Array>& out) {
        if (v.kind == Value::Kind::Null) return out.reset();
        Node* n = b.use(v, NodeKind::ObjectArray);
        if (!n || !b.expectElements(*n, recordElementType<R>())) return;
        if (!b.charge(static_cast<std::size_t>(n->length) * sizeof(std::optional<R>))) return;
        if (!out) out.emplace();
        out->clear();
        out->resize(static_cast<std::size_t>(n->length));
        for (const Value& e : b.values(*n)) {
            Node* en = b.use(e, NodeKind::Class);
            if (!en || !b.expectClass(*en, recordSchema<R>())) return b.atIndex(e.position);
            auto& slot = (*out)[static_cast<std::size_t>(e.position)];
            slot.emplace();
            buildRecord<R>(b, *en, *slot);
            if (!b.ok()) return b.atIndex(e.position);
        }
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, std::optional<Array>& out, int depth) {
        return referenceMember(r, &take, &out, depth, [&] { return makeEmpty(out), true; });
    }
    static bool take(DirectReader& r, std::uint8_t record, std::int32_t, void* dest, std::uint32_t, int depth) {
        auto& out = *static_cast<std::optional<Array>*>(dest);
        std::int32_t length;
        if (!r.objectArray(record, recordElementType<R>(), length) ||
            !r.charge(static_cast<std::size_t>(length) * sizeof(std::optional<R>)))
            return false;
        if (!out) out.emplace();
        out->clear();
        out->resize(static_cast<std::size_t>(length));
        std::optional<R>* slots = out->data();
        return r.entries(length, [&](std::int64_t i, std::int32_t id) {
            return r.expect(id, &takeOptional<R>, &slots[i], 0, depth);
        });
    }
};

// ---------------------------------------------------------------- enumerations

template <Enumeration E>
struct Codec<E> {
    static MemberType type() { return classType(std::string(nrbfClassName(E{}))); }
    static void collect(SchemaSet& s) { s.addClass(&enumSchema<E>()); }
    static void write(GraphWriter& g, E v) {
        auto x = static_cast<std::int32_t>(v);
        if (x < 0 || static_cast<std::size_t>(x) >= nrbfEnumNames(E{}).size())
            refuseWrite(g, "value ", x, " is not a ", nrbfClassName(E{}));
        g.beginClass(enumSchema<E>(), g.newId());
        g.stream().int32(x);
    }
    [[gnu::always_inline]] static void read(GraphBuilder& b, const Value& v, E& out) {
        if (v.kind == Value::Kind::Null) return b.failWith("is null, expected a ", nrbfClassName(E{}));
        Node* n = b.use(v, NodeKind::Class);
        if (!n || !b.expectClass(*n, enumSchema<E>())) return;
        std::int64_t x = b.values(*n)[0].bits;
        if (x < 0 || static_cast<std::size_t>(x) >= nrbfEnumNames(E{}).size())
            return b.failWith("value ", x, " is not a ", nrbfClassName(E{}));
        out = static_cast<E>(x);
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, E& out, int depth) {
        std::int32_t id = r.reference();
        if (id > 0) return r.expect(id, &take, &out, 0, depth);
        std::uint8_t record;  // written in place, as the writer does
        return id < 0 && r.objectInPlace(record, id) && take(r, record, id, &out, 0, depth);
    }
    static bool take(DirectReader& r, std::uint8_t record, std::int32_t id, void* dest, std::uint32_t, int) {
        std::int32_t x;
        if (!r.isClass(record, id, enumSchema<E>()) || !r.primitive(x)) return false;
        if (x < 0 || static_cast<std::size_t>(x) >= nrbfEnumNames(E{}).size()) return false;
        *static_cast<E*>(dest) = static_cast<E>(x);
        return true;
    }
};

// ---------------------------------------------------------------- the jagged float table

template <int A, int B, int C>
struct Codec<JaggedFloat3<A, B, C>> {
    using Table = JaggedFloat3<A, B, C>;
    static const MemberType& middleType() {
        static const MemberType t = systemType(std::string(kSingleJagged2Name));
        return t;
    }
    static const MemberType& innerType() {
        static const MemberType t = primitiveArrayType(PrimitiveType::Single);
        return t;
    }
    static MemberType type() { return systemType(std::string(kSingleJagged3Name)); }
    static void collect(SchemaSet& s) {
        s.addArrayElement(middleType());
        s.addArrayElement(innerType());
        s.stageRowsOf(C);
    }
    static void write(GraphWriter& g, const Table& v) {
        if (v.values.size() != Table::kSize)
            refuseWrite(g, "table of ", v.values.size(), " values, expected ", A, "x", B, "x", C);
        g.stream().memberReference(g.defer(&outer, &v));
    }
    static void outer(GraphWriter& g, const void* p, std::size_t, std::int32_t id) {
        g.stream().binaryArrayHeader(id, BinaryArrayType::Jagged, A, middleType(), g.libraryId());
        std::int32_t first = g.deferRun(&middle, p, 0, A);
        g.stream().memberReferences(first, A);
    }
    static void middle(GraphWriter& g, const void* p, std::size_t a, std::int32_t id) {
        g.stream().binaryArrayHeader(id, BinaryArrayType::Jagged, B, innerType(), g.libraryId());
        std::int32_t first = g.deferBlock(&rows, p, a * B, B);
        g.stream().memberReferences(first, B);
    }
    // the B rows of one middle array, from table row `row` on
    static void rows(GraphWriter& g, const void* p, std::size_t row, std::int32_t id) {
        const Table& t = *static_cast<const Table*>(p);
        if (t.values.size() != Table::kSize) {  // refused already; keep the stream's shape
            for (int k = 0; k < B; ++k) g.stream().primitiveArray(id + k, PrimitiveType::Single, nullptr, 0);
            return;
        }
        g.stream().singleRows(id, t.values.data() + row * C, B, C);
    }

    /// Fails unless object array `n` has exactly `length` entries and none is null.
    static bool full(GraphBuilder& b, const Node& n, int length) {
        if (n.length != length) {
            b.failWith("expected ", length, " entries, found ", n.length);
            return false;
        }
        std::int64_t k = 0;
        for (const Value& e : b.values(n)) {
            if (e.position != k) break;
            k += e.entries();
        }
        if (k == length) return true;
        b.fail("is null");
        b.atIndex(k);
        return false;
    }
    /// Fails unless `in` (the node of row `e`) is a row of C floats.
    static bool isRow(GraphBuilder& b, const Value& e, const Node* in) {
        if (in && in->primitive == PrimitiveType::Single && in->length == C) return true;
        if (in) {
            if (b.expectPrimitive(*in, PrimitiveType::Single)) b.failWith("expected ", C, " floats, found ", in->length);
            b.atIndex(e.position);
        }
        return false;
    }
    static void read(GraphBuilder& b, const Value& v, Table& out) {
        if (v.kind == Value::Kind::Null) return b.failWith("is null, expected a table of ", A, "x", B, "x", C);
        Node* o = b.use(v, NodeKind::ObjectArray);
        if (!o || !b.expectElements(*o, middleType()) || !full(b, *o, A)) return;
        if (out.values.size() != Table::kSize && !b.charge(Table::kSize * sizeof(float))) return;
        // The parser copied every float array of C entries aside in stream order. While row k of
        // the table (full() makes k run 0, 1, 2...) is the k-th row copied aside, nothing is
        // copied here and the table takes those rows whole at the end; from the first row out of
        // that order on, rows are copied in from the stream (the rows before it from aside).
        bool inOrder = true;
        for (const Value& mv : b.values(*o)) {
            Node* m = b.use(mv, NodeKind::ObjectArray);
            if (!m || !b.expectElements(*m, innerType()) || !full(b, *m, B)) return b.atIndex(mv.position);
            for (const Value& iv : b.values(*m)) {
                std::size_t row = static_cast<std::size_t>(mv.position) * B + static_cast<std::size_t>(iv.position);
                if (iv.kind == Value::Kind::ReferenceRun && inOrder && b.takeRun(iv, row, C)) continue;
                for (std::int64_t k = 0; k < iv.entries(); ++k, ++row) {
                    Value e = iv.kind == Value::Kind::ReferenceRun ? iv.entry(k) : iv;
                    Node* in = b.use(e, NodeKind::PrimitiveArray);
                    if (!isRow(b, e, in)) return b.atIndex(mv.position);
                    if (inOrder && b.stagedAt(*in, row)) continue;
                    if (inOrder) {
                        inOrder = false;
                        out.values.resize(Table::kSize);
                        if (row) copyBytes(out.values.data(), b.stagedRows(), row * C * sizeof(float));
                    }
                    copyBytes(out.values.data() + row * C, b.data(*in), C * sizeof(float));
                }
            }
        }
        if (inOrder && !b.takeRows(out.values, Table::kSize)) {
            // in order, but more rows of this length were copied aside than the table holds
            out.values.resize(Table::kSize);
            copyBytes(out.values.data(), b.stagedRows(), Table::kSize * sizeof(float));
        }
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, Table& out, int depth) {
        return referenceMember(r, &takeOuter, &out, depth, [] { return false; });
    }
    // the outer array: A references to the middle arrays, none null
    static bool takeOuter(DirectReader& r, std::uint8_t record, std::int32_t, void* dest, std::uint32_t, int depth) {
        auto& out = *static_cast<Table*>(dest);
        std::int32_t length;
        if (!r.objectArray(record, middleType(), length) || length != A) return false;
        if (out.values.size() != Table::kSize) {
            if (!r.charge(Table::kSize * sizeof(float))) return false;
            out.values.resize(Table::kSize);
        }
        for (std::uint32_t a = 0; a < A; ++a) {
            std::int32_t id = r.reference();
            if (id <= 0 || !r.expect(id, &takeMiddle, &out, a, depth)) return false;
        }
        return true;
    }
    // middle array `a`: B references to rows with consecutive ids, as the writer numbers them
    static bool takeMiddle(DirectReader& r, std::uint8_t record, std::int32_t, void* dest, std::uint32_t a, int depth) {
        std::int32_t length;
        if (!r.objectArray(record, innerType(), length) || length != B) return false;
        std::int32_t first = r.reference();
        if (first <= 0 || first > INT32_MAX - B) return false;
        for (std::int32_t k = 1; k < B; ++k)
            if (r.reference() != first + k) return false;
        return r.expectBlock(first, B, &takeRows, dest, a * B, depth);
    }
    // the B rows of middle array aux / B, one after another
    static bool takeRows(DirectReader& r, std::uint8_t record, std::int32_t id, void* dest, std::uint32_t row, int) {
        float* out = static_cast<Table*>(dest)->values.data() + static_cast<std::size_t>(row) * C;
        return r.floatRows(record, id, out, B, C);
    }
};

// ---------------------------------------------------------------- generic lists

/// Checks the list object of a list field and answers its count and backing array value, or
/// nullptr on failure.
inline const Value* listParts(GraphBuilder& b, const Value& v, const ClassSchema& schema, std::int32_t& count) {
    Node* n = b.use(v, NodeKind::Class);
    if (!n || !b.expectClass(*n, schema)) return nullptr;
    std::span<const Value> parts = b.values(*n);
    count = static_cast<std::int32_t>(parts[1].bits);
    if (count < 0) {
        b.failWith("count ", count, " is negative");
        return nullptr;
    }
    return &parts[0];
}

template <>
struct ListCodec<std::optional<std::vector<std::int32_t>>> {
    using List = std::vector<std::int32_t>;
    static MemberType type() { return systemType(std::string(kIntListName)); }
    static void collect(SchemaSet& s) { s.addClass(&intListSchema()); }
    static void write(GraphWriter& g, const std::optional<List>& v) {
        if (!v) return g.stream().objectNull();
        g.stream().memberReference(g.defer(&deferred, &*v));
    }
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const std::optional<List>& v) {
        if (!v) return p.null();
        p.reference(p.g.defer(&deferred, &*v));
    }
    static void deferred(GraphWriter& g, const void* p, std::size_t, std::int32_t id) {
        const List& l = *static_cast<const List*>(p);
        auto n = static_cast<std::int32_t>(l.size());
        g.beginClass(intListSchema(), id);
        g.stream().memberReference(g.defer(&items, p));
        g.stream().int32(n);  // _size
        g.stream().int32(n);  // _version: as if filled by one addition per entry
    }
    static void items(GraphWriter& g, const void* p, std::size_t, std::int32_t id) {
        const List& l = *static_cast<const List*>(p);
        writePrimitives<std::int32_t>(g, l.data(), l.size(), id);
    }
    static void read(GraphBuilder& b, const Value& v, std::optional<List>& out) {
        if (v.kind == Value::Kind::Null) return out.reset();
        std::int32_t count = 0;
        const Value* items = listParts(b, v, intListSchema(), count);
        if (!items) return;
        if (!out) out.emplace();
        out->clear();
        if (items->kind == Value::Kind::Null) {
            if (count) b.failWith("count ", count, " without a backing array");
            return;
        }
        Node* a = b.use(*items, NodeKind::PrimitiveArray);
        if (!a || !b.expectPrimitive(*a, PrimitiveType::Int32)) return;
        if (count > a->length) return b.failWith("count ", count, " is larger than its backing array (", a->length, ")");
        if (!b.charge(static_cast<std::size_t>(count) * 4)) return;
        out->resize(static_cast<std::size_t>(count));
        if (count) std::memcpy(out->data(), b.data(*a), static_cast<std::size_t>(count) * 4);
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, std::optional<List>& out, int depth) {
        return referenceMember(r, &takeList, &out, depth, [&] { return makeEmpty(out), true; });
    }
    static bool takeList(DirectReader& r, std::uint8_t record, std::int32_t id, void* dest, std::uint32_t, int depth) {
        auto& out = *static_cast<std::optional<List>*>(dest);
        std::int32_t items = 0, count = 0, version = 0;
        if (!r.isClass(record, id, intListSchema()) || (items = r.reference()) < 0 || !r.primitive(count) ||
            !r.primitive(version) || count < 0)
            return false;
        if (!out) out.emplace();
        out->clear();
        if (items == 0) return count == 0;
        return r.expect(items, &takeItems, &out, static_cast<std::uint32_t>(count), depth);
    }
    static bool takeItems(DirectReader& r, std::uint8_t record, std::int32_t, void* dest, std::uint32_t count, int) {
        auto& out = **static_cast<std::optional<List>*>(dest);
        std::int32_t length;
        const std::uint8_t* data;
        if (!r.primitiveArray(record, PrimitiveType::Int32, length, data) || count > static_cast<std::uint32_t>(length) ||
            !r.charge(std::size_t{count} * 4))
            return false;
        out.resize(count);
        if (count) std::memcpy(out.data(), data, std::size_t{count} * 4);
        return true;
    }
};

template <Record R>
struct ListCodec<std::vector<R>> {
    using List = std::vector<R>;
    static MemberType type() { return systemType(recordListName<R>()); }
    static void collect(SchemaSet& s) {
        s.addClass(&recordListSchema<R>());
        collectRecord<R>(s);
        s.addArrayElement(recordElementType<R>());
    }
    static void write(GraphWriter& g, const List& v) { g.stream().memberReference(g.defer(&deferred, &v)); }
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const List& v) { p.reference(p.g.defer(&deferred, &v)); }
    static void deferred(GraphWriter& g, const void* p, std::size_t, std::int32_t id) {
        const List& l = *static_cast<const List*>(p);
        auto n = static_cast<std::int32_t>(l.size());
        g.beginClass(recordListSchema<R>(), id);
        g.stream().memberReference(g.defer(&items, p));
        g.stream().int32(n);  // _size
        g.stream().int32(n);  // _version
    }
    static void items(GraphWriter& g, const void* p, std::size_t, std::int32_t id) {
        const List& l = *static_cast<const List*>(p);
        g.stream().binaryArrayHeader(id, BinaryArrayType::Single, static_cast<std::int32_t>(l.size()),
                                     recordElementType<R>(), g.libraryId());
        for (const R& e : l) g.stream().memberReference(g.defer(&writeRecord<R>, &e));
    }
    static void read(GraphBuilder& b, const Value& v, List& out) {
        if (v.kind == Value::Kind::Null) return out.clear();  // read as an empty list
        std::int32_t count = 0;
        const Value* items = listParts(b, v, recordListSchema<R>(), count);
        if (!items) return;
        if (items->kind == Value::Kind::Null) {
            if (count) b.failWith("count ", count, " without a backing array");
            return out.clear();
        }
        Node* a = b.use(*items, NodeKind::ObjectArray);
        if (!a || !b.expectElements(*a, recordElementType<R>())) return;
        if (count > a->length) return b.failWith("count ", count, " is larger than its backing array (", a->length, ")");
        if (!b.charge(static_cast<std::size_t>(count) * (sizeof(R) + defaultHeapBytes<R>()))) return;
        out.resize(static_cast<std::size_t>(count));  // entries already there are overwritten, field by field
        std::span<const Value> entries = b.values(*a);
        for (std::int32_t k = 0; k < count; ++k) {
            if (static_cast<std::size_t>(k) >= entries.size() || entries[static_cast<std::size_t>(k)].position != k) {
                b.fail("is null");
                return b.atIndex(k);
            }
            Node* en = b.use(entries[static_cast<std::size_t>(k)], NodeKind::Class);
            if (!en || !b.expectClass(*en, recordSchema<R>())) return b.atIndex(k);
            buildRecord<R>(b, *en, out[static_cast<std::size_t>(k)]);
            if (!b.ok()) return b.atIndex(k);
        }
    }
    [[gnu::always_inline]] static bool member(DirectReader& r, List& out, int depth) {
        return referenceMember(r, &takeList, &out, depth, [&] { return makeEmpty(out), true; });
    }
    static bool takeList(DirectReader& r, std::uint8_t record, std::int32_t id, void* dest, std::uint32_t, int depth) {
        auto& out = *static_cast<List*>(dest);
        std::int32_t items = 0, count = 0, version = 0;
        if (!r.isClass(record, id, recordListSchema<R>()) || (items = r.reference()) < 0 || !r.primitive(count) ||
            !r.primitive(version) || count < 0)
            return false;
        if (items == 0) return count == 0 && (out.clear(), true);
        return r.expect(items, &takeItems, &out, static_cast<std::uint32_t>(count), depth);
    }
    static bool takeItems(DirectReader& r, std::uint8_t record, std::int32_t, void* dest, std::uint32_t count, int depth) {
        auto& out = *static_cast<List*>(dest);
        std::int32_t length;
        if (!r.objectArray(record, recordElementType<R>(), length) || count > static_cast<std::uint32_t>(length) ||
            !r.charge(std::size_t{count} * (sizeof(R) + defaultHeapBytes<R>())))
            return false;
        out.resize(count);  // entries already there are overwritten, field by field
        R* entries = out.data();
        std::uint32_t found = 0;  // references at entries 0, 1, 2... as each is at a later entry
        bool ok = r.entries(length, [&](std::int64_t i, std::int32_t ref) {
            return static_cast<std::uint32_t>(i) < count && (++found, r.expect(ref, &takeRecord<R>, &entries[i], 0, depth));
        });
        return ok && found == count;
    }
};

}  // namespace tarvex::nrbf

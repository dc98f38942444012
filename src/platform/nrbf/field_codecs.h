/*
 * Turns field values into stream values and back, one codec for each kind of field. A codec with
 * put() writes a slot of at most kPutBytes: the value itself, or a null or a reference to an
 * object queued with GraphWriter::defer, whose record finish() writes later from the address it
 * was given. So what is being written must stay alive and in place until finish() returns. Strings
 * and enumerations use write() and put their record straight into the stream. Reading an object
 * goes through GraphBuilder::use(), then the type check and, where memory may grow, charge(),
 * before anything is copied. A failed read returns nothing: the failure stays in the builder,
 * where ok() shows it.
 */
#pragma once
// The codecs of plain fields (see codecs.h): primitives, strings, primitive arrays, records and
// arrays of records, enumerations.
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nrbf/record_walks.h"

namespace tarvex::nrbf {

// ---------------------------------------------------------------- primitives

template <>
struct Codec<bool> {
    static MemberType type() { return primitiveType(PrimitiveType::Boolean); }
    static void collect(SchemaSet&) {}
    static constexpr std::size_t kPutBytes = 1;
    static void put(ValuePut& p, bool v) { p.byte(v ? 1 : 0); }
    static void read(GraphBuilder&, const Value& v, bool& out) { out = v.bits != 0; }
};

template <>
struct Codec<std::int32_t> {
    static MemberType type() { return primitiveType(PrimitiveType::Int32); }
    static void collect(SchemaSet&) {}
    static constexpr std::size_t kPutBytes = 4;
    static void put(ValuePut& p, std::int32_t v) { p.raw(v); }
    // Int32 values are held sign-extended to 64 bits, so narrowing gives back the number, negative
    // ones included.
    static void read(GraphBuilder&, const Value& v, std::int32_t& out) { out = static_cast<std::int32_t>(v.bits); }
};

template <>
struct Codec<std::int64_t> {
    static MemberType type() { return primitiveType(PrimitiveType::Int64); }
    static void collect(SchemaSet&) {}
    static constexpr std::size_t kPutBytes = 8;
    static void put(ValuePut& p, std::int64_t v) { p.raw(v); }
    static void read(GraphBuilder&, const Value& v, std::int64_t& out) { out = v.bits; }
};

template <>
struct Codec<float> {
    static MemberType type() { return primitiveType(PrimitiveType::Single); }
    static void collect(SchemaSet&) {}
    static constexpr std::size_t kPutBytes = 4;
    static void put(ValuePut& p, float v) { p.raw(v); }
    static void read(GraphBuilder&, const Value& v, float& out) {
        // The bits hold the float's pattern, not its number: 1.0f arrives as 0x3F800000
        // (1065353216). A plain cast to float would give 1065353216.0, so the pattern is copied
        // byte for byte.
        auto u = static_cast<std::uint32_t>(v.bits);
        std::memcpy(&out, &u, 4);
    }
};

// ---------------------------------------------------------------- strings

/// True when `s` is well-formed UTF-8 (what the reader accepts).
bool isValidUtf8(std::string_view s);

template <>
struct Codec<std::optional<std::string>> {
    static MemberType type() { return {BinaryType::String, PrimitiveType::None, {}}; }
    static void collect(SchemaSet&) {}
    static void write(GraphWriter& g, const std::optional<std::string>& v) {
        // An absent string becomes a null record; an empty one is still written as a string with
        // an id, so the two stay distinct.
        if (!v) return g.stream().objectNull();
        if (!isValidUtf8(*v)) refuseWrite(g, "string \"", *v, "\" is not valid UTF-8");
        g.stream().objectString(g.newId(), *v);
    }
    static void read(GraphBuilder& b, const Value& v, std::optional<std::string>& out) {
        if (v.kind == Value::Kind::Null) return out.reset();
        Node* n = b.use(v, NodeKind::String);
        // Strings may be shared, so one string in the stream can be copied into many fields.
        // Charging each copy keeps a long string that is referenced many times within the budget.
        if (!n || !b.charge(static_cast<std::size_t>(n->length))) return;
        const char* text = reinterpret_cast<const char*>(b.data(*n));
        if (out) out->assign(text, static_cast<std::size_t>(n->length));  // keeps the storage it has
        else out.emplace(text, static_cast<std::size_t>(n->length));
    }
};

// ---------------------------------------------------------------- primitive arrays

template <ArrayElement P>
void writePrimitives(GraphWriter& g, const P* data, std::size_t count, std::int32_t id) {
    auto n = static_cast<std::int32_t>(count);
    // Booleans go out one at a time behind their own header; the other element types are handed
    // over as one block.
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
    // With no elements, `out` may be the null data() of an empty vector, which memcpy must not be
    // given even for zero bytes.
    if (count) std::memcpy(out, b.data(n), count * sizeof(P));
}

template <std::size_t N>
struct Codec<std::array<float, N>> {
    static MemberType type() { return primitiveArrayType(PrimitiveType::Single); }
    static void collect(SchemaSet&) {}
    // A reference takes one byte of record type and four of id.
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const std::array<float, N>& v) {
        // Queued as floatArrays itself, because that function recognises its neighbours in the
        // queue by this address and writes float arrays queued in a row in a single call. N
        // travels as `extra`, the element count.
        p.reference(p.g.defer(&GraphWriter::floatArrays, v.data(), N));
    }
    static void read(GraphBuilder& b, const Value& v, std::array<float, N>& out) {
        // A fixed array has no absent state, so null is a failure here, unlike in the optional
        // codecs.
        if (v.kind == Value::Kind::Null) return b.failWith("is null, expected ", N, " floats");
        Node* n = b.use(v, NodeKind::PrimitiveArray);
        if (!n || !b.expectPrimitive(*n, PrimitiveType::Single)) return;
        // The copy below takes exactly N floats, so the length must match: for N = 3, an array of
        // 4 is refused, not cut short.
        if (static_cast<std::size_t>(n->length) != N) return b.failWith("expected ", N, " floats, found ", n->length);
        std::memcpy(out.data(), b.data(*n), N * sizeof(float));
    }
};

template <ArrayElement P>
struct Codec<std::optional<std::vector<P>>> {
    static MemberType type() { return primitiveArrayType(primitiveOf<P>()); }
    static void collect(SchemaSet&) {}
    // Room for a reference; a null needs only one byte of it.
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const std::optional<std::vector<P>>& v) {
        if (!v) return p.null();
        // The vector's own address is queued, not its data(), since a vector of bool has no array
        // of bool to point to. deferred() casts it back to the same vector type.
        p.reference(p.g.defer(&deferred, &*v));
    }
    static void deferred(GraphWriter& g, const void* p, std::size_t, std::int32_t id) {
        const auto& v = *static_cast<const std::vector<P>*>(p);
        // A vector of bool packs its entries as bits, so they are read out through its iterators
        // and cannot go through writePrimitives().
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
        // Charged before the resize, so a length from the stream cannot cause an allocation beyond
        // the budget: 1000 floats take 4000 bytes from it.
        if (!b.charge(static_cast<std::size_t>(n->length) * sizeof(P))) return;
        if (!out) out.emplace();
        out->resize(static_cast<std::size_t>(n->length));
        if constexpr (std::same_as<P, bool>) {
            const std::uint8_t* src = b.data(*n);
            for (std::size_t i = 0; i < out->size(); ++i) {
                // The bytes are checked here, entry by entry: 1, 0, 2 fails at entry 2. The
                // entries before it have already been stored by then.
                if (src[i] > 1)
                    return b.failWith("entry ", i, ": boolean byte ", static_cast<int>(src[i]), " is neither 0 nor 1");
                (*out)[i] = src[i] != 0;
            }
        } else {
            readPrimitives<P>(b, *n, out->data());
        }
    }
};

// ---------------------------------------------------------------- records and arrays of records

template <Record R>
struct Codec<std::optional<R>> {
    static MemberType type() { return classType(std::string(R::kClassName)); }
    static void collect(SchemaSet& s) { collectRecord<R>(s); }
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const std::optional<R>& v) {
        if (!v) return p.null();
        p.reference(p.g.defer(&writeRecord<R>, &*v));
    }
    static void read(GraphBuilder& b, const Value& v, std::optional<R>& out) {
        if (v.kind == Value::Kind::Null) return out.reset();
        Node* n = b.use(v, NodeKind::Class);
        // Schemas are compared by address, so recordSchema() has to answer the very object that
        // the schema set holds for this class.
        if (!n || !b.expectClass(*n, recordSchema<R>())) return;
        // Only a record created here is charged; one that is already present is filled in place
        // and keeps its storage.
        if (!out) {
            if (!b.charge(sizeof(R) + defaultHeapBytes<R>())) return;
            out.emplace();
        }
        buildRecord<R>(b, *n, *out);
    }
};

template <Record R>
struct Codec<std::optional<std::vector<std::optional<R>>>> {
    using Array = std::vector<std::optional<R>>;
    static MemberType type() { return classType(cat(R::kClassName, "[]")); }
    static void collect(SchemaSet& s) {
        collectRecord<R>(s);
        // The element type has to be in the set too, since read() checks the array's element type
        // against it through expectElements().
        s.addArrayElement(recordElementType<R>());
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
        // Neighbouring nulls are gathered into one run, written just before the next reference: A,
        // null, null, B, null becomes a reference, a run of 2, a reference and a run of 1.
        std::int32_t nulls = 0;
        for (const std::optional<R>& e : a) {
            if (!e) {
                ++nulls;
                continue;
            }
            if (nulls) g.stream().nullRun(nulls);
            nulls = 0;
            // defer() only queues the record, so all of the array's entries are written before the
            // first element's record.
            g.stream().memberReference(g.defer(&writeRecord<R>, &*e));
        }
        // Nulls at the end have no reference after them to flush them, yet the length in the
        // header counts them.
        if (nulls) g.stream().nullRun(nulls);
    }
    static void read(GraphBuilder& b, const Value& v, std::optional<Array>& out) {
        if (v.kind == Value::Kind::Null) return out.reset();
        Node* n = b.use(v, NodeKind::ObjectArray);
        if (!n || !b.expectElements(*n, recordElementType<R>())) return;
        // A few bytes of null run can stand for a great many entries, so the array's size in the
        // stream does not limit its length; the budget does.
        if (!b.charge(static_cast<std::size_t>(n->length) * sizeof(std::optional<R>))) return;
        if (!out) out.emplace();
        // Emptied first so that every slot starts out absent. The loop below fills only the
        // entries that have a value, and a plain resize would leave old records in the others.
        out->clear();
        out->resize(static_cast<std::size_t>(n->length));
        // Each value carries its index in `position`: for A, null, null, B the loop fills slots 0
        // and 3.
        for (const Value& e : b.values(*n)) {
            Node* en = b.use(e, NodeKind::Class);
            if (!en || !b.expectClass(*en, recordSchema<R>())) return b.atIndex(e.position);
            auto& slot = (*out)[static_cast<std::size_t>(e.position)];
            slot.emplace();
            buildRecord<R>(b, *en, *slot);
            // The index is added after the steps that buildRecord() may have left, as the path is
            // gathered from the inside out.
            if (!b.ok()) return b.atIndex(e.position);
        }
    }
};

// ---------------------------------------------------------------- enumerations

template <Enumeration E>
struct Codec<E> {
    // An enumeration travels as an object of its own class with the number as an Int32 member, not
    // as a bare Int32.
    static MemberType type() { return classType(std::string(nrbfClassName(E{}))); }
    static void collect(SchemaSet& s) { s.addClass(&enumSchema<E>()); }
    static void write(GraphWriter& g, E v) {
        auto x = static_cast<std::int32_t>(v);
        // Valid numbers are the indexes of the name list: with three names, 0 to 2. read() applies
        // the same limits, so what passes here is accepted there.
        if (x < 0 || static_cast<std::size_t>(x) >= nrbfEnumNames(E{}).size())
            refuseWrite(g, "value ", x, " is not a ", nrbfClassName(E{}));
        g.beginClass(enumSchema<E>(), g.newId());
        g.stream().int32(x);
    }
    static void read(GraphBuilder& b, const Value& v, E& out) {
        if (v.kind == Value::Kind::Null) return b.failWith("is null, expected a ", nrbfClassName(E{}));
        Node* n = b.use(v, NodeKind::Class);
        if (!n || !b.expectClass(*n, enumSchema<E>())) return;
        // The class check above comes first because it ensures that the node has the enumeration's
        // member to take. The number stays 64 bits wide until its range is checked.
        std::int64_t x = b.values(*n)[0].bits;
        if (x < 0 || static_cast<std::size_t>(x) >= nrbfEnumNames(E{}).size())
            return b.failWith("value ", x, " is not a ", nrbfClassName(E{}));
        out = static_cast<E>(x);
    }
};

}  // namespace tarvex::nrbf

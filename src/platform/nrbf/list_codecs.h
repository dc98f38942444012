/*
 * Writes and reads a generic list as two stream objects: a list object with a reference, a count
 * and a version, and the array it refers to. On writing, put leaves only a reference in the owning
 * record and defers the list object, which in turn defers its array; a record array defers its
 * elements as well. On reading, listParts checks the list object, then read checks the array
 * against the count and charges the memory before resizing the output. Failures are left in the
 * GraphBuilder.
 */
#pragma once
// The codecs of the runtime's generic lists (see codecs.h): List<Int32> and List<R>, each a list
// object with a backing array whose length may exceed the count.
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/nrbf/record_walks.h"

namespace tarvex::nrbf {

// ---------------------------------------------------------------- generic lists

/// Checks the list object of a list field and answers its count and backing array value, or
/// nullptr on failure.
inline const Value* listParts(GraphBuilder& b, const Value& v, const ClassSchema& schema, std::int32_t& count) {
    Node* n = b.use(v, NodeKind::Class);
    if (!n || !b.expectClass(*n, schema)) return nullptr;
    std::span<const Value> parts = b.values(*n);
    // Values follow the schema's member order: 0 is _items, 1 is _size. _version is not looked at.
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
    // The larger of put's two outcomes: a reference takes one byte of record type and four of id,
    // a null one byte. Room is reserved from this figure and ValuePut does not check it, so it
    // must grow with put.
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const std::optional<List>& v) {
        if (!v) return p.null();
        // The list is passed by address, not copied, so it must stay in place until deferred and
        // items have run.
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
        // Null and empty stay distinct: null resets the optional, while a count of 0 leaves an
        // empty vector in it.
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
        // A longer array is fine: count 3 over length 4 takes the first three. The check also
        // keeps the memcpy below inside the array.
        if (count > a->length) return b.failWith("count ", count, " is larger than its backing array (", a->length, ")");
        if (!b.charge(static_cast<std::size_t>(count) * 4)) return;
        out->resize(static_cast<std::size_t>(count));
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (count) std::memcpy(out->data(), b.data(*a), static_cast<std::size_t>(count) * 4);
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
        // The array holds references only. Each record is handed on by address, so the vector must
        // not reallocate before writeRecord has run.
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
            // Nulls have no entry, so slot k is filled only if entry k has position k. With
            // positions 0 and 2 and count 3, k = 1 finds position 2, and index 1 is reported as
            // null. Nulls at or beyond count are not examined.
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
};

}  // namespace tarvex::nrbf

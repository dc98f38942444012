#pragma once
// The codec of the jagged float table (see codecs.h): float[A][B][C] as an array of arrays of
// float arrays, its rows written and read as blocks.
#include <cstdint>
#include <vector>

#include "platform/nrbf/jagged_float3.h"
#include "platform/nrbf/record_walks.h"

namespace tarvex::nrbf {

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
    static constexpr std::size_t kPutBytes = 5;
    static void put(ValuePut& p, const Table& v) {
        if (v.values.size() != Table::kSize)
            refuseWrite(p.g, "table of ", v.values.size(), " values, expected ", A, "x", B, "x", C);
        p.reference(p.g.defer(&outer, &v));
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

}  // namespace tarvex::nrbf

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
};

}  // namespace tarvex::nrbf

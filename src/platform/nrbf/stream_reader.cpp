#include "platform/nrbf/stream_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/nrbf/fast_values.h"
#include "platform/nrbf/stream_cursor.h"
#include "platform/nrbf/text.h"

namespace tarvex::nrbf {

bool isValidUtf8(std::string_view s);

namespace {

class Parser : StreamCursor {
public:
    Parser(std::span<const std::uint8_t> in, const SchemaSet& set, Graph& g) : StreamCursor(in, set), g_(g) {}

    Status run();

private:
    // --- records ---
    /// Parses a referenceable record whose type byte is already read; answers its object id.
    std::int32_t object(std::uint8_t type, std::size_t at, int depth);
    /// An object of a class read before it, whose record type byte is already read.
    std::int32_t classWithId(std::size_t at, int depth) {
        if (!need(8, "object and metadata ids")) return 0;
        std::int32_t id, meta;
        std::memcpy(&id, p_, 4);
        std::memcpy(&meta, p_ + 4, 4);
        p_ += 8;
        const Node* m = g_.find(meta);
        if (!m || m->kind != NodeKind::Class) return badMetadata(id, meta, at);
        return classValues(id, m->type, at, depth);
    }
    [[gnu::cold]] std::int32_t badMetadata(std::int32_t id, std::int32_t meta, std::size_t at) {
        failWith("object ", id, " at byte ", at, " reuses the class of object ", meta,
                 ", which is not a class read before it");
        return 0;
    }
    std::int32_t classValues(std::int32_t id, int classIndex, std::size_t at, int depth);
    /// Takes the values of members `k`, `k + 1`... at the cursor into the values from `first` on,
    /// as far as they are primitives, nulls and references and the bytes left surely hold them;
    /// answers the first member it did not take.
    std::size_t fastValues(const ClassSchema& c, const ClassPlan& plan, std::size_t first, std::size_t k);
    std::int32_t binaryArray(std::size_t at, int depth);
    /// Takes the member references at the cursor as entries `i`, `i + 1`... of an array whose
    /// values start at `values` (`count` of `slots` used). With `runs`, references to consecutive
    /// ids at consecutive entries join into one ReferenceRun value.
    void references(Value* values, std::uint32_t& count, std::size_t slots, std::int64_t& i, std::int64_t length,
                    bool runs);
    std::int32_t primitiveArray(std::size_t at);
    /// Refuses the primitive array at `at` whose header the cursor has just passed.
    [[gnu::cold]] std::int32_t badArray(std::int32_t id, std::int32_t length, std::uint8_t pt,
                                                       std::size_t at);
    std::int32_t objectString(std::size_t at);
    /// A member value that is not a primitive: null, reference or an inline object.
    Value referenceValue(int depth, const ClassSchema& c, const MemberSchema& m);
    Value primitiveValue(PrimitiveType t, const ClassSchema& c, const MemberSchema& m);
    /// The new node of object `id`, or nullptr (and the parse failed). The reference holds until
    /// the next node is added.
    Node* addNode(std::int32_t id, NodeKind kind, std::size_t at);
    /// Refuses object id `id` of the record at `at` (not positive, too large, or defined twice).
    [[gnu::cold]] std::size_t badId(std::int32_t id, std::size_t at);
    /// Takes the rows that follow the staged row `id` at the top level as the writer puts them:
    /// the same header but for the next id. Stops at the first record that is anything else or
    /// that the general walk would treat in any other way, and leaves it to that walk.
    void stageRun(std::int32_t id);
    /// Stores a value field by field: a whole copy of the padded struct makes the compiler read
    /// it back across two stores, which stalls on every member.
    void setValue(std::size_t at, const Value& v) {
        Value& d = g_.values[at];
        d.bits = v.bits;
        d.position = v.position;
        d.kind = v.kind;
    }
    /// Copies the float array at the cursor (`bytes` long, already checked) aside as the next row.
    void stageRow(Node& n, std::size_t bytes);

    Graph& g_;
    std::size_t maxId_ = static_cast<std::size_t>(end_ - begin_) / 5 + 16;
    std::size_t maxDefined_ = 0;  ///< largest id with a node of its own
    /// Index of the array element type "float array", whose arrays keep consecutive references
    /// as runs; -1 when the schema has none.
    int rowElement_ = set_.findArrayElement(BinaryType::PrimitiveArray, PrimitiveType::Single, {});
    const std::int32_t rowFloats_ = set_.rowFloats();  ///< length of the float arrays copied aside; 0 for none
};

Node* Parser::addNode(std::int32_t id, NodeKind kind, std::size_t at) {
    // every object takes at least five bytes of the stream (its record, or the reference that
    // numbered it), so ids beyond a fifth of the stream's size are never needed; the bound keeps
    // the id-indexed node table within a small multiple of the stream's size
    auto uid = static_cast<std::size_t>(id);
    if (id <= 0 || uid > maxId_) return badId(id, at), nullptr;
    if (uid >= g_.nodes.size()) g_.nodes.resize(std::min(std::max(uid + 1, g_.nodes.size() * 2), maxId_ + 1));
    Node& n = g_.nodes[uid];
    if (n.stamp == g_.generation || (!g_.runs.empty() && id < g_.runs.back().end() && g_.runOf(id)))
        return badId(id, at), nullptr;
    maxDefined_ = std::max(maxDefined_, uid);
    n = Node{};
    n.stamp = g_.generation;
    n.kind = kind;
    n.offset = static_cast<std::uint32_t>(at);
    return &n;
}

std::size_t Parser::badId(std::int32_t id, std::size_t at) {
    if (id <= 0) failWith("object id ", id, " at byte ", at, " is not positive");
    else if (static_cast<std::size_t>(id) > maxId_)
        failWith("object id ", id, " at byte ", at, " is too large for a stream of ", end_ - begin_, " bytes");
    else failWith("object id ", id, " at byte ", at, " is defined twice");
    return 0;
}

void Parser::stageRow(Node& n, std::size_t bytes) {
    // Copying the rows while walking them reads each byte once: the walk finds the next record
    // in memory the copy has just brought in, and a table in order then takes the rows whole.
    auto len = static_cast<std::size_t>(n.length);
    std::size_t need = (g_.rowCount + 1) * len;
    if (need > g_.rows.size()) {
        // grow by doubling, but never beyond what the rest of the stream could still hold
        std::size_t more = std::min(std::max(g_.rows.size(), need), (remaining() - bytes) / 4);
        g_.rows.resize(need + more);
    }
    g_.rowLength = len;
    if (bytes) std::memcpy(g_.rows.data() + g_.rowCount * len, p_, bytes);
    n.staged = static_cast<std::int32_t>(g_.rowCount++);
}

void Parser::stageRun(std::int32_t id) {
    // Rows become a run only above every id defined so far and every earlier run: then no row of
    // the run can have been defined before it, and addNode refuses any later record that claims
    // one of its ids.
    if (static_cast<std::size_t>(id) != maxDefined_ || (!g_.runs.empty() && id < g_.runs.back().end())) return;
    const auto uidFirst = static_cast<std::size_t>(id);
    const std::int32_t length = g_.nodes[uidFirst].length;
    const auto len = static_cast<std::size_t>(length);
    const std::size_t bytes = len * 4, record = 10 + bytes;
    const std::uint8_t* q = p_;
    float* rows = g_.rows.data();
    std::size_t rowCount = g_.rowCount;
    const std::size_t rowRoom = g_.rows.size() / std::max<std::size_t>(len, 1);
    std::int32_t next = id + 1;
    while (static_cast<std::size_t>(end_ - q) >= record && static_cast<std::size_t>(next) <= maxId_ && rowCount < rowRoom) {
        std::int32_t nextId, nextLength;
        std::memcpy(&nextId, q + 1, 4);
        std::memcpy(&nextLength, q + 5, 4);
        if (q[0] != static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive) ||
            q[9] != static_cast<std::uint8_t>(PrimitiveType::Single) || nextLength != length || nextId != next)
            break;
        std::memcpy(rows + rowCount * len, q + 10, bytes);
        ++rowCount;
        q += record;
        ++next;
    }
    if (next == id + 1) return;  // no row follows: the first keeps its node
    Node& first = g_.nodes[uidFirst];
    RowRun r;
    r.firstId = id;
    r.count = next - id;
    r.length = length;
    r.offset = first.offset;
    r.firstRow = static_cast<std::uint32_t>(first.staged);
    first.stamp = 0;  // the run stands for it now
    g_.runs.push_back(r);
    g_.rowCount = rowCount;
    p_ = q;
    // the builder may give any row a node; the table must not move while it holds nodes
    if (static_cast<std::size_t>(next) > g_.nodes.size()) g_.nodes.resize(static_cast<std::size_t>(next));
}

Status Parser::run() {
    if (Status s = header(g_.rootId); !s) return s;

    while (!failed_) {
        if (p_ == end_) {
            fail("truncated: the stream ends before its end record");
            break;
        }
        std::size_t at = offset();
        std::uint8_t t = *p_++;
        switch (static_cast<RecordType>(t)) {
            case RecordType::MessageEnd:
                if (p_ != end_) failWith(remaining(), " extra bytes after the end record at byte ", at);
                return failed_ ? Status::failure(error_) : Status();
            case RecordType::BinaryLibrary: library(at); break;
            case RecordType::ArraySinglePrimitive:
                if (std::int32_t id = primitiveArray(at); !failed_ && g_.nodes[static_cast<std::size_t>(id)].staged >= 0)
                    stageRun(id);
                break;
            case RecordType::ClassWithId: classWithId(at, 0); break;
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray: object(t, at, 0); break;
            default: failWith("unexpected ", recordLabel(t), " at byte ", at); break;
        }
    }
    return Status::failure(error_);
}

std::int32_t Parser::object(std::uint8_t type, std::size_t at, int depth) {
    if (depth > kMaxInlineDepth) {
        failWith("objects nested more than ", kMaxInlineDepth, " deep at byte ", at);
        return 0;
    }
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId: return classWithId(at, depth);
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            bool system = type == static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes);
            std::int32_t id = i32("object id");
            int c = classHeader(system, at);
            if (failed_) return 0;
            return classValues(id, c, at, depth);
        }
        case RecordType::BinaryObjectString: return objectString(at);
        case RecordType::BinaryArray: return binaryArray(at, depth);
        case RecordType::ArraySinglePrimitive: return primitiveArray(at);
        default: failWith("unexpected ", recordLabel(type), " at byte ", at); return 0;
    }
}

Value Parser::primitiveValue(PrimitiveType t, const ClassSchema& c, const MemberSchema& m) {
    Value v;
    std::size_t n = primitiveSize(t);
    if (n == 0) {  // the schemas hold none, but a value of unknown size must never be read
        failWith("member '", m.name, "' of ", c.name, " has a primitive type that save files do not use");
        return v;
    }
    if (remaining() < n) {
        failWith("truncated at byte ", offset(), ": member '", m.name, "' of ", c.name, " needs ", n, " bytes");
        return v;
    }
    const std::uint8_t* q = p_;
    bool taken = false;
    switch (t) {
        case PrimitiveType::Boolean: taken = takeValue<ClassPlan::Boolean>(q, v); break;
        case PrimitiveType::Int32: taken = takeValue<ClassPlan::Int32>(q, v); break;
        case PrimitiveType::Int64: taken = takeValue<ClassPlan::Int64>(q, v); break;
        default: taken = takeValue<ClassPlan::Single>(q, v); break;
    }
    if (!taken) {  // only a boolean byte is ever refused
        failWith("member '", m.name, "' of ", c.name, " at byte ", offset(), ": boolean byte ", static_cast<int>(*p_),
                 " is neither 0 nor 1");
        return v;
    }
    p_ = q;
    return v;
}

Value Parser::referenceValue(int depth, const ClassSchema& c, const MemberSchema& m) {
    Value v;
    std::size_t at = offset();
    if (p_ == end_) {
        failWith("truncated at byte ", at, ": member '", m.name, "' of ", c.name, " is missing");
        return v;
    }
    std::uint8_t t = *p_++;
    switch (static_cast<RecordType>(t)) {
        case RecordType::ObjectNull: return v;
        case RecordType::MemberReference:
            v.kind = Value::Kind::Reference;
            v.bits = i32("reference id");
            return v;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
            v.kind = Value::Kind::Reference;
            v.bits = object(t, at, depth + 1);
            return v;
        default:
            failWith("member '", m.name, "' of ", c.name, " at byte ", at, ": unexpected ", recordLabel(t));
            return v;
    }
}

std::int32_t Parser::classValues(std::int32_t id, int classIndex, std::size_t at, int depth) {
    Node* node = addNode(id, NodeKind::Class, at);
    if (!node) return 0;
    const ClassSchema& c = set_.classAt(classIndex);
    const ClassPlan& plan = set_.planAt(classIndex);
    const std::size_t members = plan.codes.size();
    std::size_t first = g_.addValues(members);
    node->type = classIndex;
    node->first = static_cast<std::uint32_t>(first);
    node->count = static_cast<std::uint32_t>(members);
    for (std::size_t k = fastValues(c, plan, first, 0); k < members && !failed_;
         k = fastValues(c, plan, first, k + 1)) {
        // one value the fast walk left: an object in place, or a value to refuse
        const MemberSchema& m = c.members[k];
        // nested objects may append values, so write by index
        Value v = m.type.binary == BinaryType::Primitive ? primitiveValue(m.type.primitive, c, m)
                                                         : referenceValue(depth, c, m);
        setValue(first + k, v);
    }
    return id;
}

std::size_t Parser::fastValues(const ClassSchema& c, const ClassPlan& plan, std::size_t first, std::size_t k) {
    if (failed_ || remaining() < plan.maxBytesFrom[k]) return k;
    const std::uint8_t* q = p_;
    Value* out = g_.values.data() + first;
    if (c.fast) {
        k = c.fast(q, out, k);
    } else {
        ValueTaker t{q, out, k};
        for (std::size_t n = plan.codes.size(); t.member < n && !t.stopped;) {
            switch (plan.codes[t.member]) {
                case ClassPlan::Boolean: t.take<ClassPlan::Boolean>(); break;
                case ClassPlan::Int32: t.take<ClassPlan::Int32>(); break;
                case ClassPlan::Int64: t.take<ClassPlan::Int64>(); break;
                case ClassPlan::Single: t.take<ClassPlan::Single>(); break;
                case ClassPlan::Reference: t.take<ClassPlan::Reference>(); break;
                case ClassPlan::OtherPrimitive: t.take<ClassPlan::OtherPrimitive>(); break;
            }
        }
        k = t.k;
    }
    p_ = q;
    return k;
}

std::int32_t Parser::objectString(std::size_t at) {
    std::int32_t id = i32("object id");
    std::string_view s = lps("string");
    if (failed_) return 0;
    auto* data = reinterpret_cast<const std::uint8_t*>(s.data());
    if (!isValidUtf8(s)) {
        failWith("string object ", id, " at byte ", at, " is not valid UTF-8");
        return 0;
    }
    Node* node = addNode(id, NodeKind::String, at);
    if (!node) return 0;
    node->first = static_cast<std::uint32_t>(data - begin_);
    node->length = static_cast<std::int32_t>(s.size());
    return id;
}

std::int32_t Parser::primitiveArray(std::size_t at) {
    const std::uint8_t* q = p_;
    const auto left = static_cast<std::size_t>(end_ - q);
    if (left < 9) return need(9, "array header"), 0;
    std::int32_t id, length;
    std::memcpy(&id, q, 4);
    std::memcpy(&length, q + 4, 4);
    const std::uint8_t pt = q[8];
    // element sizes of the types save files use, by type code; 0 for the others
    static constexpr std::uint8_t kSize[32] = {0, 1, 0, 0, 0, 0, 0, 0, 4, 0, 0, 4};
    const std::size_t size = pt < 32 ? kSize[pt] : 0;
    if (size == 0 || length < 0 || static_cast<std::size_t>(length) * size > left - 9) {
        p_ = q + 9;
        return badArray(id, length, pt, at);
    }
    const std::size_t bytes = static_cast<std::size_t>(length) * size;
    Node* node = addNode(id, NodeKind::PrimitiveArray, at);
    if (!node) return 0;
    node->primitive = static_cast<PrimitiveType>(pt);
    node->first = static_cast<std::uint32_t>(at + 10);
    node->length = length;
    p_ = q + 9;
    if (length == rowFloats_ && pt == static_cast<std::uint8_t>(PrimitiveType::Single)) stageRow(*node, bytes);
    p_ += bytes;
    return id;
}

std::int32_t Parser::badArray(std::int32_t id, std::int32_t length, std::uint8_t pt, std::size_t at) {
    auto t = static_cast<PrimitiveType>(pt);
    if (t != PrimitiveType::Boolean && t != PrimitiveType::Int32 && t != PrimitiveType::Single) {
        std::string_view n = primitiveTypeName(pt);
        failWith("array ", id, " at byte ", at, " has element type ",
                 n.empty() ? cat("#", static_cast<int>(pt)) : std::string(n), ", which save files do not use");
    } else if (length < 0) {
        failWith("array ", id, " at byte ", at, " has negative length ", length);
    } else {
        std::size_t bytes = static_cast<std::size_t>(length) * primitiveSize(t);
        failWith("array ", id, " at byte ", at, " claims ", length, " elements (", bytes, " bytes), only ",
                 remaining(), " bytes left");
    }
    return 0;
}

void Parser::references(Value* values, std::uint32_t& count, std::size_t slots, std::int64_t& i,
                        std::int64_t length, bool runs) {
    constexpr auto kReference = static_cast<std::uint8_t>(RecordType::MemberReference);
    const std::uint8_t* q = p_;
    std::uint32_t c = count;
    std::int64_t k = i;
    while (k < length && c < slots && end_ - q >= 5 && q[0] == kReference) {
        std::int32_t ref;
        std::memcpy(&ref, q + 1, 4);
        q += 5;
        std::int64_t n = 1;
        if (runs && ref > 0) {
            for (std::int32_t next; k + n < length && end_ - q >= 5 && q[0] == kReference; q += 5, ++n) {
                std::memcpy(&next, q + 1, 4);
                if (next != ref + n) break;
            }
        }
        Value& v = values[c++];
        v.bits = n == 1 ? ref : ref | (n << 32);
        v.position = static_cast<std::int32_t>(k);
        v.kind = n == 1 ? Value::Kind::Reference : Value::Kind::ReferenceRun;
        k += n;
    }
    p_ = q;
    count = c;
    i = k;
}

std::int32_t Parser::binaryArray(std::size_t at, int depth) {
    std::int32_t id = i32("object id");
    std::uint8_t kind = u8("array kind");
    std::int32_t rank = i32("array rank");
    if (failed_) return 0;
    if (kind != static_cast<std::uint8_t>(BinaryArrayType::Single) &&
        kind != static_cast<std::uint8_t>(BinaryArrayType::Jagged)) {
        failWith("array ", id, " at byte ", at, " has layout ", static_cast<int>(kind),
                 "; only one-dimensional arrays are used");
        return 0;
    }
    if (rank != 1) {
        failWith("array ", id, " at byte ", at, " has rank ", rank, "; only one-dimensional arrays are used");
        return 0;
    }
    std::int32_t length = i32("array length");
    auto binary = static_cast<BinaryType>(u8("array element type"));
    if (failed_) return 0;
    PrimitiveType primitive = PrimitiveType::None;
    std::string_view typeName;
    std::int32_t lib = 0;
    switch (binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: primitive = static_cast<PrimitiveType>(u8("primitive type")); break;
        case BinaryType::SystemClass: typeName = lps("element type name"); break;
        case BinaryType::Class:
            typeName = lps("element type name");
            lib = i32("library id");
            break;
        default: break;
    }
    if (failed_) return 0;
    int elementIndex = set_.findArrayElement(binary, primitive, typeName);
    if (elementIndex < 0) {
        MemberType element{binary, primitive, std::string(typeName)};
        failWith("array ", id, " at byte ", at, " of ", element.describe(), " is not part of the save format");
        return 0;
    }
    if (binary == BinaryType::Class && !knownLibrary(lib)) {
        failWith("array ", id, " at byte ", at, " names library ", lib, ", which is not defined before it");
        return 0;
    }
    if (length < 0) {
        failWith("array ", id, " at byte ", at, " has negative length ", length);
        return 0;
    }
    // No bound on the length from the bytes left: one run of nulls stands for up to 2^31 entries
    // in five bytes. What a length may cost is charged when the array is built.
    Node* node = addNode(id, NodeKind::ObjectArray, at);
    if (!node) return 0;
    // a non-null entry takes at least five bytes, which bounds the slots reserved for them
    std::size_t slots = std::min(static_cast<std::size_t>(length), remaining() / 5);
    std::size_t first = g_.addValues(slots);
    node->type = elementIndex;
    node->first = static_cast<std::uint32_t>(first);
    node->length = length;
    std::uint32_t count = 0;
    std::int64_t i = 0;
    const bool runs = elementIndex == rowElement_;
    while (i < length && !failed_) {
        std::size_t eat = offset();
        if (remaining() >= 5 && *p_ == static_cast<std::uint8_t>(RecordType::MemberReference) && count < slots) {
            references(g_.values.data() + first, count, slots, i, length, runs);
            continue;
        }
        std::uint8_t t = u8("array entry");
        if (failed_) break;
        std::int64_t run = 0;
        switch (static_cast<RecordType>(t)) {
            case RecordType::ObjectNull: run = 1; break;
            case RecordType::ObjectNullMultiple256: run = u8("null count"); break;
            case RecordType::ObjectNullMultiple: run = i32("null count"); break;
            case RecordType::MemberReference:
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive: {
                Value v;
                v.kind = Value::Kind::Reference;
                v.position = static_cast<std::int32_t>(i);
                v.bits = t == static_cast<std::uint8_t>(RecordType::MemberReference) ? i32("reference id")
                                                                                      : object(t, eat, depth + 1);
                if (failed_) break;
                if (count >= slots) {
                    failWith("array ", id, " at byte ", at, " has more entries than its bytes can hold");
                    break;
                }
                setValue(first + count++, v);
                ++i;
                continue;
            }
            default:
                failWith("array ", id, " entry ", i, " at byte ", eat, ": unexpected ", recordLabel(t));
                continue;
        }
        if (failed_) break;
        if (run <= 0 || run > length - i) {
            failWith("array ", id, " at byte ", eat, ": run of ", run, " nulls does not fit its ", length - i,
                     " remaining entries");
            break;
        }
        i += run;
    }
    g_.nodes[static_cast<std::size_t>(id)].count = count;  // entries may have added nodes since
    return id;
}

}  // namespace

Status parseStream(std::span<const std::uint8_t> bytes, const SchemaSet& schemas, Graph& graph) {
    graph.reset();
    Parser p(bytes, schemas, graph);
    return p.run();
}

}  // namespace tarvex::nrbf

namespace tarvex::nrbf {

Graph& scratchGraph() {
    thread_local Graph graph;
    return graph;
}

}  // namespace tarvex::nrbf

#include "platform/nrbf/direct_reader.h"

namespace tarvex::nrbf {

bool isValidUtf8(std::string_view s);

std::vector<Awaited>& scratchAwaitQueue() {
    thread_local std::vector<Awaited> queue;
    return queue;
}

namespace {

constexpr auto byte(RecordType t) { return static_cast<std::uint8_t>(t); }

// memcmp(a, b, n) == 0 for the short names of types, eight bytes at a time (the last eight
// overlapping the ones before), without a call
bool sameBytes(const std::uint8_t* a, const char* b, std::size_t n) {
    if (n < 8) return std::memcmp(a, b, n) == 0;
    std::uint64_t x, y, diff = 0;
    for (std::size_t i = 0; i + 8 < n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        diff |= x ^ y;
    }
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return (diff | (x ^ y)) == 0;
}

}  // namespace

DirectReader::DirectReader(std::span<const std::uint8_t> in, const SchemaSet& set, std::size_t budgetBytes)
    : StreamCursor(in, set), queue_(scratchAwaitQueue()), maxId_(in.size() / 5 + 16), budget_(budgetBytes) {}

bool DirectReader::run(DirectTake root, void* out) {
    // the records that carry an object id right after their type byte
    constexpr std::uint32_t kObjects =
        1u << byte(RecordType::ClassWithId) | 1u << byte(RecordType::SystemClassWithMembersAndTypes) |
        1u << byte(RecordType::ClassWithMembersAndTypes) | 1u << byte(RecordType::BinaryObjectString) |
        1u << byte(RecordType::BinaryArray) | 1u << byte(RecordType::ArraySinglePrimitive);
    std::int32_t rootId = 0;
    if (!header(rootId) || !expect(rootId, root, out, 0, 0)) return false;
    while (p_ != end_) {
        const std::uint8_t t = *p_++;
        if (t < 32 && (kObjects >> t & 1)) {
            if (remaining() < 4 || head_ == tail_) return false;
            std::int32_t id;
            std::memcpy(&id, p_, 4);
            p_ += 4;
            const Awaited a = q_[head_];   // a copy: the take may grow the queue, which moves it
            if (id != a.id) return false;  // not the record asked for first
            ++head_;
            if (!a.take(*this, t, id, a.dest, a.aux, a.depth)) return false;
        } else if (t == byte(RecordType::BinaryLibrary)) {
            library(offset() - 1);
            if (failed_) return false;
        } else {
            return t == byte(RecordType::MessageEnd) && p_ == end_ && head_ == tail_;
        }
    }
    return false;  // no end record
}

int DirectReader::classOf(std::uint8_t record, std::int32_t id) {
    if (record == byte(RecordType::ClassWithId)) {
        std::int32_t meta;
        if (remaining() < 4) return -1;
        std::memcpy(&meta, p_, 4);
        p_ += 4;
        if (meta <= 0) return -1;
        for (std::size_t slot = metadataSlot(meta); metadata_[slot].id; slot = (slot + 1) % kMetadataSlots)
            if (metadata_[slot].id == meta) return metadata_[slot].classIndex;
        return -1;
    }
    if (record != byte(RecordType::ClassWithMembersAndTypes) &&
        record != byte(RecordType::SystemClassWithMembersAndTypes))
        return -1;
    int index = classHeader(record == byte(RecordType::SystemClassWithMembersAndTypes), offset());
    // the record itself is the metadata later records of its class may reuse; the table keeps
    // at most half its slots full, and a stream with more class records than that is left to
    // the general reader
    if (failed_ || metadataCount_ >= kMetadataSlots / 2) return -1;
    std::size_t slot = metadataSlot(id);
    while (metadata_[slot].id) slot = (slot + 1) % kMetadataSlots;
    metadata_[slot] = {id, index};
    ++metadataCount_;
    return index;
}

bool DirectReader::longString(std::string_view& out) {
    out = lps("string");
    return !failed_ && isValidUtf8(out);
}

bool DirectReader::validUtf8(std::string_view s) { return isValidUtf8(s); }

bool DirectReader::objectArray(std::uint8_t record, const MemberType& element, std::int32_t& length) {
    if (record != byte(RecordType::BinaryArray) || remaining() < 10) return false;
    std::uint8_t kind = p_[0];
    std::int32_t rank;
    std::memcpy(&rank, p_ + 1, 4);
    std::memcpy(&length, p_ + 5, 4);
    if ((kind != static_cast<std::uint8_t>(BinaryArrayType::Single) &&
         kind != static_cast<std::uint8_t>(BinaryArrayType::Jagged)) ||
        rank != 1 || length < 0)
        return false;
    if (p_[9] != static_cast<std::uint8_t>(element.binary)) return false;
    p_ += 10;
    switch (element.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return u8("primitive type") == static_cast<std::uint8_t>(element.primitive) && !failed_;
        case BinaryType::SystemClass:
        case BinaryType::Class: {
            // the type name as the writer puts it, with a length of one byte, then for a class
            // the library id
            const std::string_view name = element.typeName;
            const std::size_t lib = element.binary == BinaryType::Class ? 4 : 0;
            if (name.size() >= 0x80 || remaining() < 1 + name.size() + lib || p_[0] != name.size() ||
                !sameBytes(p_ + 1, name.data(), name.size()))
                return false;
            p_ += 1 + name.size();
            if (!lib) return true;
            std::int32_t id;
            std::memcpy(&id, p_, 4);
            p_ += 4;
            return knownLibrary(id);
        }
        default:
            return false;
    }
}

std::int64_t DirectReader::nullRun() {
    if (remaining() >= 2 && *p_ == byte(RecordType::ObjectNullMultiple256)) {
        p_ += 2;
        return p_[-1];
    }
    if (remaining() >= 5 && *p_ == byte(RecordType::ObjectNullMultiple)) {
        std::int32_t n;
        std::memcpy(&n, p_ + 1, 4);
        p_ += 5;
        return n;
    }
    return 0;
}

bool DirectReader::takeFloats(DirectReader& r, std::uint8_t record, std::int32_t, void* dest, std::uint32_t length,
                              int) {
    std::int32_t n;
    const std::uint8_t* data;
    if (!r.primitiveArray(record, PrimitiveType::Single, n, data) || static_cast<std::uint32_t>(n) != length)
        return false;
    std::memcpy(dest, data, std::size_t{length} * 4);
    // cursor and queue head in locals: the copies below may write anywhere, as far as the
    // compiler knows, so the members would be read again after each
    const std::uint8_t* p = r.p_;
    const std::uint8_t* const end = r.end_;
    std::size_t head = r.head_;
    const std::size_t tail = r.tail_;
    const Awaited* q = r.q_;
    bool ok = true;
    for (;
         head != tail && q[head].take == &takeFloats && end - p >= 10 && p[0] == byte(RecordType::ArraySinglePrimitive);
         ++head) {
        const Awaited& a = q[head];
        std::int32_t id;
        std::memcpy(&id, p + 1, 4);
        std::memcpy(&n, p + 5, 4);
        const std::size_t bytes = std::size_t{a.aux} * 4;
        // anything else here would make the record's own take give up too
        if (id != a.id || static_cast<std::uint32_t>(n) != a.aux ||
            p[9] != static_cast<std::uint8_t>(PrimitiveType::Single) ||
            bytes > static_cast<std::size_t>(end - p) - 10) {
            ok = false;
            break;
        }
        // the lengths records have, as copies of a size the compiler knows
        if (a.aux == 3)
            std::memcpy(a.dest, p + 10, 12);
        else if (a.aux == 4)
            std::memcpy(a.dest, p + 10, 16);
        else
            std::memcpy(a.dest, p + 10, bytes);
        p += 10 + bytes;
    }
    r.p_ = p;
    r.head_ = head;
    return ok;
}

bool DirectReader::floatRows(std::uint8_t record, std::int32_t firstId, float* out, std::int32_t count,
                             std::int32_t length) {
    const auto bytes = static_cast<std::size_t>(length) * 4;
    std::int32_t n;
    const std::uint8_t* data;
    if (!primitiveArray(record, PrimitiveType::Single, n, data) || n != length) return false;
    std::memcpy(out, data, bytes);
    // the others follow as the writer puts them: the same header but for the next id
    const std::size_t recordBytes = 10 + bytes;
    for (std::int32_t k = 1; k < count; ++k) {
        if (remaining() < recordBytes) return false;
        std::int32_t id;
        std::memcpy(&id, p_ + 1, 4);
        std::memcpy(&n, p_ + 5, 4);
        if (p_[0] != byte(RecordType::ArraySinglePrimitive) || id != firstId + k || n != length ||
            p_[9] != static_cast<std::uint8_t>(PrimitiveType::Single))
            return false;
        std::memcpy(out + static_cast<std::size_t>(k) * static_cast<std::size_t>(length), p_ + 10, bytes);
        p_ += recordBytes;
    }
    return true;
}

}  // namespace tarvex::nrbf

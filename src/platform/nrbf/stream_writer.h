#pragma once
// Low-level writer of [MS-NRBF] records into a byte buffer. It writes what it is told; the graph
// writer (graph_writer.h) decides which records a value becomes.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/nrbf/bytes.h"
#include "platform/nrbf/schema.h"
#include "platform/nrbf/wire.h"

namespace tarvex::nrbf {

static_assert(std::endian::native == std::endian::little,
              "the stream is little-endian and is copied as it is in memory");

class StreamWriter {
public:
    explicit StreamWriter(Bytes& out) : out_(out) {}

    /// Serialization header naming the root object (major version 1, minor 0).
    void header(std::int32_t rootId);
    void library(std::int32_t id, std::string_view name);
    /// Class record with its member names and types; game classes name `libraryId`.
    void classWithMembersAndTypes(std::int32_t id, const ClassSchema& c, std::int32_t libraryId);
    /// A further object of a class already described by object `metadataId`.
    void classWithId(std::int32_t id, std::int32_t metadataId) {
        std::uint8_t* p = out_.append(9);
        p[0] = static_cast<std::uint8_t>(RecordType::ClassWithId);
        std::memcpy(p + 1, &id, 4);
        std::memcpy(p + 5, &metadataId, 4);
    }
    void objectString(std::int32_t id, std::string_view utf8);
    void memberReference(std::int32_t id) {
        std::uint8_t* p = out_.append(5);
        p[0] = static_cast<std::uint8_t>(RecordType::MemberReference);
        std::memcpy(p + 1, &id, 4);
    }
    void objectNull() { record(RecordType::ObjectNull); }
    /// `count` nulls inside an array, as one record (count >= 1).
    void nullRun(std::int32_t count);
    /// Single-dimension primitive array of Int32 or Single, copied from `data`.
    void primitiveArray(std::int32_t id, PrimitiveType t, const void* data, std::int32_t count) {
        std::size_t n = static_cast<std::size_t>(count) * primitiveSize(t);
        std::uint8_t* p = arrayHeader(id, t, count, n);
        if (n) std::memcpy(p, data, n);
    }
    /// `rows` Single arrays of `length` floats each, with ids from `firstId` on, copied from
    /// consecutive rows of `data`.
    void singleRows(std::int32_t firstId, const float* data, std::int32_t rows, std::int32_t length);
    /// References to `count` objects with ids from `firstId` on.
    void memberReferences(std::int32_t firstId, std::int32_t count);
    void booleanArrayHeader(std::int32_t id, std::int32_t count);
    /// Header of a one-dimensional array of objects; its elements follow as records.
    void binaryArrayHeader(std::int32_t id, BinaryArrayType kind, std::int32_t length,
                           const MemberType& element, std::int32_t libraryId);
    void messageEnd();

    void boolean(bool v) { *out_.append(1) = v ? 1 : 0; }
    void int32(std::int32_t v) { std::memcpy(out_.append(4), &v, 4); }
    void int64(std::int64_t v) { std::memcpy(out_.append(8), &v, 8); }
    void single(float v) { std::memcpy(out_.append(4), &v, 4); }
    void byte(std::uint8_t v) { *out_.append(1) = v; }
    /// Length-prefixed UTF-8 string (7-bit encoded length).
    void string(std::string_view s) {
        if (s.size() >= 0x80) return longString(s);
        std::uint8_t* p = out_.append(1 + s.size());
        p[0] = static_cast<std::uint8_t>(s.size());
        std::memcpy(p + 1, s.data(), s.size());
    }

    Bytes& bytes() { return out_; }

private:
    void record(RecordType t) { byte(static_cast<std::uint8_t>(t)); }
    /// Appends the header of a primitive array and room for its `bytes`; answers where they go.
    std::uint8_t* arrayHeader(std::int32_t id, PrimitiveType t, std::int32_t count, std::size_t bytes) {
        std::uint8_t* p = out_.append(10 + bytes);
        p[0] = static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive);
        std::memcpy(p + 1, &id, 4);
        std::memcpy(p + 5, &count, 4);
        p[9] = static_cast<std::uint8_t>(t);
        return p + 10;
    }
    /// string() of 128 bytes or more, whose length takes more than one byte.
    void longString(std::string_view s);
    void memberTypes(const ClassSchema& c, std::int32_t libraryId);
    void typeInfo(const MemberType& t, std::int32_t libraryId);

    Bytes& out_;
};

}  // namespace tarvex::nrbf

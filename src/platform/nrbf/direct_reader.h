#pragma once
// First way of reading a stream: one pass in the order the writer puts its records
// (graph_writer.h), each record decoded straight into the field that referred to it. The writer
// numbers objects as it first writes them and writes the records it defers in the order it
// deferred them. So here every new id must be larger than any before it, and a member that refers
// to a record still to come joins a queue, in whose order the records must then come.
//
// Anything else makes this reader give up: what the writer does not do (a record nobody asked for
// or out of that order, a shared object, an object in place other than a string or an
// enumeration), and anything a reader must refuse. The stream is then read again the general way
// (stream_reader.h, graph_builder.h), which takes every valid stream and says what is wrong with
// an invalid one; this reader never builds a message.
//
// It checks what the general reader checks on the same bytes (header, libraries, class shapes,
// lengths against the bytes left, element types, booleans, UTF-8, enumeration values, nesting,
// ids used once, the allocation budget), so whatever it takes the general reader takes too, and
// reads to the same record.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/nrbf/schema.h"
#include "platform/nrbf/stream_cursor.h"
#include "platform/nrbf/wire.h"

namespace tarvex::nrbf {

class DirectReader;

/// Decodes the record with object id `id`, whose type byte `record` and id the cursor has just
/// passed, into `dest`; `aux` is the caller's own argument and `depth` the nesting of the record
/// whose member asked for it. Answers false to give up.
using DirectTake = bool (*)(DirectReader& r, std::uint8_t record, std::int32_t id, void* dest, std::uint32_t aux,
                            int depth);

/// A record asked for and still to come.
struct Awaited {
    DirectTake take;
    void* dest;
    std::int32_t id;
    std::uint32_t aux;
    std::int32_t depth;
};

/// The calling thread's queue of awaited records, reused by every read on it.
std::vector<Awaited>& scratchAwaitQueue();

class DirectReader : StreamCursor {
public:
    /// `budgetBytes` bounds what the decoded data may allocate (as for the general reader).
    DirectReader(std::span<const std::uint8_t> in, const SchemaSet& set, std::size_t budgetBytes);

    /// Reads the whole stream, the root object with `root` into `out`; answers false when it gave up.
    bool run(DirectTake root, void* out);

    // ---- member values, at the cursor ----

    /// A primitive member value (bool, std::int32_t, std::int64_t or float).
    template <class T>
    [[gnu::always_inline]] bool primitive(T& out) {
        if (remaining() < sizeof(T)) return false;
        if constexpr (std::is_same_v<T, bool>) {
            if (*p_ > 1) return false;
            out = *p_ != 0;
        } else {
            // a typed store: a copy into `out` could, as far as the compiler knows, overwrite the
            // cursor, which it would then read again
            T v;
            std::memcpy(&v, p_, sizeof(T));
            out = v;
        }
        p_ += sizeof(T);
        return true;
    }
    /// A null (answers 0) or a reference (answers the id, which is positive); anything else
    /// answers -1 and leaves the cursor where it was.
    [[gnu::always_inline]] std::int32_t reference() {
        if (remaining() >= 5 && *p_ == static_cast<std::uint8_t>(RecordType::MemberReference)) {
            std::int32_t id;
            std::memcpy(&id, p_ + 1, 4);
            if (id <= 0) return -1;
            p_ += 5;
            return id;
        }
        if (p_ == end_ || *p_ != static_cast<std::uint8_t>(RecordType::ObjectNull)) return -1;
        ++p_;
        return 0;
    }
    /// Queues record `id`, still to come, to be decoded by `take` into `dest`.
    [[gnu::always_inline]] bool expect(std::int32_t id, DirectTake take, void* dest, std::uint32_t aux, int depth) {
        if (!fresh(id, 1)) return false;
        push({take, dest, id, aux, depth});
        return true;
    }
    /// Takes the `count` ids from `first` on, which must all be new, for one record that comes
    /// as `count` records (see floatRows).
    bool expectBlock(std::int32_t first, std::int32_t count, DirectTake take, void* dest, std::uint32_t aux,
                     int depth) {
        if (count < 1 || !fresh(first, count)) return false;
        push({take, dest, first, aux, depth});
        return true;
    }
    /// An object written in place of a member value: passes its record type byte and id and
    /// answers them. Only strings and class records are taken.
    [[gnu::always_inline]] bool objectInPlace(std::uint8_t& record, std::int32_t& id) {
        if (remaining() < 5) return false;
        record = *p_;
        if (record != static_cast<std::uint8_t>(RecordType::BinaryObjectString) &&
            record != static_cast<std::uint8_t>(RecordType::ClassWithId) &&
            record != static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes))
            return false;
        std::memcpy(&id, p_ + 1, 4);
        p_ += 5;
        return fresh(id, 1);
    }

    // ---- records, after their type byte and id ----

    /// The class of the class record `id`: its own class record, or the class of the record whose
    /// metadata it reuses. Answers true when that is `c`.
    [[gnu::always_inline]] bool isClass(std::uint8_t record, std::int32_t id, const ClassSchema& c) {
        int index = -1;
        std::int32_t meta;
        if (record == static_cast<std::uint8_t>(RecordType::ClassWithId) && remaining() >= 4 &&
            (std::memcpy(&meta, p_, 4), meta > 0) && metadata_[metadataSlot(meta)].id == meta) {
            // the usual case: a record of a class read before, found in its first slot
            index = metadata_[metadataSlot(meta)].classIndex;
            p_ += 4;
        } else {
            index = classOf(record, id);
        }
        return index >= 0 && &set_.classAt(index) == &c;
    }
    /// A string object.
    [[gnu::always_inline]] bool string(std::uint8_t record, std::string_view& out) {
        if (record != static_cast<std::uint8_t>(RecordType::BinaryObjectString) || p_ == end_) return false;
        if (*p_ >= 0x80 || remaining() - 1 < *p_) return longString(out);
        out = {reinterpret_cast<const char*>(p_ + 1), *p_};  // a length of one byte, the usual
        p_ += 1 + out.size();
        // plain ASCII needs no further check: eight bytes at a time, then the rest
        const std::uint8_t* text = p_ - out.size();
        std::uint64_t high = 0, word;
        std::size_t i = 0;
        for (; i + 8 <= out.size(); i += 8) {
            std::memcpy(&word, text + i, 8);
            high |= word;
        }
        for (; i < out.size(); ++i) high |= text[i];
        return (high & 0x8080808080808080ull) == 0 || validUtf8(out);
    }
    /// An array of primitives of type `t`: its length and where its data starts.
    [[gnu::always_inline]] bool primitiveArray(std::uint8_t record, PrimitiveType t, std::int32_t& length,
                                               const std::uint8_t*& data) {
        if (record != static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive) || remaining() < 5) return false;
        std::memcpy(&length, p_, 4);
        if (p_[4] != static_cast<std::uint8_t>(t) || length < 0) return false;
        std::size_t bytes = static_cast<std::size_t>(length) * primitiveSize(t);
        if (bytes > remaining() - 5) return false;
        data = p_ + 5;
        p_ += 5 + bytes;
        return true;
    }
    /// An object array of `element`s, up to its entries: answers its length.
    bool objectArray(std::uint8_t record, const MemberType& element, std::int32_t& length);
    /// The `length` entries of an object array: calls each(i, id) for a reference at entry i and
    /// skips nulls and runs of nulls; anything else gives up, as does each() answering false.
    template <class F>
    [[gnu::always_inline]] bool entries(std::int64_t length, F&& each) {
        for (std::int64_t i = 0; i < length;) {
            if (std::int32_t id = reference(); id > 0) {
                if (!each(i, id)) return false;
                ++i;
            } else if (id == 0) {
                ++i;
            } else {
                std::int64_t run = nullRun();
                if (run <= 0 || run > length - i) return false;
                i += run;
            }
        }
        return true;
    }
    /// The float rows `firstId`, `firstId + 1`... `firstId + count - 1` of `length` floats each,
    /// written one after another, into `out` (a block of expectBlock); the first one's type byte
    /// and id are passed.
    bool floatRows(std::uint8_t record, std::int32_t firstId, float* out, std::int32_t count, std::int32_t length);

    /// The take of a float array of exactly `length` floats into `dest` (a float*). The float
    /// arrays awaited right after it that come right after it, as the writer puts a record's
    /// arrays, are taken in the same call.
    static bool takeFloats(DirectReader& r, std::uint8_t record, std::int32_t id, void* dest, std::uint32_t length,
                           int depth);

    /// Takes `bytes` from the allocation budget; false when it is spent.
    bool charge(std::size_t bytes) {
        if (bytes > budget_) return false;
        budget_ -= bytes;
        return true;
    }

private:
    /// True when ids [id, id + count) are all larger than any seen before and within the bound
    /// the general parser puts on ids (every object takes at least five bytes of the stream);
    /// they are seen from now on.
    [[gnu::always_inline]] bool fresh(std::int32_t id, std::int32_t count) {
        if (id <= lastId_ || static_cast<std::size_t>(id) + static_cast<std::size_t>(count) - 1 > maxId_) return false;
        lastId_ = id + count - 1;
        return true;
    }
    [[gnu::always_inline]] void push(const Awaited& a) {
        if (tail_ == capacity_) growQueue();
        q_[tail_++] = a;
    }
    [[gnu::noinline]] void growQueue() {
        queue_.resize(std::max<std::size_t>(256, 2 * queue_.size()));
        q_ = queue_.data();
        capacity_ = queue_.size();
    }
    static std::size_t metadataSlot(std::int32_t id) { return static_cast<std::size_t>(id) % kMetadataSlots; }
    int classOf(std::uint8_t record, std::int32_t id);
    bool longString(std::string_view& out);
    static bool validUtf8(std::string_view s);
    /// The count of a run of nulls at the cursor, or 0 when there is none.
    std::int64_t nullRun();

    std::vector<Awaited>& queue_;
    Awaited* q_ = queue_.data();
    std::size_t capacity_ = queue_.size();
    std::size_t head_ = 0, tail_ = 0;  ///< [head_, tail_) are awaited
    std::int32_t lastId_ = 0;
    std::size_t maxId_;
    std::size_t budget_;
    /// Class records read, by object id, for the records that reuse their metadata: a small
    /// open-addressed table (ids are positive, 0 marks a free slot).
    struct Metadata {
        std::int32_t id = 0;
        std::int32_t classIndex = -1;
    };
    static constexpr std::size_t kMetadataSlots = 128;
    std::array<Metadata, kMetadataSlots> metadata_{};
    std::size_t metadataCount_ = 0;
};

}  // namespace tarvex::nrbf

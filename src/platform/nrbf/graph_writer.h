#pragma once
// Writes an object graph the way the format's own serializer does: the root first, every object a
// member points to as a reference whose record follows later (breadth first), strings and
// enumerations inline, the first object of a class with its member types and later ones reusing
// them by id.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/result.h"
#include "platform/nrbf/bytes.h"
#include "platform/nrbf/schema.h"
#include "platform/nrbf/stream_writer.h"

namespace tarvex::nrbf {

class GraphWriter {
public:
    /// Writes the record of a deferred object; `extra` is the caller's own argument.
    using WriteFn = void (*)(GraphWriter& g, const void* object, std::size_t extra, std::int32_t id);

    /// A deferred object, or a run of `count` of them with consecutive ids; a block is a run
    /// whose records one call of `fn` writes together.
    struct Pending {
        WriteFn fn;
        const void* object;
        std::size_t extra;
        std::int32_t id;
        std::int32_t count;
        bool block = false;
    };

    explicit GraphWriter(Bytes& out);

    StreamWriter& stream() { return w_; }
    std::int32_t newId() { return ++lastId_; }
    std::int32_t libraryId() const { return libraryId_; }

    /// Header and library record; the root object follows.
    void start(std::int32_t rootId);
    /// Writes every deferred object, then the end record. Answers the first refusal, if any.
    Status finish();

    /// Schedules an object to be written after the current one; answers its id.
    std::int32_t defer(WriteFn fn, const void* object, std::size_t extra = 0) {
        std::int32_t id = newId();
        push({fn, object, extra, id, 1});
        return id;
    }
    /// Schedules `count` objects with consecutive ids, written by fn(object, extra + k, first + k);
    /// answers the first id. The caller writes the references.
    std::int32_t deferRun(WriteFn fn, const void* object, std::size_t extra, std::int32_t count) {
        std::int32_t first = lastId_ + 1;
        lastId_ += count;
        push({fn, object, extra, first, count});
        return first;
    }
    /// Like deferRun, but fn(object, extra, first) is called once and writes all `count` records.
    std::int32_t deferBlock(WriteFn fn, const void* object, std::size_t extra, std::int32_t count) {
        std::int32_t first = lastId_ + 1;
        lastId_ += count;
        push({fn, object, extra, first, count, true});
        return first;
    }
    /// Starts the record of an object of class `c`: full class record the first time, else a
    /// reference to the first one's metadata. The member values follow.
    void beginClass(const ClassSchema& c, std::int32_t id);
    /// The id of the object whose record described class `c`, when the quick look finds it (the
    /// class's own slot); 0 otherwise, and beginClass() then knows.
    std::int32_t knownMetadata(const ClassSchema& c) const {
        const Metadata& m = metadata_[slotOf(c)];
        return m.schema == &c ? m.id : 0;
    }

    /// The deferred write of a float array of `count` floats at `data`. The float arrays queued
    /// right after it are written in the same call.
    static void floatArrays(GraphWriter& g, const void* data, std::size_t count, std::int32_t id);

    /// Refuses the write: a value the reader would not accept (the first reason is kept).
    void fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
    }

private:
    void push(const Pending& p) {
        if (pendingCount_ == pendingRoom_) growQueue();
        pending_[pendingCount_++] = p;
    }
    void growQueue() {
        pending_.resize(std::max<std::size_t>(256, 2 * pending_.size()));
        pendingRoom_ = pending_.size();
    }
    static std::size_t slotOf(const ClassSchema& c) {
        return (reinterpret_cast<std::uintptr_t>(&c) >> 4) % kMetadataSlots;
    }

    StreamWriter w_;
    /// The thread's queue, reused from write to write: [0, pendingCount_) are this write's; the
    /// rest is room.
    std::vector<Pending>& pending_;
    std::size_t pendingCount_ = 0;
    std::size_t pendingRoom_ = pending_.size();
    std::size_t next_ = 0;  ///< the next deferred object finish() writes
    /// Classes already written with their member types, and the id of that first object: a
    /// small open-addressed table, with the classes beyond half its size in a list.
    struct Metadata {
        const ClassSchema* schema = nullptr;
        std::int32_t id = 0;
    };
    static constexpr std::size_t kMetadataSlots = 64;
    std::array<Metadata, kMetadataSlots> metadata_{};
    std::size_t metadataCount_ = 0;
    std::vector<Metadata> moreMetadata_;
    std::int32_t lastId_ = 0;
    std::int32_t libraryId_ = 0;
    std::string error_;
};

}  // namespace tarvex::nrbf

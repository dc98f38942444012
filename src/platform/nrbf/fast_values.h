#pragma once
// Taking a class's member values straight from the stream, for use once the bytes left are known
// to hold every value the walk may take (ClassPlan::maxBytesFrom), so no step checks a bound.
// Record classes get a walk compiled from their field list (codecs.h), which a processor follows
// without guessing at each member's kind; other classes walk their plan.
#include <cstdint>
#include <cstring>

#include "platform/nrbf/object_graph.h"
#include "platform/nrbf/schema.h"

namespace tarvex::nrbf {

/// Takes one value of kind `code` at `q` into `v` and moves past it. Answers false and moves
/// nothing when the general walk must treat the value: a boolean byte above 1, an object written
/// in place, or anything unexpected.
template <ClassPlan::Code code>
bool takeValue(const std::uint8_t*& q, Value& v) {
    v.position = 0;
    if constexpr (code == ClassPlan::Boolean) {
        if (*q > 1) return false;
        v.bits = *q++;
        v.kind = Value::Kind::Primitive;
    } else if constexpr (code == ClassPlan::Int32) {
        std::int32_t x;
        std::memcpy(&x, q, 4);
        v.bits = x;
        v.kind = Value::Kind::Primitive;
        q += 4;
    } else if constexpr (code == ClassPlan::Single) {
        std::uint32_t x;
        std::memcpy(&x, q, 4);
        v.bits = x;
        v.kind = Value::Kind::Primitive;
        q += 4;
    } else if constexpr (code == ClassPlan::Int64) {
        std::memcpy(&v.bits, q, 8);
        v.kind = Value::Kind::Primitive;
        q += 8;
    } else if constexpr (code == ClassPlan::Reference) {
        if (*q == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
            v.bits = 0;
            v.kind = Value::Kind::Null;
            ++q;
        } else if (*q == static_cast<std::uint8_t>(RecordType::MemberReference)) {
            std::int32_t ref;
            std::memcpy(&ref, q + 1, 4);
            v.bits = ref;
            v.kind = Value::Kind::Reference;
            q += 5;
        } else {
            return false;
        }
    } else {
        return false;
    }
    return true;
}

/// Takes the values of members k, k + 1... into out[k], out[k + 1]... as they are offered one
/// member after the other, until one is left to the general walk.
struct ValueTaker {
    const std::uint8_t*& q;
    Value* out;
    std::size_t k;
    std::size_t member = 0;
    bool stopped = false;

    template <ClassPlan::Code code>
    void take() {
        if (stopped || member++ < k) return;
        if (takeValue<code>(q, out[k])) ++k;
        else stopped = true;
    }
};

}  // namespace tarvex::nrbf

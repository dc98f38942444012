#pragma once
// Writes a record and reads the stream back, expecting both to succeed; answers what was read.
#include <gtest/gtest.h>

#include "platform/nrbf/serializer.h"

namespace tarvex::test {

template <class T>
T roundTrip(const T& in) {
    nrbf::Bytes bytes;
    Status w = nrbf::write(in, bytes);
    EXPECT_TRUE(w) << T::kClassName << ": " << w.error();
    T out;
    Status r = nrbf::readInto(bytes.span(), out);
    EXPECT_TRUE(r) << T::kClassName << ": " << r.error();
    return out;
}

}  // namespace tarvex::test

// The UTF-8 check strings pass on reading and writing: well-formed text of any length is taken,
// and a bad byte is found wherever it sits, also among long runs of plain ASCII, by the check
// alone and by the reader taking a string in place.
#include <gtest/gtest.h>

#include <string>

#include "platform/nrbf/serializer.h"
#include "probe_records.h"

using namespace tarvex;
using tarvex::nrbf::isValidUtf8;

namespace {

// A Leaf whose label is `text` in place, written as the writer would but for the check.
nrbf::Bytes leafWithLabel(const std::string& text) {
    nrbf::Bytes b;
    nrbf::StreamWriter w(b);
    w.header(1);
    w.library(2, nrbf::kLibraryName);
    w.classWithMembersAndTypes(1, nrbf::recordSchema<probe::Leaf>(), 2);
    w.int32(0);
    w.objectString(3, text);
    w.messageEnd();
    return b;
}

}  // namespace

TEST(NrbfUtf8, WellFormedAndMalformedText) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"short ASCII", "Lane 1", true},
        {"long ASCII", std::string(37, 'a'), true},
        {"two-byte after a long ASCII run", std::string(16, 'a') + "Патрон", true},
        {"three- and four-byte", "munição € \xF0\x9F\x8E\xAF", true},
        {"stray continuation byte", "abc\x80", false},
        {"bad byte after eight ASCII bytes", std::string(8, 'a') + "\xFF", false},
        {"bad byte inside the ninth word", std::string(70, 'a') + "\xC0\xAF" + std::string(9, 'b'), false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond Unicode", "\xF4\x90\x80\x80", false},
        {"cut short at the end", std::string(15, 'a') + "\xE2\x82", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.name;
        probe::Leaf leaf;
        EXPECT_EQ(static_cast<bool>(nrbf::readInto(leafWithLabel(c.text).span(), leaf)), c.valid) << c.name;
    }
}

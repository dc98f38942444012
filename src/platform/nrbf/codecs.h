#pragma once
// How each kind of field is written and read. A record type declares
//
//     static constexpr std::string_view kClassName = "Tarvex.TransformData";
//     template <class V> static void describe(V& v) {
//         v.field("isActive", &TransformData::isActive);
//         v.list("inventory", &SaveData::inventory);   // the runtime's generic list
//     }
//
// and that one list yields its class record, its writer and its reader. Field types and what
// they become in the stream:
//   bool, std::int32_t, std::int64_t, float          primitive members Boolean, Int32, Int64, Single
//   std::optional<std::string>                       string object, or null
//   std::array<float, N>                             float array of exactly N
//   std::optional<std::vector<bool|int32_t|float>>   primitive array, or null
//   std::optional<R>                                 object of record R, or null
//   std::optional<std::vector<std::optional<R>>>     array of R (null entries allowed), or null
//   enumeration E (nrbfClassName(E), nrbfEnumNames(E) found by argument lookup)
//                                                    object of class E with one Int32 "value__"
//   JaggedFloat3<A, B, C>                            float[A][B][C] as arrays of arrays
//   list: std::optional<std::vector<int32_t>>        List<Int32>, or null
//   list: std::vector<R>                             List<R> (never null, no null entries)
//
// Every codec has three operations:
//   schema  type() names the member's type in its class record; collect() adds the classes and
//           array element types the value brings along to the set a reader accepts
//   write   put() writes the member value into room the record reserved (kPutBytes at most), or,
//           for values of no fixed size (strings and enumerations in place), write() does it
//           through the graph writer; records a member refers to are deferred (graph_writer.h)
//   read    read() fills the field from its value in the parsed graph (graph_builder.h), checking
//           that the object is what the field expects
//
// Where they stand: record_walks.h (field-type concepts, class schemas, the walks along a field
// list), field_codecs.h (primitives, strings, arrays, records, enumerations), table_codec.h (the
// jagged table), list_codecs.h (generic lists).
#include "platform/nrbf/field_codecs.h"
#include "platform/nrbf/list_codecs.h"
#include "platform/nrbf/record_walks.h"
#include "platform/nrbf/table_codec.h"

#pragma once
// Reads a record file's [MS-NRBF] stream: one class record with Int32 and String members.
//
// Accepted: the serialization header (version 1.0), any binary library records, one
// ClassWithMembersAndTypes record whose members are Primitive Int32 or String, then the values:
// Int32 inline, and for a String a BinaryObjectString, a MemberReference to an earlier string, an
// ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple, and finally the message end record.
// Bytes after the message end are ignored (files are written over without being shortened).
// Anything else, and every length or count that runs past the end, is an error. The reader never
// reads outside `bytes`: a member count above `maxMembers` is refused before anything is sized by
// it, and member references may copy at most as many bytes of text as the input holds, so a
// record never takes more than a small constant times the input.
#include <cstddef>

#include "core/records/nrbf_record.h"
#include "core/runtime/bytes.h"
#include "core/runtime/result.h"

namespace tolmo::nrbf {

Result<ClassRecord> readClassRecord(const Bytes& bytes, std::size_t maxMembers);

// As above with the shape's member count as the bound, and the record must be exactly of `shape`: the same class name,
// and the same member names with the same types in the same order (no extra, missing or reordered members).
Result<ClassRecord> readClassRecord(const Bytes& bytes, const ClassShape& shape);

Status checkShape(const ClassRecord& record, const ClassShape& shape);

}  // namespace tolmo::nrbf

#pragma once
// Writes one class record as a complete [MS-NRBF] stream: header, library, class with members
// and types, member values, message end.
#include <string>

#include "core/records/nrbf_record.h"
#include "core/runtime/bytes.h"

namespace tolmo::nrbf {

// The library name written into every record file; readers accept any.
inline constexpr const char* kLibraryName = "TolmoProcess";

// Object ids: the record 1, the library 2, the texts 3, 4, ... in writing order. Every present
// text is written as its own string object (no member references); an absent one as ObjectNull.
Bytes writeClassRecord(const ClassRecord& record);

}  // namespace tolmo::nrbf

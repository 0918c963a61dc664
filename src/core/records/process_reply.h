#pragma once
// A process as the platform describes it (the "process" of a details reply, an element of the
// "processes" of a list reply), read into the process fields of a saved process. One list says
// where in the reply each field is found and how it reads; the details panel, the result items
// and the saved copy all take the fields from there.
#include "core/records/json_text.h"
#include "core/records/local_records.h"

namespace tolmo {

// The active revision of a "revisions" array: the one with the highest id, the later one on equal
// ids; null when none is active.
const Json* activeRevision(const Json* revisions);

// Overwrites every process field the reply gives; processId and the two documents are kept. A
// text is the member's text value (a number in decimal, "null" for null, "" when absent), the
// code and the equipment name "-" when the reply sets them (or the equipment) to null; an integer
// reads as a record's integer field does. The revision fields come from the active revision, or
// from the first when none is active; the revision id only from an active one (else 0).
void readProcessReply(const Json* process, ProcessSave& into);

}  // namespace tolmo

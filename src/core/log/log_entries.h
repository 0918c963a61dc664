#pragma once
// Entries that join a step record as JSON texts: one object text per captured evidence or opened
// help, compact, keys in field order, escaped as the record serialiser escapes.
#include <string>

#include "core/records/log_records.h"

namespace tolmo {

// The url an evidence carries until the upload replaces it: the type, "?", then the evidence id.
std::string pendingEvidenceUrl(const std::string& evidenceType, const std::string& evidenceId);

// id, evidence_type, created_at, created_by (the session user, id as a number), url (pending).
std::string evidenceEntryJson(const std::string& evidenceId, const std::string& evidenceType,
                              const std::string& createdAt, const records::LogCreatedBy& author);

// One opening of a step's help: id (a new GUID), steps_id, name (the step's name + " - HELP"),
// steps_type, created_at, created_by, updated_at, updated_by, and helps, an object whose json key
// holds the step's helps array (`helpsJson`, compact JSON) itself.
std::string helpEntryJson(const std::string& entryId, const std::string& stepsId, const std::string& stepName,
                          const std::string& stepsType, const std::string& createdAt, const std::string& updatedAt,
                          const records::LogCreatedBy& author, const std::string& helpsJson);

}  // namespace tolmo

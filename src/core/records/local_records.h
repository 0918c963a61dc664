#pragma once
// The five record types kept in ".kro" record files, and their encoding. Each is a plain record;
// a file holds one record as a single [MS-NRBF] class whose members are the fields below, in order.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/platform/files.h"
#include "core/records/nrbf_record.h"
#include "core/runtime/result.h"
#include "core/runtime/text.h"

namespace tolmo {

// The environment and client of the session that last passed the intro gate.
struct Ambient {
    Text type;
    Text client;
    bool operator==(const Ambient&) const = default;
};

// Whether the usage instructions open by themselves: "YES", or anything else for no.
struct Instruction {
    Text option;
    bool operator==(const Instruction&) const = default;
};

// A downloaded process: the process fields of the session and the two JSON documents.
struct ProcessSave {
    ProcessSave() = default;
    ProcessSave(std::int32_t processId, Text processCustomersProcessesId, Text processName,
                std::int32_t processCertificationCycle, std::int32_t processAssetsId, Text processAssetsName,
                std::int32_t processProcessesTypesId, Text processProcessesTypesName, std::int32_t processRevisionsId,
                Text processRevisionsCreatedAt, Text processRevisionsUpdatedAt, Text processRevisionsDuration,
                std::int32_t processRevisionsComplianceCheck, std::int32_t processRevisionsSequential,
                std::int32_t processRevisionsProcessesStatusId, Text processRevisionsProcessesStatusName,
                std::int32_t processRevisionsCreatedByUserId, Text processRevisionsCreatedByUserName,
                std::int32_t processRevisionsUpdatedByUserId, Text processRevisionsUpdatedByUserName,
                std::int32_t processCreatedByUserId, Text processCreatedByUserName, std::int32_t processUpdatedByUserId,
                Text processUpdatedByUserName, Text jsonDiagram, Text jsonSteps);

    std::int32_t processId = 0;
    Text processCustomersProcessesId;
    Text processName;
    std::int32_t processCertificationCycle = 0;
    std::int32_t processAssetsId = 0;
    Text processAssetsName;
    std::int32_t processProcessesTypesId = 0;
    Text processProcessesTypesName;
    std::int32_t processRevisionsId = 0;
    Text processRevisionsCreatedAt;
    Text processRevisionsUpdatedAt;
    Text processRevisionsDuration;
    std::int32_t processRevisionsComplianceCheck = 0;
    std::int32_t processRevisionsSequential = 0;
    std::int32_t processRevisionsProcessesStatusId = 0;
    Text processRevisionsProcessesStatusName;
    std::int32_t processRevisionsCreatedByUserId = 0;
    Text processRevisionsCreatedByUserName;
    std::int32_t processRevisionsUpdatedByUserId = 0;
    Text processRevisionsUpdatedByUserName;
    std::int32_t processCreatedByUserId = 0;
    Text processCreatedByUserName;
    std::int32_t processUpdatedByUserId = 0;
    Text processUpdatedByUserName;
    Text jsonDiagram;
    Text jsonSteps;

    bool operator==(const ProcessSave&) const = default;
};

// The last pictogram catalogue reply, as received.
struct PictogramsSave {
    Text json;
    bool operator==(const PictogramsSave&) const = default;
};

// One record of an execution log, waiting to be sent.
struct LogSave {
    Text logId;
    std::int32_t processId = 0;
    std::int32_t processRevisionsId = 0;
    Text jsonHeader;
    Text type;
    bool operator==(const LogSave&) const = default;
};

Bytes encodeRecord(const Ambient& record);
Bytes encodeRecord(const Instruction& record);
Bytes encodeRecord(const ProcessSave& record);
Bytes encodeRecord(const PictogramsSave& record);
Bytes encodeRecord(const LogSave& record);

// Decodes a record file expected to hold a T (one of the five types above). A file of another
// type, a foreign or a damaged file gives an error.
template <class T>
Result<T> decodeRecord(const Bytes& bytes);

// The file shape of each type, and of all five (for tools that take any record file).
template <class T>
const nrbf::ClassShape& recordShape();
const std::vector<const nrbf::ClassShape*>& localRecordShapes();
// The shape of the type with this name, or null when it is none of the five.
const nrbf::ClassShape* findRecordShape(std::string_view className);

}  // namespace tolmo

#pragma once
// The five record types kept in ".kro" record files, and their encoding. Each is a plain record;
// a file holds one record as a single [MS-NRBF] class whose members are the fields below, in order.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/records/nrbf_record.h"
#include "core/records/record_fields.h"
#include "core/runtime/bytes.h"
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

// A downloaded process: the process fields of the session and the two JSON documents. The session
// holds exactly these fields (Config derives from it), so copies in and out are plain assignments.
struct ProcessSave {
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

// The field list of each record type, in file order: it drives the record-file codec, the JSON
// codec (record_json.h) and, for ProcessSave, the session's copy of a saved process.
template <>
struct RecordFields<Ambient> {
    static constexpr auto list = std::tuple{field("type", &Ambient::type), field("client", &Ambient::client)};
};

template <>
struct RecordFields<Instruction> {
    static constexpr auto list = std::tuple{field("option", &Instruction::option)};
};

template <>
struct RecordFields<ProcessSave> {
    using P = ProcessSave;
    static constexpr auto list = std::tuple{
        field("processId", &P::processId),
        field("processCustomersProcessesId", &P::processCustomersProcessesId),
        field("processName", &P::processName),
        field("processCertificationCycle", &P::processCertificationCycle),
        field("processAssetsId", &P::processAssetsId),
        field("processAssetsName", &P::processAssetsName),
        field("processProcessesTypesId", &P::processProcessesTypesId),
        field("processProcessesTypesName", &P::processProcessesTypesName),
        field("processRevisionsId", &P::processRevisionsId),
        field("processRevisionsCreatedAt", &P::processRevisionsCreatedAt),
        field("processRevisionsUpdatedAt", &P::processRevisionsUpdatedAt),
        field("processRevisionsDuration", &P::processRevisionsDuration),
        field("processRevisionsComplianceCheck", &P::processRevisionsComplianceCheck),
        field("processRevisionsSequential", &P::processRevisionsSequential),
        field("processRevisionsProcessesStatusId", &P::processRevisionsProcessesStatusId),
        field("processRevisionsProcessesStatusName", &P::processRevisionsProcessesStatusName),
        field("processRevisionsCreatedByUserId", &P::processRevisionsCreatedByUserId),
        field("processRevisionsCreatedByUserName", &P::processRevisionsCreatedByUserName),
        field("processRevisionsUpdatedByUserId", &P::processRevisionsUpdatedByUserId),
        field("processRevisionsUpdatedByUserName", &P::processRevisionsUpdatedByUserName),
        field("processCreatedByUserId", &P::processCreatedByUserId),
        field("processCreatedByUserName", &P::processCreatedByUserName),
        field("processUpdatedByUserId", &P::processUpdatedByUserId),
        field("processUpdatedByUserName", &P::processUpdatedByUserName),
        field("jsonDiagram", &P::jsonDiagram),
        field("jsonSteps", &P::jsonSteps),
    };
};

template <>
struct RecordFields<PictogramsSave> {
    static constexpr auto list = std::tuple{field("json", &PictogramsSave::json)};
};

template <>
struct RecordFields<LogSave> {
    using L = LogSave;
    static constexpr auto list = std::tuple{field("logId", &L::logId), field("processId", &L::processId),
                                            field("processRevisionsId", &L::processRevisionsId),
                                            field("jsonHeader", &L::jsonHeader), field("type", &L::type)};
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

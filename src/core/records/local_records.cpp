#include "core/records/local_records.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "core/records/nrbf_reader.h"
#include "core/records/nrbf_writer.h"

namespace tolmo {
namespace {

// One field of a record type: its member name in the file and where it lives in the struct.
template <class T>
struct Field {
    const char* name;
    std::variant<std::int32_t T::*, Text T::*> member;
};

template <class T>
struct Layout;

template <>
struct Layout<Ambient> {
    static constexpr const char* name = "Ambient";
    static const std::vector<Field<Ambient>>& fields() {
        static const std::vector<Field<Ambient>> f{{"type", &Ambient::type}, {"client", &Ambient::client}};
        return f;
    }
};

template <>
struct Layout<Instruction> {
    static constexpr const char* name = "Instruction";
    static const std::vector<Field<Instruction>>& fields() {
        static const std::vector<Field<Instruction>> f{{"option", &Instruction::option}};
        return f;
    }
};

template <>
struct Layout<ProcessSave> {
    static constexpr const char* name = "ProcessSave";
    static const std::vector<Field<ProcessSave>>& fields() {
        using P = ProcessSave;
        static const std::vector<Field<P>> f{
            {"processId", &P::processId},
            {"processCustomersProcessesId", &P::processCustomersProcessesId},
            {"processName", &P::processName},
            {"processCertificationCycle", &P::processCertificationCycle},
            {"processAssetsId", &P::processAssetsId},
            {"processAssetsName", &P::processAssetsName},
            {"processProcessesTypesId", &P::processProcessesTypesId},
            {"processProcessesTypesName", &P::processProcessesTypesName},
            {"processRevisionsId", &P::processRevisionsId},
            {"processRevisionsCreatedAt", &P::processRevisionsCreatedAt},
            {"processRevisionsUpdatedAt", &P::processRevisionsUpdatedAt},
            {"processRevisionsDuration", &P::processRevisionsDuration},
            {"processRevisionsComplianceCheck", &P::processRevisionsComplianceCheck},
            {"processRevisionsSequential", &P::processRevisionsSequential},
            {"processRevisionsProcessesStatusId", &P::processRevisionsProcessesStatusId},
            {"processRevisionsProcessesStatusName", &P::processRevisionsProcessesStatusName},
            {"processRevisionsCreatedByUserId", &P::processRevisionsCreatedByUserId},
            {"processRevisionsCreatedByUserName", &P::processRevisionsCreatedByUserName},
            {"processRevisionsUpdatedByUserId", &P::processRevisionsUpdatedByUserId},
            {"processRevisionsUpdatedByUserName", &P::processRevisionsUpdatedByUserName},
            {"processCreatedByUserId", &P::processCreatedByUserId},
            {"processCreatedByUserName", &P::processCreatedByUserName},
            {"processUpdatedByUserId", &P::processUpdatedByUserId},
            {"processUpdatedByUserName", &P::processUpdatedByUserName},
            {"jsonDiagram", &P::jsonDiagram},
            {"jsonSteps", &P::jsonSteps},
        };
        return f;
    }
};

template <>
struct Layout<PictogramsSave> {
    static constexpr const char* name = "PictogramsSave";
    static const std::vector<Field<PictogramsSave>>& fields() {
        static const std::vector<Field<PictogramsSave>> f{{"json", &PictogramsSave::json}};
        return f;
    }
};

template <>
struct Layout<LogSave> {
    static constexpr const char* name = "LogSave";
    static const std::vector<Field<LogSave>>& fields() {
        static const std::vector<Field<LogSave>> f{
            {"logId", &LogSave::logId},           {"processId", &LogSave::processId},
            {"processRevisionsId", &LogSave::processRevisionsId}, {"jsonHeader", &LogSave::jsonHeader},
            {"type", &LogSave::type},
        };
        return f;
    }
};

template <class T>
nrbf::ClassShape makeShape() {
    nrbf::ClassShape shape{Layout<T>::name, {}};
    for (const Field<T>& f : Layout<T>::fields()) {
        const auto type = std::holds_alternative<std::int32_t T::*>(f.member) ? nrbf::MemberType::Int32
                                                                               : nrbf::MemberType::String;
        shape.members.push_back({f.name, type});
    }
    return shape;
}

template <class T>
Bytes encode(const T& record) {
    nrbf::ClassRecord out{Layout<T>::name, {}};
    for (const Field<T>& f : Layout<T>::fields())
        std::visit([&](auto member) { out.members.push_back({f.name, nrbf::Value{record.*member}}); }, f.member);
    return nrbf::writeClassRecord(out);
}

}  // namespace

template <class T>
const nrbf::ClassShape& recordShape() {
    static const nrbf::ClassShape shape = makeShape<T>();
    return shape;
}

template <class T>
Result<T> decodeRecord(const Bytes& bytes) {
    auto read = nrbf::readClassRecord(bytes, recordShape<T>());
    if (!read) return fail(read.error());
    T record;
    const auto& fields = Layout<T>::fields();
    // The shape check guarantees that each value has its field's type.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::visit(
            [&](auto member) {
                using V = std::remove_reference_t<decltype(record.*member)>;
                record.*member = std::get<V>(std::move(read->members[i].value));
            },
            fields[i].member);
    }
    return record;
}

#define TOLMO_LOCAL_RECORD(T)                                 \
    template const nrbf::ClassShape& recordShape<T>();        \
    template Result<T> decodeRecord<T>(const Bytes& bytes);   \
    Bytes encodeRecord(const T& record) { return encode(record); }

TOLMO_LOCAL_RECORD(Ambient)
TOLMO_LOCAL_RECORD(Instruction)
TOLMO_LOCAL_RECORD(ProcessSave)
TOLMO_LOCAL_RECORD(PictogramsSave)
TOLMO_LOCAL_RECORD(LogSave)
#undef TOLMO_LOCAL_RECORD

const std::vector<const nrbf::ClassShape*>& localRecordShapes() {
    static const std::vector<const nrbf::ClassShape*> all{&recordShape<Ambient>(), &recordShape<Instruction>(),
                                                          &recordShape<ProcessSave>(),
                                                          &recordShape<PictogramsSave>(), &recordShape<LogSave>()};
    return all;
}

const nrbf::ClassShape* findRecordShape(std::string_view className) {
    for (const nrbf::ClassShape* shape : localRecordShapes())
        if (shape->className == className) return shape;
    return nullptr;
}

ProcessSave::ProcessSave(std::int32_t processId, Text processCustomersProcessesId, Text processName,
                         std::int32_t processCertificationCycle, std::int32_t processAssetsId, Text processAssetsName,
                         std::int32_t processProcessesTypesId, Text processProcessesTypesName,
                         std::int32_t processRevisionsId, Text processRevisionsCreatedAt,
                         Text processRevisionsUpdatedAt, Text processRevisionsDuration,
                         std::int32_t processRevisionsComplianceCheck, std::int32_t processRevisionsSequential,
                         std::int32_t processRevisionsProcessesStatusId, Text processRevisionsProcessesStatusName,
                         std::int32_t processRevisionsCreatedByUserId, Text processRevisionsCreatedByUserName,
                         std::int32_t processRevisionsUpdatedByUserId, Text processRevisionsUpdatedByUserName,
                         std::int32_t processCreatedByUserId, Text processCreatedByUserName,
                         std::int32_t processUpdatedByUserId, Text processUpdatedByUserName, Text jsonDiagram,
                         Text jsonSteps)
    : processId(processId),
      processCustomersProcessesId(std::move(processCustomersProcessesId)),
      processName(std::move(processName)),
      processCertificationCycle(processCertificationCycle),
      processAssetsId(processAssetsId),
      processAssetsName(std::move(processAssetsName)),
      processProcessesTypesId(processProcessesTypesId),
      processProcessesTypesName(std::move(processProcessesTypesName)),
      processRevisionsId(processRevisionsId),
      processRevisionsCreatedAt(std::move(processRevisionsCreatedAt)),
      processRevisionsUpdatedAt(std::move(processRevisionsUpdatedAt)),
      processRevisionsDuration(std::move(processRevisionsDuration)),
      processRevisionsComplianceCheck(processRevisionsComplianceCheck),
      processRevisionsSequential(processRevisionsSequential),
      processRevisionsProcessesStatusId(processRevisionsProcessesStatusId),
      processRevisionsProcessesStatusName(std::move(processRevisionsProcessesStatusName)),
      processRevisionsCreatedByUserId(processRevisionsCreatedByUserId),
      processRevisionsCreatedByUserName(std::move(processRevisionsCreatedByUserName)),
      processRevisionsUpdatedByUserId(processRevisionsUpdatedByUserId),
      processRevisionsUpdatedByUserName(std::move(processRevisionsUpdatedByUserName)),
      processCreatedByUserId(processCreatedByUserId),
      processCreatedByUserName(std::move(processCreatedByUserName)),
      processUpdatedByUserId(processUpdatedByUserId),
      processUpdatedByUserName(std::move(processUpdatedByUserName)),
      jsonDiagram(std::move(jsonDiagram)),
      jsonSteps(std::move(jsonSteps)) {}

}  // namespace tolmo

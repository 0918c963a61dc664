/*
 * Fills the process fields of a ProcessSave by walking one constant table over a reply node. The
 * active and shown revisions are picked once, then each row steps from the process or a revision
 * to a member, one level further where the row asks, and stores what it finds. Absent nodes travel
 * on as null pointers without a test at each step, so member, at and nodeText must go on accepting
 * null.
 */
#include "core/records/process_reply.h"

#include <string_view>
#include <type_traits>
#include <variant>

#include "core/records/record_json.h"

namespace tolmo {

namespace {

// Where a field is read: the process itself, the revision it is shown with, or its active revision.
enum class In { Process, ShownRevision, ActiveRevision };

struct ReplyField {
    In in;
    std::string_view name;
    // The member of that member, when the field is one level down ({"assets", "name"}).
    std::string_view inner;
    // The kind of member pointer held decides how the value is read, so a row never states its
    // type separately.
    std::variant<Text ProcessSave::*, std::int32_t ProcessSave::*> member;
    // A null first member reads as "-".
    bool nullIsDash = false;
};

using P = ProcessSave;
// Each row writes a different member, so the order of rows is free. The revision id alone comes
// from the active revision: with none active it is 0, while the other revision fields still
// describe the first revision.
constexpr ReplyField kReplyFields[] = {
    {In::Process, "customers_processes_id", {}, &P::processCustomersProcessesId, true},
    {In::Process, "name", {}, &P::processName},
    {In::Process, "certification_cycle", {}, &P::processCertificationCycle},
    {In::Process, "assets", "id", &P::processAssetsId},
    {In::Process, "assets", "name", &P::processAssetsName, true},
    {In::Process, "processes_types", "id", &P::processProcessesTypesId},
    {In::Process, "processes_types", "name", &P::processProcessesTypesName},
    {In::ActiveRevision, "id", {}, &P::processRevisionsId},
    {In::ShownRevision, "created_at", {}, &P::processRevisionsCreatedAt},
    {In::ShownRevision, "updated_at", {}, &P::processRevisionsUpdatedAt},
    {In::ShownRevision, "duration", {}, &P::processRevisionsDuration},
    {In::ShownRevision, "compliance_check", {}, &P::processRevisionsComplianceCheck},
    {In::ShownRevision, "sequential", {}, &P::processRevisionsSequential},
    {In::ShownRevision, "processes_status", "id", &P::processRevisionsProcessesStatusId},
    {In::ShownRevision, "processes_status", "name", &P::processRevisionsProcessesStatusName},
    {In::ShownRevision, "created_by_user", "id", &P::processRevisionsCreatedByUserId},
    {In::ShownRevision, "created_by_user", "name", &P::processRevisionsCreatedByUserName},
    {In::ShownRevision, "updated_by_user", "id", &P::processRevisionsUpdatedByUserId},
    {In::ShownRevision, "updated_by_user", "name", &P::processRevisionsUpdatedByUserName},
    {In::Process, "created_by_user", "id", &P::processCreatedByUserId},
    {In::Process, "created_by_user", "name", &P::processCreatedByUserName},
    {In::Process, "updated_by_user", "id", &P::processUpdatedByUserId},
    {In::Process, "updated_by_user", "name", &P::processUpdatedByUserName},
};

std::int32_t integer(const Json* node) {
    std::int32_t v = 0;
    record_json::read(v, node);
    return v;
}

}  // namespace

// The result points into the given array, so it is valid only as long as that tree is. Starting at
// 0 and comparing with >= lets a later equal id win: active ids 3, 9, 9 give the third element.
const Json* activeRevision(const Json* revisions) {
    const Json* chosen = nullptr;
    std::int32_t highest = 0;
    if (!revisions || !revisions->is_array()) return nullptr;
    for (const Json& r : *revisions) {
        const std::int32_t id = integer(member(r, "id"));
        // An id that is missing or unreadable counts as 0, so such a revision can be chosen only
        // until an active one with a positive id is met. The status name is matched exactly,
        // including case.
        if (id >= highest && nodeText(member(member(r, "processes_status"), "name")) == "Active") {
            chosen = &r;
            highest = id;
        }
    }
    return chosen;
}

void readProcessReply(const Json* process, ProcessSave& into) {
    const Json* revisions = member(process, "revisions");
    const Json* active = activeRevision(revisions);
    // The fallback is the first element in reply order, whatever its id or status.
    const Json* shown = active ? active : at(revisions, 0);
    for (const ReplyField& f : kReplyFields) {
        const Json* from = f.in == In::Process ? process : f.in == In::ShownRevision ? shown : active;
        const Json* first = member(from, f.name);
        const Json* node = f.inner.empty() ? first : member(first, f.inner);
        std::visit(
            [&](auto m) {
                auto& field = into.*m;
                // The branch is chosen at compile time because the text expression would not
                // compile for an integer member. The dash test looks at the first member, so
                // "assets": null gives "-" for the equipment name; an absent "assets" is a null
                // pointer and takes the nodeText path.
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>, Text>)
                    field = f.nullIsDash && first && first->is_null() ? std::string("-") : nodeText(node);
                else
                    field = integer(node);
            },
            f.member);
    }
}

}  // namespace tolmo

// The engine's side of the execution log: the values of each record, taken from the run state at
// the moment of the call, the help entries, and what happens when a record cannot be stored.
#include "core/engine/dynamic_content.h"
#include "core/engine/step_graph.h"
#include "core/log/execution_log.h"
#include "core/log/log_entries.h"
#include "core/records/record_files.h"
#include "core/records/record_json.h"
#include "core/records/revision.h"
#include "core/session/config.h"
#include "core/texts/log_texts.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

records::LogCreatedBy author(const Config& c) {
    return {c.user_id, orEmpty(c.user_name), orEmpty(c.user_email)};
}

LogRun runOf(const Config& c, const std::string& logId) {
    return {logId, c.processId, c.processRevisionsId};
}

// Index of a step found by stepById in the revision's steps.
std::size_t indexIn(const records::GetSteps& steps, const records::Steps* step) {
    // The index is a pointer difference, so step must point into this same vector and must not be
    // null. Callers pass what stepById returned, after testing it, together with returnSteps.
    return static_cast<std::size_t>(step - steps.steps.data());
}

}  // namespace

std::string DynamicContent::timestampNow() {
    return timestampText(ports().wallClock.now());
}

std::string DynamicContent::newGuid() {
    return ports().guids.newGuid();
}

void DynamicContent::readRevision() {
    // The revision as the catalogue read it: the typed records for the walk, and the steps tree,
    // members in their order, for the contents and helps that the records carry.
    revision_ = revisions_.takeRevision();
    returnSteps = revision_->steps;
    returnDiagram = revision_->diagram;
    // The index is built last, from the member copies just assigned. Anything that replaces
    // returnSteps or returnDiagram afterwards has to build it again.
    stepIndex_.build(returnSteps, returnDiagram);
}

const Json* DynamicContent::stepsTree() const {
    return revision_ ? &revision_->stepsTree : nullptr;
}

// An item step records only the content shown, as one object, while other kinds record the whole
// array. With indexContentEpiTool at 2 the result is the third content; a negative index gives
// "{}", and a step without contents gives "[]". The step index taken from the typed records is
// used on the tree too, so both must keep the steps in the same order.
std::string DynamicContent::contentsJson(StepKind kind, std::size_t stepIndex) const {
    const Json* contents = member(at(member(stepsTree(), "steps"), stepIndex), "contents");
    if (isEpiTool(kind)) {
        const Json* item =
            run_.indexContentEpiTool >= 0 ? at(contents, static_cast<std::size_t>(run_.indexContentEpiTool)) : nullptr;
        return item ? dumpCompact(*item) : std::string("{}");
    }
    return contents ? dumpCompact(*contents) : std::string("[]");
}

std::string DynamicContent::helpsJson(std::size_t stepIndex) const {
    const Json* helps = member(at(member(stepsTree(), "steps"), stepIndex), "helps");
    return helps ? dumpCompact(*helps) : std::string("[]");
}

RecordName DynamicContent::recordNameFor(const std::string& what, bool step) {
    // The retry of a record whose write failed: the same file and id, whatever that write left.
    if (unsaved_ && unsaved_->what == what) return unsaved_->name;
    // Another record now: the one in doubt was abandoned.
    withdrawUnsavedRecord();
    RecordName name;
    if (step) name.recordId = newGuid();
    Files* files = ports().files;
    // The empty name forces a first pass; further passes happen only while the drawn file name is
    // taken, eight at most. Without a file port the first name is accepted unchecked.
    for (int attempt = 0; attempt < 8 && (name.file.empty() || (files && files->exists(logRecordPath(name.file))));
         ++attempt)
        name.file = newGuid();
    return name;
}

// Forgets the record whose write failed, whatever the log answers to the withdrawal. BtBack calls
// this too, since the step left by Back will not be retried under that name.
void DynamicContent::withdrawUnsavedRecord() {
    if (!unsaved_) return;
    (void)log_.withdraw(unsaved_->name);
    unsaved_.reset();
}

// Returns false only when a record could not be stored, and BtNext then keeps the technician on
// the step. The failed record's key and name stay in unsaved_, so calling again with the same type
// on the same step or item writes under the same identity.
bool DynamicContent::createLog(const std::string& type) {
    const LogRun run = runOf(config_, logId);
    Status stored = Ok{};
    // "start" and "finish" name the run's own records; every other type is a step kind.
    const StepKind kind = stepKindOf(type);
    const bool stepRecord = kind != StepKind::Unknown;
    // What the record is of: a retry names the same record.
    const bool item = isEpiTool(kind);
    // The key is the type, a newline and the step id, plus the item index for item steps: item 3
    // of step 12 ends in "12?3". Without the index, two item pages of one step would pass for the
    // same record. The run's own records leave the id out.
    const std::string what = type + "\n" + (type == "start" || type == "finish" ? std::string() : run_.actualStepId) +
                             (item ? "?" + std::to_string(run_.indexContentEpiTool) : std::string());
    RecordName name;
    // Only types that make a record ask for a name, because asking under a different key withdraws
    // the record still in doubt.
    if (type == "start" || type == "finish" || stepRecord) name = recordNameFor(what, stepRecord);
    if (type == "start") {
        HeaderRecord h{run, name, {}, revision_ ? revision_->diagramText : std::string()};
        records::LogContent& c = h.content;
        c.type = "official";
        c.processes_id = config_.processId;
        c.compliance_check = config_.processRevisionsComplianceCheck;
        c.processes_name = orEmpty(config_.processName);
        c.processes_revisions_id = config_.processRevisionsId;
        c.processes_status_id = config_.processRevisionsProcessesStatusId;
        c.processes_status_name = orEmpty(config_.processRevisionsProcessesStatusName);
        c.duration = orEmpty(config_.processRevisionsDuration);
        c.customers_processes_id = orEmpty(config_.processCustomersProcessesId);
        c.name = orEmpty(config_.processName);
        c.assets_id = config_.processAssetsId;
        c.assets_name = orEmpty(config_.processAssetsName);
        c.processes_types_id = config_.processProcessesTypesId;
        c.created_at = timestampText(run_.startTimeProcess);
        c.created_by = author(config_);
        c.updated_at = orEmpty(config_.processRevisionsUpdatedAt);
        // Copies the creator, so created_by has to be filled first.
        c.updated_by = records::LogUpdatedBy{c.created_by.id, c.created_by.name, c.created_by.email};
        c.customers_id = config_.customer_id;
        stored = log_.writeHeader(h);
        // A header that failed is written again by storePendingRecords, ahead of anything else.
        headerPending_ = !stored;
    } else if (type == "finish") {
        // Measured at each call, so a retried finish also counts the time that passed until the
        // retry.
        const std::string executionTime = durationText(elapsed(run_.startTimeProcess, ports().wallClock.now()));
        stored = log_.writeStatus(
            StatusRecord{run, name, executionTime, totals_.sumComplianceOk, totals_.sumComplianceNotOk});
    } else if (stepRecord) {
        StepRecord r;
        r.run = run;
        r.identity = name;
        r.kind = type;
        r.stepsId = run_.actualStepId;
        r.author = author(config_);
        if (kind == StepKind::Begin || kind == StepKind::End) {
            r.createdAt = kind == StepKind::Begin ? timestampText(run_.startTimeProcess) : dateNow;
        } else {
            // dateNow was last moved when the previous step record was stored, so a step counts as
            // created when the one before it was saved. If that was at 10:00:05, this record
            // starts at 10:00:05.
            r.createdAt = dateNow;
            // A step missing from the revision gives an empty name and no contents.
            if (const records::Steps* step = stepById(run_.actualStepId)) {
                const std::size_t index = indexIn(returnSteps, step);
                r.name = step->name;
                r.contentsJson = contentsJson(kind, index);
                if (kind == StepKind::Instruction) r.pictograms = step->pictograms;
            }
            r.choices = answers_.alternativeChoice;
            r.evidenceEntries = answers_.evidenceLogs;
            r.helpEntries = answers_.logHelp;
            r.notes = nodes_.notes->text;
            r.complianceMark = answers_.compliance_check_not_ok;
            r.rule = answers_.ruleDecision;
            r.value1 = answers_.value1Decision;
            r.value2 = answers_.value2Decision;
            r.valueType = answers_.valueTypeDecision;
            r.inputValue = answers_.dataInputDecision;
            r.selected = answers_.selectedDeciosion;
        }
        r.updatedAt = timestampNow();
        stored = log_.writeStep(r);
        // Moves only on success: a retry must keep the creation time of the first attempt.
        if (stored) dateNow = timestampNow();
    } else {
        // A type that is neither a run record nor a known step kind stores nothing and only moves
        // the time.
        dateNow = timestampNow();
        return true;
    }
    if (stored)
        unsaved_.reset();
    else
        unsaved_ = Unsaved{what, name};
    if (!stored && !quietFailures_) showRecordNotSaved();
    return stored.ok();
}

bool DynamicContent::retryPendingRecords() {
    quietFailures_ = true;
    const bool stored = storePendingRecords();
    quietFailures_ = false;
    return stored;
}

// Writes the header first, then the queued end records in order, and stops at the first failure.
// An entry leaves the queue only once stored: if "end" succeeds and "finish" fails, the next call
// resumes at "finish" without writing "end" twice.
bool DynamicContent::storePendingRecords() {
    if (headerPending_ && !createLog("start")) return false;
    while (!endRecords_.empty()) {
        if (!createLog(endRecords_.front())) return false;
        endRecords_.erase(endRecords_.begin());
    }
    return true;
}

void DynamicContent::showRecordNotSaved() {
    const Language l = language();
    showModal(log_texts::kNotSavedTitle.in(l), log_texts::kNotSavedText.in(l));
}

void DynamicContent::addHelpEntry() {
    const records::Steps* step = stepById(run_.actualStepId);
    if (!step) return;
    const std::string entry = helpEntryJson(newGuid(), run_.actualStepId, step->name, run_.stepTypeToHelp,
                                            answers_.help == 0 ? dateNow : dateNow2, timestampNow(), author(config_),
                                            helpsJson(indexIn(returnSteps, step)));
    if (answers_.help == 0) {
        answers_.logHelp = entry;
        answers_.help = 1;
        dateNow2 = timestampNow();
    } else {
        // Entries are joined by commas without enclosing brackets, so two entries read as a,b. The
        // string and its count live in answers_, which is cleared for each newly mounted panel.
        answers_.logHelp += "," + entry;
        answers_.help += 1;
    }
}

}  // namespace tolmo

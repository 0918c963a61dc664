#pragma once
// A revision as the process screen runs it, read once from its two documents: the typed steps and
// diagram for the walk, and the steps tree, members in their received order, for the contents and
// helps the execution log copies. The session keeps the documents' text as received.
#include <memory>
#include <string>

#include "core/records/json_text.h"
#include "core/records/steps_records.h"

namespace tolmo {

struct Revision {
    records::GetSteps steps;
    records::GetDiagram diagram;
    Json stepsTree;
};

// Each text is read as the validity test reads it (white space around it allowed); text that does
// not pass gives empty records and a null tree: the run shows no steps.
std::shared_ptr<const Revision> parseRevision(const std::string& stepsText, const std::string& diagramText);

// The catalogue hands the revision it has read to the next process screen, which takes it once; a
// process screen loaded without one reads the session's documents.
class RevisionHandOff {
public:
    virtual ~RevisionHandOff() = default;
    virtual void handRevision(std::shared_ptr<const Revision> revision) = 0;
    virtual std::shared_ptr<const Revision> takeRevision() = 0;
};

}  // namespace tolmo

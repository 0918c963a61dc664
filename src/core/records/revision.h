#pragma once
// A revision as the process screen runs it, read once from its two documents: the typed steps and
// diagram for the walk, and the steps tree, members in their received order, for the contents and
// helps the execution log copies, with the diagram's text as received for the log's header.
#include <memory>
#include <string>

#include "core/records/json_text.h"
#include "core/records/steps_records.h"

namespace tolmo {

struct Revision {
    records::GetSteps steps;
    records::GetDiagram diagram;
    Json stepsTree;
    std::string diagramText;
};

// Each text is read as the validity test reads it (white space around it allowed); text that does
// not pass gives empty records and a null tree: the run shows no steps.
std::shared_ptr<const Revision> parseRevision(const std::string& stepsText, const std::string& diagramText);
// The same from documents a download has already read (the steps tree and the typed diagram).
std::shared_ptr<const Revision> revisionFrom(Json stepsTree, records::GetDiagram diagram, std::string diagramText);

// Whoever reads a revision (the download, the opening of a saved process) hands it to the next
// process screen, which takes it once; a process screen handed none runs no steps.
class RevisionHandOff {
public:
    virtual ~RevisionHandOff() = default;
    virtual void handRevision(std::shared_ptr<const Revision> revision) = 0;
    virtual std::shared_ptr<const Revision> takeRevision() = 0;
};

}  // namespace tolmo

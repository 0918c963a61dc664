/*
 * Builds one shared, read-only Revision from the steps and diagram documents. parseRevision reads
 * the two texts and hands the results to revisionFrom, which fills the record.
 */
#include "core/records/revision.h"

#include <utility>

#include "core/records/json_valid.h"
#include "core/records/record_json.h"

namespace tolmo {

std::shared_ptr<const Revision> revisionFrom(Json stepsTree, records::GetDiagram diagram, std::string diagramText) {
    auto revision = std::make_shared<Revision>();
    revision->stepsTree = std::move(stepsTree);
    // Read from the member, since the parameter has just been moved from.
    revision->steps = recordFromNode<records::GetSteps>(revision->stepsTree);
    revision->diagram = std::move(diagram);
    revision->diagramText = std::move(diagramText);
    return revision;
}

std::shared_ptr<const Revision> parseRevision(const std::string& stepsText, const std::string& diagramText) {
    // Read as the download tested them, so a copy saved with white space around it opens too.
    Result<Json> steps = parseValidJson(stepsText);
    Result<Json> diagram = parseValidJson(diagramText);
    // Each document falls back alone, so a bad diagram still leaves the steps.
    return revisionFrom(steps ? std::move(steps).value() : Json{},
                        diagram ? recordFromNode<records::GetDiagram>(*diagram) : records::GetDiagram{}, diagramText);
}

}  // namespace tolmo

/*
 * Turns the steps and diagram texts into one shared, read-only revision, reading the typed steps
 * from the tree already parsed so that their text is parsed once.
 */
#include "core/catalog/revision.h"

#include <utility>

#include "core/records/record_json.h"

namespace tolmo {

std::shared_ptr<const Revision> parseRevision(const std::string& stepsText, const std::string& diagramText) {
    auto revision = std::make_shared<Revision>();
    Result<Json> steps = parseJson(stepsText);
    if (steps) revision->stepsTree = std::move(steps).value();
    revision->steps = recordFromNode<records::GetSteps>(revision->stepsTree);
    revision->diagram = readRecord<records::GetDiagram>(diagramText);
    return revision;
}

}  // namespace tolmo

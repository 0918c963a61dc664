#include "core/records/revision.h"

#include <utility>

#include "core/records/json_valid.h"
#include "core/records/record_json.h"

namespace tolmo {

std::shared_ptr<const Revision> parseRevision(const std::string& stepsText, const std::string& diagramText) {
    auto revision = std::make_shared<Revision>();
    // Read as the download tested them, so a copy saved with white space around it opens too.
    Result<Json> steps = parseValidJson(stepsText);
    if (steps) revision->stepsTree = std::move(steps).value();
    revision->steps = recordFromNode<records::GetSteps>(revision->stepsTree);
    Result<Json> diagram = parseValidJson(diagramText);
    if (diagram) revision->diagram = recordFromNode<records::GetDiagram>(*diagram);
    return revision;
}

}  // namespace tolmo

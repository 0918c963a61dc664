/*
 * Looks up steps and diagram nodes by id and sorts a decision step's targets into yes and no.
 * StepIndex keeps positions, not pointers, so a lookup takes the records again and checks the
 * position against them before using it. The pointers returned lead into the caller's records and
 * hold only while those vectors are left unchanged.
 */
#include "core/engine/step_graph.h"

#include <algorithm>

namespace tolmo {

namespace {

// Steps beyond `total_records` are not part of the revision.
std::size_t stepCount(const records::GetSteps& steps) {
    // A negative total counts as 0 and the vector's size caps the rest: a total of 5 over 3
    // elements gives 3.
    return std::min<std::size_t>(steps.total_records < 0 ? 0 : static_cast<std::size_t>(steps.total_records),
                                 steps.steps.size());
}

}  // namespace

const records::Steps* findStep(const records::GetSteps& steps, const std::string& id) {
    const std::size_t n = stepCount(steps);
    for (std::size_t i = 0; i < n; ++i)
        if (steps.steps[i].id == id) return &steps.steps[i];
    return nullptr;
}

const records::StepsDiagram* findNode(const records::GetDiagram& diagram, const std::string& id) {
    for (const auto& node : diagram.diagram.steps)
        if (node.id == id) return &node;
    return nullptr;
}

void StepIndex::build(const records::GetSteps& steps, const records::GetDiagram& diagram) {
    steps_.clear();
    nodes_.clear();
    const std::size_t n = stepCount(steps);
    // emplace leaves an existing key alone, so a repeated id keeps its first position, the one
    // findStep would return.
    for (std::size_t i = 0; i < n; ++i) steps_.emplace(steps.steps[i].id, i);
    for (std::size_t i = 0; i < diagram.diagram.steps.size(); ++i) nodes_.emplace(diagram.diagram.steps[i].id, i);
}

const records::Steps* StepIndex::step(const records::GetSteps& steps, const std::string& id) const {
    if (const auto it = steps_.find(id);
        it != steps_.end() && it->second < stepCount(steps) && steps.steps[it->second].id == id)
        return &steps.steps[it->second];
    // An id that is not in the index also ends here, so looking up an unknown id costs a full
    // scan.
    return findStep(steps, id);
}

const records::StepsDiagram* StepIndex::node(const records::GetDiagram& diagram, const std::string& id) const {
    const auto& nodes = diagram.diagram.steps;
    if (const auto it = nodes_.find(id); it != nodes_.end() && it->second < nodes.size() && nodes[it->second].id == id)
        return &nodes[it->second];
    return findNode(diagram, id);
}

DecisionBranches decisionBranches(const records::GetDiagram& diagram, const std::string& stepId) {
    DecisionBranches out;
    for (const auto& node : diagram.diagram.steps) {
        if (node.id != stepId || node.targets.empty()) continue;
        const std::string& caption = node.targets[0].caption;
        if (caption != "yes" && caption != "no") continue;
        const std::string first = node.targets[0].id;
        const std::string second = node.targets.size() > 1 ? node.targets[1].id : std::string();
        // With targets 7 then 9 and a first caption "no", no is 7 and yes is 9; with 7 alone, yes
        // is empty.
        out.yes = caption == "yes" ? first : second;
        out.no = caption == "yes" ? second : first;
        out.found = true;
    }
    return out;
}

}  // namespace tolmo

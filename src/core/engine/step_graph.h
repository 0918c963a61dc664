#pragma once
// Lookups in a revision's steps and step graph.
#include <cstddef>
#include <string>
#include <unordered_map>

#include "core/records/steps_records.h"

namespace tolmo {

// The first step among the first `total_records` elements whose id equals `id`.
const records::Steps* findStep(const records::GetSteps& steps, const std::string& id);
// The first diagram node whose id equals `id`.
const records::StepsDiagram* findNode(const records::GetDiagram& diagram, const std::string& id);

// The same lookups through an index made once when a revision is read, so that a step deep in a
// long revision is found as fast as the first. A position that no longer holds its id falls back
// to the scan.
class StepIndex {
public:
    void build(const records::GetSteps& steps, const records::GetDiagram& diagram);
    const records::Steps* step(const records::GetSteps& steps, const std::string& id) const;
    const records::StepsDiagram* node(const records::GetDiagram& diagram, const std::string& id) const;

private:
    std::unordered_map<std::string, std::size_t> steps_;  // first position of each id
    std::unordered_map<std::string, std::size_t> nodes_;
};

// The yes and no branches of a decision step, from its diagram nodes: the first target's caption
// "yes" makes it the yes branch and the second target the no branch, "no" the reverse. Every node
// with the step's id is visited; the last one with such a first caption wins. A branch whose
// target is missing stays empty; `found` is false when no node had such a caption.
struct DecisionBranches {
    std::string yes;
    std::string no;
    bool found = false;
};
DecisionBranches decisionBranches(const records::GetDiagram& diagram, const std::string& stepId);

}  // namespace tolmo

#include "core/process_menu/process_actions.h"

#include <algorithm>

#include "core/engine/dynamic_content.h"
#include "core/records/server_records.h"
#include "core/session/config.h"

namespace tolmo {

void ProcessActions::Start() {
    addBeginScroll();
}

void ProcessActions::addBeginScroll() {
    const auto steps = readRecord<records::GetSteps>(orEmpty(config_.jsonSteps));
    const std::size_t n = std::min<std::size_t>(
        steps.total_records < 0 ? 0 : static_cast<std::size_t>(steps.total_records), steps.steps.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (steps.steps[i].steps_type != "begin") continue;
        engine_.actualStepId = steps.steps[i].id;
        engine_.stepsIds.push_back(steps.steps[i].id);
        break;
    }
    engine_.AddToBack("begin");
}

}  // namespace tolmo

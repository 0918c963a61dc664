/*
 * Fills the first and last panels of a run with titles in the engine's language and with values
 * from the configuration and the run state. The constructors only find the nodes by name; the
 * texts are written in Start, and neither panel has an Update of its own that would follow later
 * changes. The end panel's time passes through runTimeText.
 */
#include "core/engine/panel_begin_end.h"

#include <cmath>
#include <cstdio>

#include "core/engine/dynamic_content.h"
#include "core/runtime/time_text.h"
#include "core/session/config.h"
#include "core/texts/process_texts.h"

namespace tolmo {

// Negative totals become 0, and fractions of a second are cut off, not rounded. Hours are taken
// modulo 24: 93784.9 seconds is 26 hours, 3 minutes and 4 seconds and gives "02:03:04".
std::string runTimeText(Seconds total) {
    const double s = std::max(0.0, total.count());
    const auto whole = static_cast<long long>(std::floor(s));
    const long long hours = (whole / 3600) % 24;
    const long long minutes = (whole / 60) % 60;
    const long long seconds = whole % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, minutes, seconds);
    return buf;
}

// The names must match the parts that the "panelBegin" template adds. config_ and engine_ are
// references, so both objects must outlive the panel.
PanelBegin::PanelBegin(Node& root, Config& config, DynamicContent& engine)
    : Widget(root),
      titleProcessName(&part(root, "titleProcessName")),
      processNameReturn(&part(root, "processNameReturn")),
      titleEquipName(&part(root, "titleEquipName")),
      equipNameReturn(&part(root, "equipNameReturn")),
      titleUpdateDate(&part(root, "titleUpdateDate")),
      updateDateReturn(&part(root, "updateDateReturn")),
      config_(config),
      engine_(engine) {}

void PanelBegin::Start() {
    const Language l = engine_.language();
    titleProcessName->text = process_texts::kTitleProcessName.in(l);
    titleEquipName->text = process_texts::kTitleEquipName.in(l);
    titleUpdateDate->text = process_texts::kTitleUpdateDate.in(l);
    processNameReturn->text = orEmpty(config_.processName);
    equipNameReturn->text = orEmpty(config_.processAssetsName);
    updateDateReturn->text = dayMonthYear(orEmpty(config_.processRevisionsUpdatedAt));
}

PanelEnd::PanelEnd(Node& root, Config& config, DynamicContent& engine)
    : Widget(root),
      titleProcessName(&part(root, "titleProcessName")),
      processNameReturn(&part(root, "processNameReturn")),
      titleEquipName(&part(root, "titleEquipName")),
      equipNameReturn(&part(root, "equipNameReturn")),
      titleTime(&part(root, "titleTime")),
      timeReturn(&part(root, "timeReturn")),
      config_(config),
      engine_(engine) {}

void PanelEnd::Start() {
    const Language l = engine_.language();
    titleProcessName->text = process_texts::kTitleProcessName.in(l);
    titleEquipName->text = process_texts::kTitleEquipName.in(l);
    titleTime->text = process_texts::kTitleTime.in(l);
    processNameReturn->text = orEmpty(config_.processName);
    equipNameReturn->text = orEmpty(config_.processAssetsName);
    // The total is read once, so it must be final before the panel starts.
    timeReturn->text = runTimeText(engine_.runState().totalTimeProcess);
}

}  // namespace tolmo

#pragma once
// The begin and end panels of a run: they fill their titles and values when they start.
#include <string>

#include "core/runtime/clock.h"
#include "core/ui/widget.h"

namespace tolmo {

class Config;
class DynamicContent;

// Hours (of the day), minutes and seconds of a run time as "hh:mm:ss"; whole days are not shown.
std::string runTimeText(Seconds total);

// Template "panelBegin".
class PanelBegin : public Widget {
public:
    PanelBegin(Node& root, Config& config, DynamicContent& engine);
    void Start() override;

    Node* titleProcessName;
    Node* processNameReturn;
    Node* titleEquipName;
    Node* equipNameReturn;
    Node* titleUpdateDate;
    Node* updateDateReturn;

private:
    Config& config_;
    DynamicContent& engine_;
};

// Template "panelEnd".
class PanelEnd : public Widget {
public:
    PanelEnd(Node& root, Config& config, DynamicContent& engine);
    void Start() override;

    Node* titleProcessName;
    Node* processNameReturn;
    Node* titleEquipName;
    Node* equipNameReturn;
    Node* titleTime;
    Node* timeReturn;

private:
    Config& config_;
    DynamicContent& engine_;
};

}  // namespace tolmo

#pragma once
// The process screen's menu controller. For now it only starts the panel list with the begin
// panel when the screen starts.
#include "core/ui/controller.h"

namespace tolmo {

class Config;
class DynamicContent;

class ProcessActions : public Controller {
public:
    ProcessActions(Config& config, DynamicContent& engine) : config_(config), engine_(engine) {}

    void Start() override;
    // Finds the begin step, records it as the engine's current step and adds the begin panel; a
    // revision without a begin step still gets the begin panel.
    void addBeginScroll();

private:
    Config& config_;
    DynamicContent& engine_;
};

}  // namespace tolmo

#pragma once
// The process screen ("Process"): the paged step view with its page marks, Next and Back, the
// warning, evidence and compliance-warning panels, the header labels, the menu's panels area with
// the help list, the full-screen picture and the message panel.
#include <memory>

namespace tolmo {

class App;
class DynamicContent;
class ExecutionLog;
class ProcessActions;
class Screen;

// Components the engine hands records to; a null log is the App's execution-log writer.
struct ProcessServices {
    ExecutionLog* log = nullptr;
};

// The screen with its two controllers, for callers that drive the engine directly.
struct ProcessScreen {
    std::unique_ptr<Screen> screen;
    DynamicContent* engine = nullptr;
    ProcessActions* actions = nullptr;
};
ProcessScreen makeProcessScreen(App& app, ProcessServices services);

// The builder registered as "Process".
std::unique_ptr<Screen> buildProcessScreen(App& app);

}  // namespace tolmo

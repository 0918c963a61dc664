#pragma once
// The execution log as the engine sees it: one record per call, built from the engine's state at
// the moment of the call.
#include <string>

namespace tolmo {

class DynamicContent;

class ExecutionLog {
public:
    virtual ~ExecutionLog() = default;
    // type: "start", "begin", "normal", "instruction", "only_choice", "multiple_choice", "decision",
    // "epi", "tool", "end" or "finish". Called synchronously; the engine's per-step state is still
    // that of the step being left.
    virtual void createLog(const std::string& type, DynamicContent& engine) = 0;
    // The help panel of the current step opened: one help entry joins the step's logHelp.
    virtual void addHelpEntry(DynamicContent& engine) = 0;
};

// Writes nothing; stands in until the log records are written.
class SilentExecutionLog final : public ExecutionLog {
public:
    void createLog(const std::string&, DynamicContent&) override {}
    void addHelpEntry(DynamicContent&) override {}
};

}  // namespace tolmo

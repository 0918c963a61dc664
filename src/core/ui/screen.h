#pragma once
// A screen: its node tree, its controllers, its routines and timers, its templates.
// Destroying a screen ends every routine, timer and request that belongs to it.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/runtime/routine.h"
#include "core/runtime/scheduler.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class Screen {
public:
    using Template = std::function<std::unique_ptr<Node>()>;

    Screen(std::string name, Scheduler& scheduler);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    const std::string& name() const { return name_; }
    Node& root() { return *root_; }
    Scheduler& scheduler() { return scheduler_; }
    Seconds now() const { return scheduler_.now(); }

    Node* find(const std::string& name) { return root_->find(name); }
    std::vector<Node*> findByTag(const std::string& tag);
    // Removed from the tree at the end of the frame, as the shell would.
    void destroy(Node& node);
    // Called with each destroyed node, still in the tree, just before it is removed (owners of
    // objects bound to nodes drop them here).
    void onReap(std::function<void(Node&)> fn) { reapHandlers_.push_back(std::move(fn)); }

    // Routines and timers of this screen.
    void start(Routine r) { scope_.start(std::move(r)); }
    void every(Seconds period, std::function<void()> fn) { scope_.start(tolmo::every(period, std::move(fn))); }
    RoutineScope& scope() { return scope_; }

    // Starts a node's animation clip now.
    void play(Node& node, const std::string& clip) { node.animator.play(clip, now()); }

    // Templates: copying one calls its builder.
    void addTemplate(const std::string& name, Template builder) { templates_[name] = std::move(builder); }
    std::unique_ptr<Node> copyTemplate(const std::string& name) const;
    bool hasTemplate(const std::string& name) const { return templates_.count(name) != 0; }

    // Every node name this screen builds: those of its tree and those of a copy of each template.
    std::set<std::string> nodeNames() const;

    template <class C, class... A>
    C& addController(A&&... args) {
        auto c = std::make_unique<C>(std::forward<A>(args)...);
        C& ref = *c;
        controllers_.push_back(std::move(c));
        return ref;
    }

    // The first controller of type C, or null (drivers and tests that act on a controller).
    template <class C>
    C* controller() {
        for (auto& c : controllers_)
            if (auto* found = dynamic_cast<C*>(c.get())) return found;
        return nullptr;
    }

    // Once, after building: every controller's Start.
    void startControllers();
    // Once per frame: controllers' Update, animation ends, deferred destruction.
    void update();

private:
    void reap();

    std::string name_;
    Scheduler& scheduler_;
    std::unique_ptr<Node> root_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::map<std::string, Template> templates_;
    std::vector<Node*> doomed_;
    std::vector<std::function<void(Node&)>> reapHandlers_;
    RoutineScope scope_;
    bool started_ = false;
};

}  // namespace tolmo

#pragma once
// A widget component bound to one copy of a widget template. Widgets with behaviour of their own
// start in the first frame after they are made and are updated every frame while their panel lives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/life_token.h"
#include "core/ui/node.h"

namespace tolmo {

class Widget {
public:
    explicit Widget(Node& root) : root(root) {}
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    virtual void Start() {}
    virtual void Update() {}

    Node& root;

protected:
    // A handler for one of the widget's buttons or sliders that does nothing once the widget is
    // gone (its nodes may outlive it until the end of the frame).
    template <class F>
    auto guarded(F f) {
        return life_.guard(std::move(f));
    }

private:
    LifeToken life_;
};

// The named part of a template copy; made empty when a template lacks it, so binding never fails.
Node& part(Node& root, const std::string& name);

// The widgets of the step panels, by panel. A panel's widgets are dropped when the panel is
// removed, before its nodes are destroyed.
class WidgetSet {
public:
    void add(std::shared_ptr<Widget> widget, std::uint64_t panelId);
    void dropPanel(std::uint64_t panelId);
    // Drops the widgets whose root is `gone` or lies below it.
    void dropUnder(const Node& gone);
    // Starts the widgets made since the last frame, then updates every widget.
    void update();
    std::size_t size() const { return entries_.size(); }

    // Every widget of type W, in the order they were made.
    template <class W>
    std::vector<W*> all() const {
        std::vector<W*> out;
        for (const auto& e : entries_)
            if (auto* w = dynamic_cast<W*>(e.widget.get())) out.push_back(w);
        return out;
    }

private:
    struct Entry {
        std::shared_ptr<Widget> widget;
        std::uint64_t panelId = 0;
        bool started = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace tolmo

/*
 * Keeps the live widgets in one list, each tagged with its panel, and steps them once per frame in
 * two passes, first starting the new ones and then updating the started ones. Dropping by panel or
 * by node erases list entries only.
 */
#include "core/ui/widget.h"

#include <algorithm>

namespace tolmo {

Node& part(Node& root, const std::string& name) {
    if (Node* n = root.find(name)) return *n;
    return root.add(name);
}

void WidgetSet::add(std::shared_ptr<Widget> widget, std::uint64_t panelId) {
    entries_.push_back({std::move(widget), panelId, false});
}

void WidgetSet::dropPanel(std::uint64_t panelId) {
    std::erase_if(entries_, [panelId](const Entry& e) { return e.panelId == panelId; });
}

void WidgetSet::dropUnder(const Node& gone) {
    std::erase_if(entries_, [&gone](const Entry& e) {
        for (const Node* n = &e.widget->root; n; n = n->parent())
            if (n == &gone) return true;
        return false;
    });
}

void WidgetSet::update() {
    // By index and on a copy of the pointer: an update may add widgets or drop a panel.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].started) continue;
        entries_[i].started = true;
        std::shared_ptr<Widget> w = entries_[i].widget;
        w->Start();
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // A widget added by an Update in this pass is not started yet, so it waits for the next
        // call.
        if (!entries_[i].started) continue;
        std::shared_ptr<Widget> w = entries_[i].widget;
        w->Update();
    }
}

}  // namespace tolmo

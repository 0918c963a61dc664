#include "core/ui/screen.h"

#include <algorithm>
#include <unordered_set>

namespace tolmo {

Screen::Screen(std::string name, Scheduler& scheduler)
    : name_(std::move(name)), scheduler_(scheduler), root_(std::make_unique<Node>(name_)) {}

Screen::~Screen() {
    // Routines first: they refer to controllers and nodes.
    scope_.clear();
    // Controllers in the reverse order of their making, as members are: a later controller may
    // hold a reference to an earlier one until its own end.
    while (!controllers_.empty()) controllers_.pop_back();
}

std::vector<Node*> Screen::findByTag(const std::string& tag) {
    std::vector<Node*> out;
    root_->findByTag(tag, out);
    return out;
}

void Screen::destroy(Node& node) {
    if (&node == root_.get()) return;
    if (std::find(doomed_.begin(), doomed_.end(), &node) == doomed_.end()) doomed_.push_back(&node);
}

std::unique_ptr<Node> Screen::copyTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    if (it == templates_.end()) return nullptr;
    auto node = it->second();
    if (node && node->templ.empty()) node->templ = name;
    return node;
}

std::set<std::string> Screen::nodeNames() const {
    std::set<std::string> names;
    const auto collect = [&names](Node& n) { names.insert(n.name); };
    root_->forEach(collect);
    for (const auto& [name, builder] : templates_)
        if (std::unique_ptr<Node> copy = builder()) copy->forEach(collect);
    return names;
}

void Screen::startControllers() {
    if (started_) return;
    started_ = true;
    for (std::size_t i = 0; i < controllers_.size(); ++i) controllers_[i]->Start();
}

void Screen::update() {
    for (std::size_t i = 0; i < controllers_.size(); ++i) controllers_[i]->Update();
    const Seconds t = now();
    // Only the marked subtrees: an idle frame costs the same after a thousand panels as after ten.
    std::vector<Node*> animating;
    root_->collectAnimating(animating);
    for (Node* n : animating) n->animator.advance(t);
    reap();
}

void Screen::reap() {
    if (doomed_.empty()) return;
    std::vector<Node*> doomed;
    doomed.swap(doomed_);
    // A node may already be gone with a doomed parent: each is looked up from the root, all of
    // them in one walk of the tree.
    const std::unordered_set<Node*> asked(doomed.begin(), doomed.end());
    std::unordered_set<Node*> present;
    root_->forEach([&](Node& n) {
        if (asked.count(&n) != 0) present.insert(&n);
    });
    for (Node* d : doomed) {
        if (present.count(d) == 0 || !d->parent()) continue;
        for (auto& fn : reapHandlers_) fn(*d);
        std::unique_ptr<Node> gone = d->parent()->detach(*d);
        // Its doomed descendants go with it.
        if (gone) gone->forEach([&](Node& n) { present.erase(&n); });
    }
}

}  // namespace tolmo

/*
 * Keeps a tree in which each node owns its children, and two summaries that let walks skip
 * subtrees: hashed tag bits and an animation mark. Both spread up the parent chain as soon as a
 * tag, a child or a clip arrives. Detaching a child recounts the tag bits, while an outdated
 * animation mark stays until collectAnimating next passes. User events run copies of the handler
 * lists, so a handler may change those lists.
 */
#include "core/ui/node.h"

#include <algorithm>
#include <functional>

namespace tolmo {

namespace {
std::uint64_t g_nextId = 1;
}

Node::Node(std::string n, std::string t) : name(std::move(n)), templ(std::move(t)), id_(g_nextId++) {
    animator.setOwner(this);
}

void Node::markAnimating() {
    // A marked node has its parents marked too, so the climb can stop at the first one.
    for (Node* n = this; n && !n->animatingBelow_; n = n->parent_) n->animatingBelow_ = true;
}

void Node::collectAnimating(std::vector<Node*>& out) {
    if (!animatingBelow_) return;
    const std::size_t before = out.size();
    if (animator.playing()) out.push_back(this);
    bool below = false;
    for (auto& c : children_) {
        c->collectAnimating(out);
        below = below || c->animatingBelow_;
    }
    // Set after the children have refreshed their own marks. A clip that ends after this walk
    // leaves its mark until the next one.
    animatingBelow_ = below || out.size() > before;
}

Node& Node::add(std::unique_ptr<Node> child) {
    return add(std::move(child), children_.size());
}

Node& Node::add(std::unique_ptr<Node> child, std::size_t index) {
    child->parent_ = this;
    index = std::min(index, children_.size());
    auto it = children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    // The child may bring a whole subtree with tags and playing clips, which this node and its
    // parents must now account for.
    spreadTagBits((*it)->subtreeTagBits_);
    if ((*it)->animatingBelow_) markAnimating();
    return **it;
}

Node& Node::add(std::string childName, std::string childTempl) {
    return add(std::make_unique<Node>(std::move(childName), std::move(childTempl)));
}

std::unique_ptr<Node> Node::detach(Node& child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == &child) {
            std::unique_ptr<Node> out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            // A sibling may need the same bits, so they are recounted, not simply cleared.
            if (out->subtreeTagBits_ != 0) recountTagBits();
            return out;
        }
    }
    return nullptr;
}

std::size_t Node::indexOf(const Node& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return i;
    return children_.size();
}

bool Node::hasTag(const std::string& tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

void Node::addTag(const std::string& tag) {
    tags_.push_back(tag);
    spreadTagBits(tagBit(tag));
}

std::uint64_t Node::tagBit(const std::string& tag) {
    // Tags can share a bit: hashes 5 and 69 both give bit 5. A set bit is therefore only a hint,
    // and findByTag still asks hasTag.
    return std::uint64_t{1} << (std::hash<std::string>{}(tag) % 64);
}

void Node::spreadTagBits(std::uint64_t bits) {
    // A node that already holds the bits has parents that hold them too, so the climb ends there.
    for (Node* n = this; n && (n->subtreeTagBits_ | bits) != n->subtreeTagBits_; n = n->parent_)
        n->subtreeTagBits_ |= bits;
}

// After a child left: this node's bits again from its own tags and its children, then upwards.
void Node::recountTagBits() {
    for (Node* n = this; n; n = n->parent_) {
        std::uint64_t bits = 0;
        for (const std::string& t : n->tags_) bits |= tagBit(t);
        for (const auto& c : n->children_) bits |= c->subtreeTagBits_;
        // The parents' bits are built from this node's, so no change here means none above.
        if (bits == n->subtreeTagBits_) break;
        n->subtreeTagBits_ = bits;
    }
}

bool Node::visible() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active) return false;
    return true;
}

Node* Node::find(const std::string& n) {
    if (name == n) return this;
    for (auto& c : children_)
        if (Node* f = c->find(n)) return f;
    return nullptr;
}

Node* Node::findById(std::uint64_t nodeId) {
    if (id_ == nodeId) return this;
    for (auto& c : children_)
        if (Node* f = c->findById(nodeId)) return f;
    return nullptr;
}

void Node::findByTag(const std::string& tag, std::vector<Node*>& out) {
    if ((subtreeTagBits_ & tagBit(tag)) == 0) return;
    if (hasTag(tag)) out.push_back(this);
    for (auto& c : children_) c->findByTag(tag, out);
}

bool Node::click() {
    // A refused tap returns false; an accepted one returns true even when no handler is set.
    if (!interactable || !visible()) return false;
    // Copies: a handler may destroy handlers, or add new ones that only the next tap runs.
    auto fixed = templateClicks_;
    auto added = runtimeClicks_;
    for (auto& fn : fixed) fn();
    for (auto& fn : added) fn();
    return true;
}

void Node::setTextByUser(const std::string& t) {
    // Stored first, so that the handlers read the new text from the node.
    text = t;
    auto handlers = changeHandlers_;
    for (auto& fn : handlers) fn(*this);
}

void Node::setValueByUser(double v) {
    value = v;
    auto handlers = changeHandlers_;
    for (auto& fn : handlers) fn(*this);
}

void Node::input(const std::string& event) {
    if (!visible()) return;
    auto handlers = inputHandlers_;
    for (auto& fn : handlers) fn(event);
}

}  // namespace tolmo

#pragma once
// One screen object: the plain state the shell draws, and the handlers its taps call.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/animator.h"
#include "core/ui/row_list.h"

namespace tolmo {

// Encoded picture bytes (JPEG/PNG as stored) with the pixel size, for the shell to show.
struct Picture {
    std::shared_ptr<const std::string> bytes;
    int width = 0;
    int height = 0;
};

class Node {
public:
    using ClickHandler = std::function<void()>;
    using ChangeHandler = std::function<void(Node&)>;
    using InputHandler = std::function<void(const std::string& event)>;

    explicit Node(std::string name = {}, std::string templ = {});
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::uint64_t id() const { return id_; }

    std::string name;
    std::string templ;  // template this node was copied from ("" for fixed nodes)
    bool active = true;
    std::string text;
    bool interactable = true;
    double value = 0;
    double maxValue = 1;
    double width = 0;
    double height = 0;
    double scale = 1;
    std::string media;  // key of a player or a file the shell shows (video, audio)
    std::optional<Picture> picture;
    Animator animator;
    // A list too long for a node per row shows these rows instead of children.
    std::shared_ptr<RowList> rows;

    // Tree.
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node& add(std::unique_ptr<Node> child);
    Node& add(std::unique_ptr<Node> child, std::size_t index);
    Node& add(std::string childName, std::string childTempl = {});
    std::unique_ptr<Node> detach(Node& child);
    std::size_t indexOf(const Node& child) const;

    // Tags, for finding objects by tag.
    const std::vector<std::string>& tags() const { return tags_; }
    void addTag(const std::string& tag);
    bool hasTag(const std::string& tag) const;
    // Active, and every parent active.
    bool visible() const;

    // Depth-first search of this subtree (this node included).
    Node* find(const std::string& name);
    Node* findById(std::uint64_t id);
    // Skips every subtree that holds no node with the tag, so that a search does not grow with the
    // panels a long run has left on the screen.
    void findByTag(const std::string& tag, std::vector<Node*>& out);
    template <class F>
    void forEach(F&& f) {
        f(*this);
        for (auto& c : children_) c->forEach(f);
    }

    // Click handlers: those a template sets up stay; those code adds at run time can be removed.
    void onClickTemplate(ClickHandler fn) { templateClicks_.push_back(std::move(fn)); }
    void addClick(ClickHandler fn) { runtimeClicks_.push_back(std::move(fn)); }
    void removeAllRuntimeClicks() { runtimeClicks_.clear(); }
    std::size_t runtimeClickCount() const { return runtimeClicks_.size(); }
    // A tap: ignored while the node is not interactable or not visible.
    bool click();

    // Text or value changed by the user (input fields, toggles, sliders).
    void onChange(ChangeHandler fn) { changeHandlers_.push_back(std::move(fn)); }
    void setTextByUser(const std::string& t);
    void setValueByUser(double v);

    // Pointer and key events the shell forwards: "press", "release", "enter", "leave", "move", or a
    // key name ("Up", "Space"). Ignored while the node is not visible.
    void onInput(InputHandler fn) { inputHandlers_.push_back(std::move(fn)); }
    void input(const std::string& event);

    // A clip of this node started: this node and its parents are marked, so that the screen's
    // frame visits only the subtrees where a clip may be playing.
    void markAnimating();
    // Appends the nodes of this subtree whose clip plays, and clears the marks of the subtrees
    // where none does any more.
    void collectAnimating(std::vector<Node*>& out);

private:
    static std::uint64_t tagBit(const std::string& tag);
    void spreadTagBits(std::uint64_t bits);
    void recountTagBits();

    std::uint64_t id_;
    std::vector<std::string> tags_;
    // One bit per tag hash of every tag in this subtree: a bit clear means no such tag below.
    std::uint64_t subtreeTagBits_ = 0;
    // This node or one below it may have a clip playing.
    bool animatingBelow_ = false;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<ClickHandler> templateClicks_;
    std::vector<ClickHandler> runtimeClicks_;
    std::vector<ChangeHandler> changeHandlers_;
    std::vector<InputHandler> inputHandlers_;
};

}  // namespace tolmo

/*
 * Mirrors one node of the module's scene as a QObject for the window. The bridge looks nodes up
 * and takes input, while update() copies the node's fields and signals only those that changed.
 * Child lists and row models are built on first use and kept up to date from then on, so proxies
 * that nobody asks for children cost less per frame.
 */
#include "app/node_proxy.h"

#include "app/node_children_model.h"
#include "app/node_rows_model.h"
#include "app/scene_bridge.h"
#include "core/ui/message_markup.h"
#include "core/ui/node.h"

namespace tolmo::app {

namespace {

template <class T>
bool assign(T& field, const T& v) {
    // Assigning only on a difference keeps bindings from running again when nothing changed.
    if (field == v) return false;
    field = v;
    return true;
}

// Compares the raw text; the QString is made again only when it changed.
bool assignText(std::string& raw, QString& out, const std::string& v) {
    if (raw == v) return false;
    raw = v;
    out = QString::fromStdString(v);
    return true;
}

const std::string kNone;

}  // namespace

NodeProxy::NodeProxy(SceneBridge& bridge, std::uint64_t followId, QString followName, QObject* parent)
    : QObject(parent), bridge_(bridge), followId_(followId), followName_(std::move(followName)) {}

QList<QObject*> NodeProxy::children() {
    if (!childrenWatched_) {
        // Set before the update, whose childrenChanged may make a handler call children() again.
        // From here on update() keeps the list current.
        childrenWatched_ = true;
        updateChildren(bridge_.findNode(nodeId_));
    }
    return children_;
}

NodeChildrenModel* NodeProxy::childModel() {
    if (!childModel_) {
        childModel_ = new NodeChildrenModel(this);
        children();
        // Needed when the children were already watched: children() then returns its list without
        // feeding the new model.
        feedModel();
    }
    return childModel_;
}

NodeRowsModel* NodeProxy::rowModel() {
    if (!rowModel_) {
        rowModel_ = new NodeRowsModel(this);
        const Node* node = bridge_.findNode(nodeId_);
        // A node without rows, or no node at all, gives the model null to follow.
        rowModel_->follow(node ? node->rows.get() : nullptr);
    }
    return rowModel_;
}

void NodeProxy::feedModel() {
    if (!childModel_) return;
    QList<NodeProxy*> rows;
    rows.reserve(children_.size());
    for (QObject* c : children_) rows.append(static_cast<NodeProxy*>(c));
    childModel_->follow(rows);
}

NodeProxy* NodeProxy::find(const QString& name) {
    return bridge_.findBelow(nodeId_, name);
}

bool NodeProxy::click() {
    return bridge_.clickProxy(*this);
}

void NodeProxy::type(const QString& text) {
    bridge_.typeProxy(*this, text);
}

// Stores nothing here; the bridge gets the value, and update() later reads back what the node
// holds.
void NodeProxy::setValue(double value) {
    bridge_.setValueProxy(*this, value);
}

void NodeProxy::input(const QString& event) {
    bridge_.inputProxy(*this, event);
}

// A null node resets the fields to their defaults, so the proxy outlives its node. Signals go out
// one by one: a handler of nameChanged still reads the old text.
void NodeProxy::update(const Node* node, Seconds now) {
    const bool existed = exists();
    nodeId_ = node ? node->id() : 0;
    if (existed != exists()) emit existsChanged();

    if (assignText(rawName_, name_, node ? node->name : kNone)) emit nameChanged();
    if (assignText(rawTempl_, templ_, node ? node->templ : kNone)) emit templChanged();
    static const std::vector<std::string> kNoTags;
    if (assign(rawTags_, node ? node->tags() : kNoTags)) {
        tags_.clear();
        for (const auto& t : rawTags_) tags_.append(QString::fromStdString(t));
        emit tagsChanged();
    }
    if (assign(active_, node && node->active)) emit activeChanged();
    if (assign(shown_, node && node->visible())) emit shownChanged();
    if (assignText(rawText_, text_, node ? node->text : kNone)) {
        // Made before the signal, so a handler sees the plain and the styled text of the same
        // message.
        styledText_ = QString::fromStdString(messageMarkup(rawText_));
        emit textChanged();
    }
    if (assign(interactable_, node && node->interactable)) emit interactableChanged();
    if (assign(value_, node ? node->value : 0.0)) emit valueChanged();
    // The maximum and the scale fall back to 1, not 0, so a ratio to the maximum stays defined and
    // the size is unchanged.
    if (assign(maxValue_, node ? node->maxValue : 1.0)) emit maxValueChanged();
    if (assign(width_, node ? node->width : 0.0)) emit widthChanged();
    if (assign(height_, node ? node->height : 0.0)) emit heightChanged();
    if (assign(scale_, node ? node->scale : 1.0)) emit scaleChanged();

    const std::string& clip = node ? node->animator.clip() : kNone;
    if (assignText(rawClip_, clip_, clip)) emit clipChanged();
    if (assign(clipPlaying_, node && node->animator.playing())) emit clipPlayingChanged();
    // Depends on `now`, so it can change on each frame while a clip plays. Without a node it is 1,
    // as for a finished clip.
    if (assign(clipProgress_, node ? node->animator.progress(now) : 1.0)) emit clipProgressChanged();
    if (assign(clipLength_, node && !clip.empty() ? node->animator.clipLength(clip) : 0.0)) emit clipLengthChanged();

    if (assignText(rawMedia_, media_, node ? node->media : kNone)) emit mediaChanged();
    const SceneBridge::PictureRef pic = bridge_.pictureOf(node);
    // Address and size change together under one signal, so no handler sees a new picture with the
    // old size.
    if (pic.url != picture_ || pic.width != pictureWidth_ || pic.height != pictureHeight_) {
        picture_ = pic.url;
        pictureWidth_ = pic.width;
        pictureHeight_ = pic.height;
        emit pictureChanged();
    }
    if (childrenWatched_) updateChildren(node);
    if (rowModel_) rowModel_->follow(node ? node->rows.get() : nullptr);
}

void NodeProxy::updateChildren(const Node* node) {
    std::vector<std::uint64_t> ids;
    if (node) {
        ids.reserve(node->children().size());
        for (const auto& c : node->children()) ids.push_back(c->id());
    }
    // Compares ids in order: 4, 7 turning into 7, 4 rebuilds the list, while a change inside a
    // child does not.
    if (ids == childIds_) return;
    childIds_ = std::move(ids);
    children_.clear();
    if (node)
        for (const auto& c : node->children()) children_.append(bridge_.proxyOf(*c));
    // The model is fed before the signal, so a handler finds list and model in agreement.
    feedModel();
    emit childrenChanged();
}

}  // namespace tolmo::app

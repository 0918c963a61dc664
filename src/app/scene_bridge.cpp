/*
 * Mirrors the node tree into QObject proxies held in two maps, one by node id and one by name, and
 * carries QML's actions back to the nodes. Requests from QML make proxies on demand; sync() then
 * refreshes both maps and retires the id proxies whose node is gone. An action looks its node up
 * in the tree at the moment of the call, not in what the last sync() saw. Picture bytes go into a
 * shared store, and QML gets a URL that names the entry.
 */
#include "app/scene_bridge.h"

#include <QDebug>
#include <QQmlEngine>
#include <QVideoSink>
#include <set>

#include "app/picture_store.h"
#include "app/qt_video_backend.h"
#include "core/screens/app.h"
#include "core/session/config.h"
#include "core/texts/control_texts.h"
#include "core/ui/screen.h"

namespace tolmo::app {

namespace {

SceneBridge* g_instance = nullptr;

}  // namespace

SceneBridge::SceneBridge(App& app, QObject* parent)
    : QObject(parent), app_(app), pictures_(std::make_shared<PictureStore>()) {
    // Id 0 with an empty name is the pair resolve() answers with null, so actions on this proxy do
    // nothing.
    inert_ = new NodeProxy(*this, 0, QString(), this);
    QJSEngine::setObjectOwnership(inert_, QJSEngine::CppOwnership);
    updateLabels();
}

SceneBridge::~SceneBridge() {
    if (g_instance == this) g_instance = nullptr;
}

void SceneBridge::setInstance(SceneBridge* bridge) {
    g_instance = bridge;
}

SceneBridge* SceneBridge::create(QQmlEngine* qmlEngine, QJSEngine*) {
    if (!g_instance) {
        qWarning("Scene: no SceneBridge was set up before QML was loaded");
        return nullptr;
    }
    // The instance belongs to whoever built it, not to the engine.
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    // The engine takes ownership of the provider; the check keeps a repeated call for one engine
    // from adding a second.
    if (qmlEngine && !qmlEngine->imageProvider(QStringLiteral("scene")))
        qmlEngine->addImageProvider(QStringLiteral("scene"), new SceneImageProvider(g_instance->pictures_));
    return g_instance;
}

// A proxy made for a name stays in byName_ for the bridge's life, so each request for that name
// gets the same object, even across screens.
NodeProxy* SceneBridge::node(const QString& name) {
    checkBuilt(name);
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    auto* proxy = new NodeProxy(*this, 0, name, this);
    QJSEngine::setObjectOwnership(proxy, QJSEngine::CppOwnership);
    byName_.emplace(name, proxy);
    proxy->update(findByName(name), app_.scheduler().now());
    return proxy;
}

QList<QObject*> SceneBridge::children(const QString& name) {
    return node(name)->children();
}

bool SceneBridge::click(const QString& name) {
    checkBuilt(name);
    Node* n = findByName(name);
    return n && n->click();
}

void SceneBridge::type(const QString& name, const QString& text) {
    checkBuilt(name);
    if (Node* n = findByName(name)) n->setTextByUser(text.toStdString());
}

void SceneBridge::setValue(const QString& name, double value) {
    checkBuilt(name);
    if (Node* n = findByName(name)) n->setValueByUser(value);
}

void SceneBridge::setMediaHeld(bool held) {
    if (mediaHeld_ == held) return;
    mediaHeld_ = held;
    emit mediaHeldChanged();
}

void SceneBridge::showVideo(const QString& key, QObject* videoSink) {
    auto* sink = qobject_cast<QVideoSink*>(videoSink);
    if (video_ && sink && !key.isEmpty()) video_->show(key, sink);
}

void SceneBridge::sync() {
    Screen* screen = app_.screen();
    const Seconds now = app_.scheduler().now();

    const int generation = app_.screenGeneration();
    const bool newScreen = generation != generation_;
    if (newScreen) {
        generation_ = generation;
        // Inert proxies of two screens ago: nothing in QML refers to them any more.
        std::erase_if(retired_, [&](const auto& r) {
            // Proxies of the screen just left are stamped with the new generation, as generation_
            // is set before retire() runs. One stamped 7 stays on entering 8 (7 > 6) and is
            // deleted on entering 9 (7 > 7 is false).
            if (r.first > generation_ - 2) return false;
            delete r.second;
            return true;
        });
    }

    // One walk of the tree; lookups by id come from it until the next frame.
    index_.clear();
    // With no screen both this set and index_ stay empty, so the loop below retires every id
    // proxy.
    std::set<std::uint64_t> ids;
    if (screen) {
        screen->root().forEach([&](Node& n) {
            index_.emplace(n.id(), &n);
            if (n.picture) ids.insert(n.id());
        });
    }
    pictures_->keepOnly(ids);

    for (auto it = byId_.begin(); it != byId_.end();) {
        auto found = index_.find(it->first);
        if (found == index_.end()) {
            NodeProxy* gone = it->second;
            // Taken out of the map before retire() updates the proxy; erase() has already moved
            // the iterator on to the next entry.
            it = byId_.erase(it);
            retire(gone);
        } else {
            it->second->update(found->second, now);
            ++it;
        }
    }
    // Name proxies are never retired: one without a node is updated with null and picks up a later
    // node of that name.
    for (auto& [name, proxy] : byName_) proxy->update(findByName(name), now);

    // These signals come after the proxies are updated, so a QML handler sees the new screen's
    // nodes. A change between two screens of the same name leaves screenNameChanged silent.
    const QString name = QString::fromStdString(app_.screenName());
    if (name != screenName_) {
        screenName_ = name;
        emit screenNameChanged();
    }
    if (newScreen) emit generationChanged();
    updateLabels();
}

void SceneBridge::updateLabels() {
    const Config* config = app_.config();
    const Language language = config ? languageOf(config->language) : Language::English;
    if (static_cast<int>(language) == labelsLanguage_) return;
    labelsLanguage_ = static_cast<int>(language);
    labels_.clear();
    for (const control_texts::Name& n : control_texts::kNames)
        labels_.insert(QString::fromUtf8(n.key), QString::fromUtf8(n.text.in(language)));
    emit labelsChanged();
}

SceneBridge::PictureRef SceneBridge::pictureOf(const Node* node) {
    if (!node || !node->picture || !node->picture->bytes) return {};
    const int revision = pictures_->put(node->id(), *node->picture);
    PictureRef ref;
    // The revision is part of the URL because a QML Image loads again only when its source
    // changes: node 12 at revision 3 ends in 12/3.
    ref.url = QUrl(QStringLiteral("image://scene/%1/%2").arg(node->id()).arg(revision));
    ref.width = node->picture->width;
    ref.height = node->picture->height;
    return ref;
}

NodeProxy* SceneBridge::proxyOf(Node& node) {
    auto it = byId_.find(node.id());
    if (it != byId_.end()) return it->second;
    auto* proxy = new NodeProxy(*this, node.id(), QString(), this);
    QJSEngine::setObjectOwnership(proxy, QJSEngine::CppOwnership);
    byId_.emplace(node.id(), proxy);
    proxy->update(&node, app_.scheduler().now());
    return proxy;
}

// The name is checked against the whole screen, not this subtree: one built elsewhere on it gives
// the inert proxy without a warning.
NodeProxy* SceneBridge::findBelow(std::uint64_t id, const QString& name) {
    checkBuilt(name);
    Node* top = findNode(id);
    Node* found = top ? top->find(name.toStdString()) : nullptr;
    return found ? proxyOf(*found) : inert_;
}

Node* SceneBridge::findNode(std::uint64_t id) const {
    if (id == 0) return nullptr;
    Screen* screen = app_.screen();
    return screen ? screen->root().findById(id) : nullptr;
}

Node* SceneBridge::findByName(const QString& name) const {
    Screen* screen = app_.screen();
    return screen ? screen->find(name.toStdString()) : nullptr;
}

Node* SceneBridge::resolve(const NodeProxy& proxy) const {
    // Looked up afresh: a handler run since the last frame may have changed the tree.
    if (proxy.followId() == 0 && proxy.followName().isEmpty()) return nullptr;
    return proxy.followId() != 0 ? findNode(proxy.followId()) : findByName(proxy.followName());
}

bool SceneBridge::clickProxy(const NodeProxy& proxy) {
    Node* n = resolve(proxy);
    return n && n->click();
}

void SceneBridge::typeProxy(const NodeProxy& proxy, const QString& text) {
    if (Node* n = resolve(proxy)) n->setTextByUser(text.toStdString());
}

void SceneBridge::setValueProxy(const NodeProxy& proxy, double value) {
    if (Node* n = resolve(proxy)) n->setValueByUser(value);
}

void SceneBridge::inputProxy(const NodeProxy& proxy, const QString& event) {
    if (Node* n = resolve(proxy)) n->input(event.toStdString());
}

void SceneBridge::checkBuilt(const QString& name) {
    Screen* screen = app_.screen();
    if (!screen) return;
    // Runs on the first named request after a screen change, not in sync(). The old names must
    // move to left_ before built_ is overwritten.
    if (builtGeneration_ != app_.screenGeneration()) {
        left_ = std::move(built_);
        built_ = screen->nodeNames();
        builtGeneration_ = app_.screenGeneration();
    }
    // The QML of the screen just left may still ask for its own nodes until it is gone.
    const std::string wanted = name.toStdString();
    if (built_.count(wanted) != 0 || left_.count(wanted) != 0) return;
    // The entry is keyed by screen name, not generation, so coming back to a screen does not
    // report the name again.
    const QString entry = QString::fromStdString(screen->name()) + QStringLiteral(": ") + name;
    if (unbuilt_.contains(entry)) return;
    unbuilt_.append(entry);
    qWarning().noquote() << "Scene: no node named" << name << "is built by the" << screen->name().c_str() << "screen";
}

void SceneBridge::retire(NodeProxy* proxy) {
    proxy->update(nullptr, app_.scheduler().now());
    retired_.emplace_back(generation_, proxy);
}

}  // namespace tolmo::app

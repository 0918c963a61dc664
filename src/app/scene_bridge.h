#pragma once
// `Scene` in QML: mirrors the current screen's node tree into proxies that QML binds to, by a
// cheap comparison once per frame (sync), and turns taps and typed text into handler calls.
//
//   Scene.node("panelModal").active      follows whatever node is named so, on any screen
//   Scene.node("list").children          proxies of the children (template copies), by node id
//   Scene.node("list").childModel        the same as a list model, for views that keep delegates
//   row.find("title")                    a part of a template copy, found below it
//   Scene.click("btLogin"), Scene.type("field", "text")
//   Scene.showVideo(node.media, videoOutput.videoSink)
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/node_proxy.h"

QT_BEGIN_NAMESPACE
class QJSEngine;
class QQmlEngine;
QT_END_NAMESPACE

namespace tolmo {
class App;
class Node;
}  // namespace tolmo

namespace tolmo::app {

class PictureStore;
class QtVideoBackend;

class SceneBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Scene)
    QML_SINGLETON
    Q_PROPERTY(QString screenName READ screenName NOTIFY screenNameChanged)
    Q_PROPERTY(int generation READ generation NOTIFY generationChanged)
    // True while the start holds the media back end back: QML makes no video item until then.
    Q_PROPERTY(bool mediaHeld READ mediaHeld NOTIFY mediaHeldChanged)
    // Names of the controls without a text of their own, by key, in the session's language.
    Q_PROPERTY(QVariantMap labels READ labels NOTIFY labelsChanged)

public:
    explicit SceneBridge(App& app, QObject* parent = nullptr);
    ~SceneBridge() override;

    // The instance QML gets as `Scene`: set it before the first QML file is loaded.
    static void setInstance(SceneBridge* bridge);
    static SceneBridge* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    void setVideoBackend(QtVideoBackend* video) { video_ = video; }

    QString screenName() const { return screenName_; }
    bool mediaHeld() const { return mediaHeld_; }
    void setMediaHeld(bool held);
    int generation() const { return generation_; }
    QVariantMap labels() const { return labels_; }

    // Never null: a proxy that shows nothing while no node of that name exists. A name that the
    // current screen builds nowhere (neither in its tree nor in a copy of one of its templates),
    // nor the screen it replaced, is a fault of the QML: it is reported once per screen, as a
    // warning and in unbuiltNames(), here and wherever QML names a node.
    Q_INVOKABLE tolmo::app::NodeProxy* node(const QString& name);
    // A snapshot; bind to node(name).children to follow changes.
    Q_INVOKABLE QList<QObject*> children(const QString& name);
    Q_INVOKABLE bool click(const QString& name);
    Q_INVOKABLE void type(const QString& name, const QString& text);
    Q_INVOKABLE void setValue(const QString& name, double value);
    // Shows the frames of the player with this key ("video:3") in a QVideoSink.
    Q_INVOKABLE void showVideo(const QString& key, QObject* videoSink);

    // Once per frame, after App::frame().
    void sync();

    // "<screen>: <name>" for each name QML asked a screen for that it builds nowhere, in the
    // order they were first asked.
    const QStringList& unbuiltNames() const { return unbuilt_; }

    // Proxy side.
    struct PictureRef {
        QUrl url;
        int width = 0;
        int height = 0;
    };
    PictureRef pictureOf(const Node* node);
    NodeProxy* proxyOf(Node& node);
    // Proxy of the first node named `name` under the node with this id, or the inert proxy.
    NodeProxy* findBelow(std::uint64_t id, const QString& name);
    Node* findNode(std::uint64_t id) const;
    bool clickProxy(const NodeProxy& proxy);
    void typeProxy(const NodeProxy& proxy, const QString& text);
    void setValueProxy(const NodeProxy& proxy, double value);
    void inputProxy(const NodeProxy& proxy, const QString& event);

signals:
    void screenNameChanged();
    void generationChanged();
    void mediaHeldChanged();
    void labelsChanged();

private:
    Node* resolve(const NodeProxy& proxy) const;
    Node* findByName(const QString& name) const;
    void retire(NodeProxy* proxy);
    void updateLabels();
    void checkBuilt(const QString& name);

    App& app_;
    QtVideoBackend* video_ = nullptr;
    std::shared_ptr<PictureStore> pictures_;
    std::map<std::uint64_t, NodeProxy*> byId_;
    std::map<QString, NodeProxy*> byName_;
    // Follows nothing, ever: what a search that found nothing gives.
    NodeProxy* inert_ = nullptr;
    // Proxies whose node is gone stay inert for QML that still holds them, until two screen
    // changes later, when every item of that screen is gone.
    std::vector<std::pair<int, NodeProxy*>> retired_;
    QString screenName_;
    int generation_ = -1;
    bool mediaHeld_ = false;
    QVariantMap labels_;
    int labelsLanguage_ = -1;
    std::unordered_map<std::uint64_t, Node*> index_;
    // The names the current screen builds (of the screen generation noted), those the screen
    // before it built, and the names reported.
    std::set<std::string> built_;
    std::set<std::string> left_;
    int builtGeneration_ = -1;
    QStringList unbuilt_;
};

}  // namespace tolmo::app

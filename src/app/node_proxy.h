#pragma once
// What QML sees of one screen object. A proxy follows either one node (by its id) or whatever
// node currently carries a name; it holds no pointer into the tree between frames, and shows an
// inert, hidden state while its node does not exist.
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <string>
#include <vector>

#include "app/node_rows_model.h"
#include "core/runtime/clock.h"

namespace tolmo {
class Node;
}

namespace tolmo::app {

class NodeChildrenModel;
class SceneBridge;

class NodeProxy : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Nodes come from Scene.node(name)")
    Q_PROPERTY(bool exists READ exists NOTIFY existsChanged)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString templ READ templ NOTIFY templChanged)
    Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    // The text with the module's highlight tags read and all else shown as written, as styled
    // text: for the message body and the module's texts that highlight a name.
    Q_PROPERTY(QString styledText READ styledText NOTIFY textChanged)
    Q_PROPERTY(bool interactable READ interactable NOTIFY interactableChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(double maxValue READ maxValue NOTIFY maxValueChanged)
    Q_PROPERTY(double width READ width NOTIFY widthChanged)
    Q_PROPERTY(double height READ height NOTIFY heightChanged)
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)
    Q_PROPERTY(QString clip READ clip NOTIFY clipChanged)
    Q_PROPERTY(bool clipPlaying READ clipPlaying NOTIFY clipPlayingChanged)
    Q_PROPERTY(double clipProgress READ clipProgress NOTIFY clipProgressChanged)
    Q_PROPERTY(double clipLength READ clipLength NOTIFY clipLengthChanged)
    Q_PROPERTY(QString media READ media NOTIFY mediaChanged)
    Q_PROPERTY(QUrl picture READ picture NOTIFY pictureChanged)
    Q_PROPERTY(int pictureWidth READ pictureWidth NOTIFY pictureChanged)
    Q_PROPERTY(int pictureHeight READ pictureHeight NOTIFY pictureChanged)
    Q_PROPERTY(QList<QObject*> children READ children NOTIFY childrenChanged)
    Q_PROPERTY(tolmo::app::NodeChildrenModel* childModel READ childModel CONSTANT)
    // The node's rows, for a list too long for a node per row.
    Q_PROPERTY(tolmo::app::NodeRowsModel* rowModel READ rowModel CONSTANT)

public:
    // Follows the node with this id when followId is not 0, else the node found by followName.
    NodeProxy(SceneBridge& bridge, std::uint64_t followId, QString followName, QObject* parent);

    bool exists() const { return nodeId_ != 0; }
    QString name() const { return name_; }
    QString templ() const { return templ_; }
    QStringList tags() const { return tags_; }
    bool active() const { return active_; }
    bool shown() const { return shown_; }
    QString text() const { return text_; }
    QString styledText() const { return styledText_; }
    bool interactable() const { return interactable_; }
    double value() const { return value_; }
    double maxValue() const { return maxValue_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double scale() const { return scale_; }
    QString clip() const { return clip_; }
    bool clipPlaying() const { return clipPlaying_; }
    double clipProgress() const { return clipProgress_; }
    double clipLength() const { return clipLength_; }
    QString media() const { return media_; }
    QUrl picture() const { return picture_; }
    int pictureWidth() const { return pictureWidth_; }
    int pictureHeight() const { return pictureHeight_; }
    // Proxies of the children; mirrored from the first read on.
    QList<QObject*> children();
    // The same children as a list model that views update row by row.
    NodeChildrenModel* childModel();
    NodeRowsModel* rowModel();

    // The first node of this name in the node's subtree (itself included), as it is now; an inert
    // proxy when there is none. For the parts of a template copy, which are made with it.
    Q_INVOKABLE tolmo::app::NodeProxy* find(const QString& name);

    // A tap, typed text, a moved slider: handed to the node's handlers when it still exists.
    Q_INVOKABLE bool click();
    Q_INVOKABLE void type(const QString& text);
    Q_INVOKABLE void setValue(double value);
    // A pointer or key event for the node's input handlers ("press", "enter", "Space", ...).
    Q_INVOKABLE void input(const QString& event);

    // Bridge side.
    std::uint64_t followId() const { return followId_; }
    const QString& followName() const { return followName_; }
    std::uint64_t nodeId() const { return nodeId_; }
    // Copies the node's state (null: inert), signalling each field that changed.
    void update(const Node* node, Seconds now);

signals:
    void existsChanged();
    void nameChanged();
    void templChanged();
    void tagsChanged();
    void activeChanged();
    void shownChanged();
    void textChanged();
    void interactableChanged();
    void valueChanged();
    void maxValueChanged();
    void widthChanged();
    void heightChanged();
    void scaleChanged();
    void clipChanged();
    void clipPlayingChanged();
    void clipProgressChanged();
    void clipLengthChanged();
    void mediaChanged();
    void pictureChanged();
    void childrenChanged();

private:
    void updateChildren(const Node* node);
    void feedModel();

    SceneBridge& bridge_;
    const std::uint64_t followId_;
    const QString followName_;
    std::uint64_t nodeId_ = 0;

    // Raw copies for a cheap comparison each frame; the QStrings change only with them.
    std::string rawName_, rawTempl_, rawText_, rawClip_, rawMedia_;
    std::vector<std::string> rawTags_;
    std::vector<std::uint64_t> childIds_;
    bool childrenWatched_ = false;

    QString name_, templ_, text_, styledText_, clip_, media_;
    QStringList tags_;
    bool active_ = false;
    bool shown_ = false;
    bool interactable_ = false;
    double value_ = 0;
    double maxValue_ = 1;
    double width_ = 0;
    double height_ = 0;
    double scale_ = 1;
    bool clipPlaying_ = false;
    double clipProgress_ = 1;
    double clipLength_ = 0;
    QUrl picture_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    QList<QObject*> children_;
    NodeChildrenModel* childModel_ = nullptr;
    NodeRowsModel* rowModel_ = nullptr;
};

}  // namespace tolmo::app

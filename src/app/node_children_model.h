#pragma once
// The children of a node as a list model, for views that must keep their delegates while rows come
// and go (the paged step view): rows are inserted and removed one by one, never reset, as long as
// the children that stay keep their order. Role "node": the child's proxy.
#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

namespace tolmo::app {

class NodeProxy;

class NodeChildrenModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Child models come from a node's childModel")

public:
    enum Roles { NodeRole = Qt::UserRole + 1 };

    explicit NodeChildrenModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the rows to `children`, in their order.
    void follow(const QList<NodeProxy*>& children);
    const QList<NodeProxy*>& rows() const { return rows_; }

private:
    QList<NodeProxy*> rows_;
};

}  // namespace tolmo::app

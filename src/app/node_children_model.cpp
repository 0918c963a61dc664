/*
 * Turns a new child list into the smallest row changes the views need: follow() drops vanished
 * rows, checks that the survivors kept their order, then fills in the newcomers. The model stores
 * bare proxy pointers and does not own them.
 */
#include "app/node_children_model.h"

#include <QSet>

#include "app/node_proxy.h"

namespace tolmo::app {

int NodeChildrenModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant NodeChildrenModel::data(const QModelIndex& index, int role) const {
    if (role != NodeRole || !index.isValid() || index.row() >= rows_.size()) return {};
    return QVariant::fromValue(static_cast<QObject*>(rows_[index.row()]));
}

QHash<int, QByteArray> NodeChildrenModel::roleNames() const {
    return {{NodeRole, QByteArrayLiteral("node")}};
}

void NodeChildrenModel::follow(const QList<NodeProxy*>& children) {
    if (children == rows_) return;
    const QSet<NodeProxy*> wanted(children.begin(), children.end());
    // Rows whose child is gone, from the back.
    for (qsizetype i = rows_.size() - 1; i >= 0; --i) {
        if (wanted.contains(rows_[i])) continue;
        beginRemoveRows(QModelIndex(), static_cast<int>(i), static_cast<int>(i));
        rows_.removeAt(i);
        endRemoveRows();
    }
    // The rows left must be in the children's order; a reordering resets the model.
    const QSet<NodeProxy*> present(rows_.begin(), rows_.end());
    // The surviving children in their new order. With rows A, C and children C, B, A this gives C,
    // A, which differs from the rows, so the model resets.
    QList<NodeProxy*> staying;
    for (NodeProxy* c : children)
        if (present.contains(c)) staying.append(c);
    if (staying != rows_) {
        beginResetModel();
        rows_ = children;
        endResetModel();
        return;
    }
    // The rows are now an ordered subset of the children. From A, C to A, B, C, B goes in at 1 and
    // C then matches at 2.
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (i < rows_.size() && rows_[i] == children[i]) continue;
        beginInsertRows(QModelIndex(), static_cast<int>(i), static_cast<int>(i));
        rows_.insert(i, children[i]);
        endInsertRows();
    }
}

}  // namespace tolmo::app

#pragma once
// A node's rows (a list too long for a node per row) as a list model: it follows the rows' changes
// once a frame, row by row, so that a ListView makes delegates only for the rows in sight and keeps
// them while others come and go. Roles: "texts" (each part's text by the part's name) and "tags".
#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>

namespace tolmo {
class RowList;
}

namespace tolmo::app {

class NodeRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Row models come from a node's rowModel")

public:
    enum Roles { TextsRole = Qt::UserRole + 1, TagsRole };

    explicit NodeRowsModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Brings the model to `rows` (null: no rows).
    void follow(const RowList* rows);

private:
    struct Row {
        QVariantMap texts;
        QStringList tags;
    };
    void takeWhole(const RowList* rows);

    QList<Row> rows_;
    std::uint64_t listId_ = 0;  // the list followed; 0: none
    std::uint64_t seen_ = 0;    // its changes applied so far
};

}  // namespace tolmo::app

/*
 * Mirrors a list of rows into a Qt list model, replaying recorded changes so that views see
 * inserts and removals rather than a reset. follow() drives it: it compares the list's id and
 * serial with those stored at the last call, then does nothing, replays what came since, or falls
 * back to takeWhole(), which copies the rows under a model reset. Views read only that copy.
 */
#include "app/node_rows_model.h"

#include "core/ui/row_list.h"

namespace tolmo::app {

namespace {

// A template because Row is private to the model: this free function cannot name it, but the
// member functions that call it can pass it.
template <class Row>
Row rowOf(const ListRow& r) {
    Row row;
    for (const auto& [part, text] : r.texts)
        row.texts.insert(QString::fromStdString(part), QString::fromStdString(text));
    for (const std::string& tag : r.tags) row.tags.append(QString::fromStdString(tag));
    return row;
}

}  // namespace

// The list is flat, so asking for the rows below a row gives 0.
int NodeRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant NodeRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    if (role == TextsRole) return rows_[index.row()].texts;
    if (role == TagsRole) return rows_[index.row()].tags;
    return {};
}

QHash<int, QByteArray> NodeRowsModel::roleNames() const {
    return {{TextsRole, QByteArrayLiteral("texts")}, {TagsRole, QByteArrayLiteral("tags")}};
}

void NodeRowsModel::takeWhole(const RowList* rows) {
    beginResetModel();
    rows_.clear();
    if (rows) {
        rows_.reserve(static_cast<qsizetype>(rows->size()));
        for (const auto& r : rows->rows()) rows_.append(rowOf<Row>(*r));
    }
    listId_ = rows ? rows->id() : 0;
    seen_ = rows ? rows->serial() : 0;
    endResetModel();
}

void NodeRowsModel::follow(const RowList* rows) {
    // Serials count within one list, so a new id means a full copy. The inner test spares views a
    // reset when there was no list and still is none.
    if (!rows || rows->id() != listId_) {
        if (rows || listId_ != 0 || !rows_.isEmpty()) takeWhole(rows);
        return;
    }
    if (rows->serial() == seen_) return;
    std::size_t count = 0;
    const RowList::Change* changes = rows->changesSince(seen_, count);
    if (!changes) {
        takeWhole(rows);
        return;
    }
    // Order matters: each index counts in the rows as the earlier changes left them.
    for (std::size_t i = 0; i < count; ++i) {
        const RowList::Change& c = changes[i];
        const int at = static_cast<int>(c.index);
        if (c.kind == RowList::Change::Kind::Remove) {
            if (c.count == 0 || c.index + c.count > static_cast<std::size_t>(rows_.size())) continue;
            // Qt takes the last row inclusively: index 2 with count 3 announces rows 2 to 4.
            beginRemoveRows(QModelIndex(), at, at + static_cast<int>(c.count) - 1);
            rows_.remove(at, static_cast<qsizetype>(c.count));
            endRemoveRows();
            continue;
        }
        if (c.rows.empty() || c.index > static_cast<std::size_t>(rows_.size())) continue;
        beginInsertRows(QModelIndex(), at, at + static_cast<int>(c.rows.size()) - 1);
        QList<Row> added;
        added.reserve(static_cast<qsizetype>(c.rows.size()));
        for (const auto& r : c.rows) added.append(rowOf<Row>(*r));
        // Opens the gap in one insert and then moves the new rows in, so the rows behind shift
        // once. An index equal to the size appends.
        rows_.insert(at, added.size(), Row{});
        for (qsizetype k = 0; k < added.size(); ++k) rows_[at + k] = std::move(added[k]);
        endInsertRows();
    }
    seen_ = rows->serial();
}

}  // namespace tolmo::app

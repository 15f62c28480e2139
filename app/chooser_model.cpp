/*
 * Feeds a Qt view straight from a row vector owned elsewhere: show_rows swaps the vector inside a
 * model reset, and each read of a row goes through valid(), so a vector that has shrunk since the
 * reset yields empty values instead of an out-of-range access.
 */
#include "app/chooser_model.h"

#include <limits>

void ChooserModel::show_rows(const std::vector<RowRef>* rows) {
    beginResetModel();
    rows_ = rows;
    const size_t size = rows ? rows->size() : 0;
    // Qt counts rows in int, so a longer vector is cut at the largest int and its remaining rows
    // are not listed.
    count_ = static_cast<int>(std::min<size_t>(size, std::numeric_limits<int>::max()));
    endResetModel();
}

// The dataset may release its rows between two resets; never read past them.
bool ChooserModel::valid(qint64 row) const {
    return rows_ && row >= 0 && row < count_ && static_cast<size_t>(row) < rows_->size();
}

int ChooserModel::row_of(qint32 n, qint64 hint) const {
    if (valid(hint) && (*rows_)[hint].n == n) return static_cast<int>(hint);
    for (int row = 0; valid(row); ++row)
        if ((*rows_)[row].n == n) return row;
    return -1;
}

qint32 ChooserModel::person_at(int row) const { return valid(row) ? (*rows_)[row].n : 0; }

int ChooserModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant ChooserModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (!valid(index.row())) return QString();
    if (line_text_) return line_text_((*rows_)[index.row()]);
    return (*rows_)[index.row()].fio;
}

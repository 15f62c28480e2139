#pragma once

#include "store/table_dataset.h"

#include <QAbstractListModel>
#include <functional>
#include <vector>

// The person list of the chooser's lookup list `dblkcbb1`: one row per person
// of `Persons` in the dataset's FIO order, showing the line text given for the
// row (the FIO when none is given). The rows are read in place from the
// dataset's own row list, never copied or inserted one by one, and a line's
// text is made only when the line is shown, so a million persons open at once.
class ChooserModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows `rows` (or nothing for nullptr). The vector must stay alive while
    // shown; call again (or reset) whenever it was rebuilt or released.
    void show_rows(const std::vector<RowRef>* rows);
    // The text shown for a row.
    void set_line_text(std::function<QString(const RowRef&)> line_text) { line_text_ = std::move(line_text); }
    // The row whose person number is `n`, or -1. `hint` is tried first (the
    // dataset's current row after a locate), so the usual lookup costs nothing.
    int row_of(qint32 n, qint64 hint = -1) const;
    // The person number of `row`; 0 outside the list.
    qint32 person_at(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    bool valid(qint64 row) const;
    const std::vector<RowRef>* rows_ = nullptr;
    int count_ = 0;
    std::function<QString(const RowRef&)> line_text_;
};

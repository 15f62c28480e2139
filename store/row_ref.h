#pragma once

#include <QString>
#include <QtGlobal>

// One row of a table in the dataset's current order. `n` and `fio` are filled
// only while the dataset is sorted by FIO (the chooser's list reads them).
struct RowRef {
    qint64 rowid = 0;
    qint32 n = 0;
    QString fio;
    bool fio_null = true;
};

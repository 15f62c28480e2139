#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What a successful import wrote and met on its way.
struct ImportSummary {
    qint64 persons = 0;
    qint64 families = 0;
    QString encoding;     // the file's encoding as read ("UTF-8")
    QStringList warnings; // damaged bytes, a dropped Ctrl-Z, repeated ids...
};

/*
 * Gives import tests a way in and a way out: bytes go to a file in the unit's folder and through
 * its import, then SQL reads the tables directly. Both readers share one formatter and sort by
 * rowid, so row order is checked too.
 */
#include "gedcom/import_support.h"

#include "store/database.h"

#include <QVariant>

namespace {

QStringList rows(TestUnit& t, const QString& sql) {
    auto stmt = t.unit.dm().con1.prepare(sql);
    QStringList out;
    while (stmt->step()) {
        QStringList fields;
        for (int i = 0; i < stmt->column_count(); ++i)
            fields << (stmt->column_is_null(i) ? QStringLiteral("~") : stmt->column(i).toString());
        out << fields.join(u'|');
    }
    return out;
}

}  // namespace

QString import_bytes(TestUnit& t, const QByteArray& bytes, const QString& name) {
    const QString path = t.folder.write(name, bytes);
    t.unit.import_gedcom(path);
    return path;
}

QStringList persons(TestUnit& t) {
    // The replace keeps a note of several lines inside one row text.
    return rows(t, QStringLiteral("SELECT N, FIO, F1, F2, SEX, DR, DR2, PLACE_R, PLACE, OCCU, FAMC, DD, "
                                  "replace(NOTES, char(13, 10), '/') FROM Persons ORDER BY rowid"));
}

QStringList familys(TestUnit& t) {
    return rows(t, QStringLiteral("SELECT N, HUSB, WIFE FROM Familys ORDER BY rowid"));
}

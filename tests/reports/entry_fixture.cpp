/*
 * Inserts people and families straight into the test database, places the tables on one person,
 * and reads back what a report wrote or stored.
 */
#include "entry_fixture.h"

#include "store/database.h"

#include <QStringList>

void EntryFixture::person(qint32 n, const Fields& fields) {
    QStringList names{"N"}, marks{"?1"};
    for (const auto& f : fields) {
        names << QString::fromLatin1(f.first);
        // The size is read before the append, so the first field gets ?2 and the second ?3,
        // matching the binds below.
        marks << QStringLiteral("?%1").arg(marks.size() + 1);
    }
    auto stmt = u.dm.con1.prepare(
        QStringLiteral("INSERT INTO Persons (%1) VALUES (%2)").arg(names.join(','), marks.join(',')));
    stmt->bind(1, n);
    int i = 2;
    for (const auto& f : fields) stmt->bind(i++, f.second);
    stmt->run();
}

void EntryFixture::family(qint32 n, qint32 husb, qint32 wife) {
    auto stmt = u.dm.con1.prepare(QStringLiteral("INSERT INTO Familys (N, HUSB, WIFE) VALUES (?1, ?2, ?3)"));
    stmt->bind(1, n);
    stmt->bind(2, husb);
    stmt->bind(3, wife);
    stmt->run();
}

void EntryFixture::select(qint32 n) {
    u.dm.tbl1.open();
    u.dm.tbl2.open();
    // Moves tbl1 alone, once it is open; tbl2 gets no position here.
    u.dm.tbl1.locate_exact(QStringLiteral("N"), n);
}

EntryFixture::Paragraphs EntryFixture::paragraphs() const {
    Paragraphs out;
    for (const Paragraph& p : u.document.paragraphs()) out.emplace_back(p.text, p.bold_length);
    return out;
}

QVariant EntryFixture::n2(qint32 n) {
    // Queries the database itself, so the answer doesn't depend on tbl1's current row.
    return t.value(QStringLiteral("SELECT N2 FROM Persons WHERE N = %1").arg(n));
}

#pragma once

#include "reports/person_entry.h"
#include "support/qt_print.h"
#include "support/test_unit.h"

#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

// A unit with a small tree: persons and families added field by field, the
// tables open, and the paragraphs the report wrote as (text, bold length).
// `u` is the state as the reports see it (their context); the unit's commands
// are reached through `t.unit`.
struct EntryFixture {
    using Fields = std::vector<std::pair<const char*, QVariant>>;
    using Paragraphs = std::vector<std::pair<QString, int>>;

    void person(qint32 n, const Fields& fields);
    void family(qint32 n, qint32 husb, qint32 wife);
    // Opens the tables and makes person `n` the current row of tbl1.
    void select(qint32 n);
    Paragraphs paragraphs() const;
    QVariant n2(qint32 n);

    TestUnit t;
    ReportContext& u = t.unit.report_context();
    QString cur_code;   // the register's code handed to the entry
    PersonEntry entry{t.unit, nullptr, nullptr, &cur_code};
};

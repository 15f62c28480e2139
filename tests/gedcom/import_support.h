#pragma once

#include "support/test_unit.h"

#include <QByteArray>
#include <QStringList>

// Helpers of the import tests: run an import of given bytes and read back the
// rows in stored order, one text per row with its fields joined by '|' and
// NULL written as "~".
QString import_bytes(TestUnit& t, const QByteArray& bytes, const QString& name = QStringLiteral("t.ged"));
QStringList persons(TestUnit& t);
QStringList familys(TestUnit& t);

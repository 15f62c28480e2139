/*
 * Each of the four report entry points throws a TarvengaError saying the report is not ready,
 * before it uses the unit.
 */
#include "reports/registers.h"

#include "app/errors.h"
#include "app/form1_unit.h"

// TODO(#5): the registers and their walks.
void Registers::rospis() { throw TarvengaError(QStringLiteral("Отчёт ещё не готов.")); }
void Registers::niz_rospis() { throw TarvengaError(QStringLiteral("Отчёт ещё не готов.")); }
void Registers::surnames() { throw TarvengaError(QStringLiteral("Отчёт ещё не готов.")); }
void Registers::surnames2() { throw TarvengaError(QStringLiteral("Отчёт ещё не готов.")); }

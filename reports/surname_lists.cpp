#include "app/errors.h"
#include "app/form1_unit.h"

// TODO(#5): the surname lists of all persons.
void Form1Unit::surnames_all_main() { throw TarvengaError(QStringLiteral("Отчёт ещё не готов.")); }
void Form1Unit::surnames_all_with_maiden() {
    throw TarvengaError(QStringLiteral("Отчёт ещё не готов."));
}

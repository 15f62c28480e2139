#include "app/errors.h"
#include "app/form1_unit.h"

// TODO(#4): the description of all persons.
void Form1Unit::all_persons() { throw TarvengaError(QStringLiteral("Отчёт ещё не готов.")); }

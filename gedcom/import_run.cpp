#include "app/errors.h"
#include "app/form1_unit.h"

// TODO(#3): the GEDCOM import.
void Form1Unit::import_gedcom(const QString&) {
    throw TarvengaError(QStringLiteral("Импорт ещё не готов."));
}

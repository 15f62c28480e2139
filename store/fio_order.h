#pragma once

#include "store/row_ref.h"

#include <vector>

// Puts `rows` (in stored order, `fio` and `fio_null` filled) into ascending
// Russian alphabetical order of FIO: NULL names first, equal names in the
// order they came. Repeated names come to share one string.
//
// A sort key costs far more than a hash lookup, and names repeat (a tree holds
// many an Иван Иванович Иванов): each distinct name gets one key, the distinct
// keys are sorted once, and the rows are then sorted on one number each.
void order_by_fio(std::vector<RowRef>& rows);

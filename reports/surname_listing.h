#pragma once

#include <QString>

class Form1Unit;
class QueryDataset;

// Writes one paragraph per row of the open query `rows` whose `field` holds a
// non-empty text, in the order of the rows; with nado_skvoz each is numbered
// from `person_count` + 1 on ("3. Иванов"). Empty and NULL values are skipped
// and take no number.
void list_surname_rows(Form1Unit& u, QueryDataset& rows, const QString& field);

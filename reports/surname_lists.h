#pragma once

#include <QString>

struct ReportContext;
class QueryDataset;

// Writes one paragraph per row of the open query `rows` whose `field` holds a
// non-empty text, in the order of the rows; with nado_skvoz each is numbered
// from `person_count` + 1 on ("3. Иванов"). Empty and NULL values are skipped
// and take no number.
void list_surname_rows(ReportContext& u, QueryDataset& rows, const QString& field);

// "Основные": every distinct main surname of Persons, one paragraph each.
// "Все (с девичьими)": main and maiden surnames together, each value once.
// Both start a fresh document and leave the status line, the menus and
// out.rtf alone.
void list_surnames_main(ReportContext& u);
void list_surnames_with_maiden(ReportContext& u);

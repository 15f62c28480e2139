#include "base/command_guard.h"
#include "base/errors.h"
#include "base/file_names.h"
#include "gedcom/import_context.h"
#include "gedcom/gedcom_input.h"
#include "gedcom/gedcom_reader.h"
#include "gedcom/fact_writer.h"
#include "gedcom/id_map.h"
#include "gedcom/messages.h"
#include "gedcom/row_writer.h"
#include "gedcom/write_behind.h"
#include "store/bulk_load.h"
#include "store/database.h"
#include "store/fact_queries.h"
#include "store/pragma_scope.h"
#include "store/statements.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <vector>

namespace {

void reopen_tables(Tdm& dm) {
    dm.tbl1.close();
    dm.tbl2.close();
    dm.tbl1.open();
    dm.tbl2.open();
}

QString folder_of(const QString& file_path) {
    return QDir::toNativeSeparators(file_names::from_fs(std::filesystem::absolute(file_names::to_fs(file_path)).parent_path()));
}

// Failures while records are read name the file and the line they met.
[[noreturn]] void fail_at(const GedcomInput& input, const TarvengaError& error) {
    throw GedcomError(gedcom_text::failed_at(input.name(), input.line_number(), error.message()));
}

}  // namespace

ImportOutcome run_import(ImportContext& u, const QString& file_path, EncodingChoice encoding) {
    // The tables are closed however the import ends (the session gives back
    // the idle status line). The busy flag is given back first.
    const CommandGuard rest(CommandGuard::Always, [&u](bool) {
        u.dm.tbl1.close();
        u.dm.tbl2.close();
    });
    const CommandGuard busy = keep_busy(u.busy);
    u.ui.set_status(gedcom_text::status_loading());
    u.clear_report();
    u.person_count = 0;
    u.import_notice.clear();
    u.ui.process_messages();

    // One transaction: a failure anywhere leaves the previous content.
    const PragmaScope unmapped = memory_map_off(u.dm.con1);
    Transaction transaction(u.dm.con1);
    reopen_tables(u.dm);
    // Persons and Familys are filled without their indexes, built again below.
    IndexesSetAside indexes(u.dm.con1);
    u.dm.delete_all_rows();
    // A database made before the indexes of the facts existed gets them here.
    fact_queries::create_indexes(u.dm.con1);
    reopen_tables(u.dm);
    u.options.ged_path = folder_of(file_path);

    QStringList duplicates;
    QStringList warnings;
    QString dangling;
    std::optional<qint64> cut_at;
    {
        GedcomInput input = GedcomInput::open_file(file_path, encoding);
        try {
            IdMap ids;
            ids.scan(input);
            RowWriter writer(u.dm.con1);
            FactWriter facts(u.dm.con1);
            // The rows are written on a second thread while the file is read.
            // Declared after the writers, it is stopped (its unfinished work
            // dropped) before they go, and before a failure rolls the
            // transaction back.
            WriteBehind behind;
            writer.hand_over_to(&behind);
            facts.hand_over_to(&behind);
            GedcomReader reader(u, input, ids, writer, facts);
            // What the reader saw stays with the unit however the reading ends.
            const CommandGuard given_back(CommandGuard::Always, [&u, &reader](bool) {
                u.ged_source = reader.ged_source();
                u.last_individual_number = reader.last_individual_number();
            });
            reader.read_header();
            reader.read_records();
            writer.flush();
            facts.flush();
            behind.finish();
            facts.finish();
            duplicates = ids.duplicates();
            if (const DanglingLinks& d = reader.dangling(); d.count > 0)
                dangling = gedcom_text::dangling_links(d.count, d.first_line);
        } catch (const GedcomError&) {
            throw;
        } catch (const TarvengaError& e) {
            fail_at(input, e);
        }
        u.import_encoding = encoding_name(input.encoding());
        warnings = input.warnings();
        cut_at = input.missing_trailer_line();
    }
    indexes.rebuild();
    const qint64 persons = u.dm.con1.row_count(QStringLiteral("Persons"));
    const qint64 families = u.dm.con1.row_count(QStringLiteral("Familys"));
    // A file without persons would leave an empty tree: the old one stays.
    if (persons == 0) throw GedcomError(gedcom_text::no_persons(file_names::shown(file_path)));
    // Many exporters leave TRLR out, but a file cut short looks the same: the
    // user decides before the old tree is replaced, and "Нет" keeps it.
    if (cut_at && !u.ui.ask_yes_no(gedcom_text::missing_trailer(*cut_at)))
        throw IncompleteFileDeclined(gedcom_text::import_cancelled());
    transaction.commit();
    u.ui.process_messages();

    u.import_notice = dangling;
    u.ui.set_status(gedcom_text::status_done(persons, families, u.import_encoding) +
                    (dangling.isEmpty() ? QString() : u' ' + dangling));
    if (!duplicates.isEmpty()) warnings << gedcom_text::duplicates_warning(file_path, duplicates);
    // The window shows the links that lead nowhere among the result's details;
    // without a result box they stay on the status line (the CLI prints them).
    QStringList details = warnings;
    if (!dangling.isEmpty()) details << dangling;
    return ImportOutcome{{persons, families, u.import_encoding, details}, warnings};
}

#pragma once

#include "base/options.h"
#include "base/window_services.h"
#include "gedcom/encoding.h"
#include "gedcom/import_context.h"
#include "reports/report_context.h"
#include "document/report_document.h"
#include "store/pragma_scope.h"
#include "store/tdm.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The working state of the main window and the commands that act on it. The
// window (TForm1), the command-line tool and the tests each own one and reach
// the user only through `WindowServices`. Every command runs to its end on the
// calling thread; a failure throws (TarvengaError and its kinds) after the
// command has put the window back at rest.
class Form1Unit {
public:
    Form1Unit(WindowServices& ui, QString program_dir);
    Form1Unit(const Form1Unit&) = delete;
    Form1Unit& operator=(const Form1Unit&) = delete;

    // Files of the program folder.
    QString database_path() const;  // Gedcom.mdb
    QString ini_path() const;       // Morvesk.ini
    QString report_path() const;    // out.rtf
    QString help_path() const;      // Tavrelin.rtf

    // Start and stop.
    // Options from Morvesk.ini; values not understood are listed in
    // `settings_problems` and shown once on the status line.
    void load_settings();
    bool save_settings(QString* error);    // Options to Morvesk.ini
    void connect_database();               // opens Gedcom.mdb; throws DatabaseError
    // "Открыть базу заново": closes the tables and the connection and opens
    // Gedcom.mdb again (after a failed connection, or a file put back).
    void reopen_database();
    // Creates an empty Gedcom.mdb with the tables and leaves it closed;
    // throws DatabaseError when the file exists or cannot be written.
    void create_database();
    // The number of rows in Persons; none while the connection is closed.
    // Throws DatabaseError when the database cannot be read. (person_count()
    // below is the number of persons the last report described.)
    std::optional<qint64> stored_person_count();
    // While the options ask for events, marriages or sources and the
    // database holds persons but not the tables of facts (it was made by an
    // earlier version and not imported into since): the notice that its next
    // import brings them. Empty otherwise; throws DatabaseError when the
    // database cannot be read.
    QString old_database_notice();
    bool database_open() const { return dm_.con1.is_open(); }
    // Closes the three tables (the connection stays open).
    void close_tables();
    // For saving the report in another form, which reads nothing of the
    // database: lets go of the database's memory map (its pages, hundreds of
    // MB for a large tree, stop counting as the program's memory) until the
    // returned scope ends. Null while the connection is closed.
    std::unique_ptr<PragmaScope> database_at_rest();

    // Commands (the bodies of the window's handlers).
    void clear_database();                         // "Очистить базу", asks first
    // "Импорт из GEDCOM" after the dialog, reading the file in `encoding`.
    void import_gedcom(const QString& file_path, EncodingChoice encoding = EncodingChoice::Auto);
    void all_persons();                            // "Описание всех персон"
    // Opens the person chooser for a register or a register's surname list;
    // false when Persons is empty (the panel stays hidden and a message says so).
    bool open_chooser(ReportKind kind);
    // The chooser's search field changed: the first person in name order whose
    // name begins with the text, or the person with the number typed ("12",
    // "№12"), becomes the chooser's choice; when nobody matches, no person is
    // chosen (`chooser_miss` holds the text) until the next match or pick.
    void search_person(const QString& text);
    // The text of one row of the chooser's list (a row of tbl1 sorted by
    // FIO): see chooser_line(). Reads the row's dates; moves no dataset.
    QString chooser_line_of(const RowRef& row);
    // The chooser's button: the register or register's surname list the
    // chooser was opened for, of the person chosen in it; with no person
    // chosen it only says so.
    void build_chosen_report();
    // The register or register's surname list `kind` of `main_person`, as
    // the chooser's button builds it (the command-line tool's way in).
    void build_register(ReportKind kind, qint32 main_person);
    void surnames_all_main();                      // "Основные"
    void surnames_all_with_maiden();               // "Все (с девичьими)"

    // True when another program (the command-line tool, a second window) has
    // committed a change to Gedcom.mdb since the last look. An open chooser
    // then reloads its list; when the chosen person is gone or has another
    // name, no person stays chosen, and the chooser's button then asks to
    // choose again. The
    // window asks before each command and whenever it gains the focus.
    bool notice_outside_change();

    // True while a command runs; the window defers closing until it is false.
    bool busy() const { return busy_; }

    // --- what the window, the command-line tool and the tests read ---
    const QString& program_dir() const { return program_dir_; }
    Options& options() { return options_; }
    Tdm& dm() { return dm_; }
    ReportDocument& document() { return document_; }
    const ReportDocument& document() const { return document_; }
    const QString& about_line() const { return about_line_; }
    // Values of Morvesk.ini that load_settings() did not understand.
    const QStringList& settings_problems() const { return settings_problems_; }
    ReportKind report_kind() const { return report_kind_; }
    // The chooser's search text that matched nobody; empty while a person is
    // chosen. The window clears it when the user picks a person in the list.
    const QString& chooser_miss() const { return chooser_miss_; }
    void clear_chooser_miss() { chooser_miss_.clear(); }
    qint32 person_count() const { return person_count_; }
    int ged_source() const { return ged_source_; }
    const QString& last_individual_number() const { return last_individual_number_; }
    const QString& import_encoding() const { return import_encoding_; }
    // What the last import said beside its counts: links to records the file
    // does not hold; empty when it had nothing to say.
    const QString& import_notice() const { return import_notice_; }

    // The parts of this state the reports and the import work on. The unit
    // itself may be handed wherever one of them is asked for.
    ReportContext& report_context() { return reports_; }
    ImportContext& import_context() { return imports_; }
    operator ReportContext&() { return reports_; }
    operator ImportContext&() { return imports_; }

private:
    // A register of `kind` for `main_person`, on the window.
    void run_register(ReportKind kind, qint32 main_person);
    // --- working state shared by the routines ---
    WindowServices& ui_;
    const QString program_dir_;
    Options options_;
    Tdm dm_;
    ReportDocument document_;
    QString about_line_;
    QStringList settings_problems_;

    ReportKind report_kind_ = ReportKind::None;
    QString chooser_miss_;
    qint32 person_count_ = 0;

    // Import.
    int ged_source_ = 0;
    QString last_individual_number_;
    QString import_encoding_;   // name of the character set the last import read
    QString import_notice_;     // what the last import said beside its counts

    bool busy_ = false;
    Database::Stamp seen_;        // where Gedcom.mdb stood at the last look
    bool choose_again_ = false;   // the chosen person changed elsewhere

    void reload_chooser();

    ReportContext reports_;
    ImportContext imports_;
};

#include "cli/session.h"

#include "base/errors.h"
#include "base/file_calls.h"
#include "base/file_names.h"
#include "base/safe_file.h"
#include "session/form1_unit.h"
#include "session/version.h"
#include "cli/arguments.h"
#include "cli/cli_services.h"
#include "cli/messages.h"
#include "cli/terminal.h"
#include "export/document_export.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
#include <filesystem>
#include <new>

namespace {

struct Session {
    const CliArguments& args;
    CliServices& ui;
    Form1Unit& unit;
};

void print_document(const Form1Unit& unit) {
    for (const Paragraph& p : unit.document().paragraphs()) write_out(p.text + u'\n');
}

ReportKind report_kind_of(const CliArguments& args) {
    if (args.command == u"ascending") return ReportKind::Ascending;
    if (args.command == u"descending") return ReportKind::Descending;
    return args.list == u"ascending" ? ReportKind::AscendingSurnames : ReportKind::DescendingSurnames;
}

bool is_register_command(const CliArguments& args) {
    return args.command == u"ascending" || args.command == u"descending" ||
           (args.command == u"surnames" && (args.list == u"ascending" || args.list == u"descending"));
}

// Paths of the command line keep their bytes (see base/file_names.h), so
// they are made absolute by the standard library, not by Qt's file classes.
QString absolute(const QString& path) {
    std::error_code e;
    std::filesystem::path p = std::filesystem::absolute(file_names::to_fs(path), e).lexically_normal();
    if (!p.has_filename() && p != p.root_path()) p = p.parent_path();
    return file_names::from_fs(p);
}

// The file --out names, as the save writes it, and its format.
QString out_path(const CliArguments& args) { return absolute(args.out); }
document_export::Format out_format(const CliArguments& args) {
    return document_export::format_of(out_path(args));
}

void create_database(Session& s) {
    const QString path = s.unit.database_path();
    // An empty file holds nothing to lose: init makes it the database.
    const file_calls::FileState existing = file_calls::file_state(path);
    if (existing.exists && !(existing.regular && existing.size == 0))
        throw DatabaseError(cli_text::database_exists().arg(file_names::shown(path)));
    s.unit.create_database();
    write_err(cli_text::database_created().arg(file_names::shown(path)) + u'\n');
}

void import_file(Session& s) {
    const QString file = absolute(s.args.file);
    // A directory, device or pipe is refused by the import itself, as in the window.
    std::error_code e;
    if (!std::filesystem::exists(file_names::to_fs(file), e))
        throw FileError(cli_text::file_missing().arg(file_names::shown(file)));
    const QString folder_before = s.unit.options().ged_path;
    s.unit.import_gedcom(file, s.args.encoding);
    // The window remembers the folder of the chosen file for its next dialog.
    if (s.unit.options().ged_path == folder_before)
        s.unit.options().ged_path = file_names::from_fs(file_names::to_fs(file).parent_path());
    s.ui.end_progress();
    QString last = s.ui.last_busy_status();
    // Links that lead nowhere are a warning: they go to standard error, the
    // counts alone to standard output.
    if (const QString& notice = s.unit.import_notice(); !notice.isEmpty()) {
        write_err(notice + u'\n');
        last.remove(notice);
    }
    last = last.trimmed();
    if (!last.isEmpty() && !last.startsWith(QStringLiteral("Ждите"))) write_out(last + u'\n');
}

// A register or a register's surname list of the person named on the
// command line, built as the chooser's button builds it.
void chosen_report(Session& s) {
    TableDataset& persons = s.unit.dm().tbl1;
    persons.open();
    if (persons.record_count() == 0)
        throw DatabaseError(cli_text::no_persons().arg(file_names::shown(s.unit.database_path())));
    const qint32 n = s.args.person;
    if (!persons.locate_exact(QStringLiteral("N"), n))
        throw DatabaseError(cli_text::person_missing().arg(n).arg(file_names::shown(s.unit.database_path())));
    s.unit.build_register(report_kind_of(s.args), n);
}

// --out: the document the command left, in the format of the file's extension.
// A command that wrote nothing (no persons) leaves no file behind either.
void save_out(Session& s) {
    const QString path = out_path(s.args);
    if (s.unit.document().paragraphs().empty())
        throw FileError(cli_text::nothing_to_save().arg(file_names::shown(path)));
    // A PDF takes a while for a large register: its progress is shown.
    const bool long_save = out_format(s.args) == document_export::Format::pdf;
    if (long_save) s.ui.set_status(cli_text::saving());
    const auto at_rest = s.unit.database_at_rest();
    document_export::save_as(s.unit.document(), path, &s.ui);
    if (long_save) s.ui.set_status(QString());
    s.ui.end_progress();
    write_err(cli_text::report_saved().arg(file_names::shown(path)) + u'\n');
}

void run_command(Session& s) {
    const QString& c = s.args.command;
    if (c == u"init") return create_database(s);
    s.unit.connect_database();
    if (c == u"clear") {
        s.unit.clear_database();
    } else if (c == u"import") {
        import_file(s);
    } else if (c == u"all") {
        s.unit.all_persons();
    } else if (is_register_command(s.args)) {
        chosen_report(s);
    } else if (s.args.list == u"main") {
        s.unit.surnames_all_main();
    } else {
        s.unit.surnames_all_with_maiden();
    }
    s.ui.end_progress();
    if (s.args.text || c == u"surnames") print_document(s.unit);
    if (!s.args.out.isEmpty() && !s.ui.question_refused() && !s.ui.error_shown()) save_out(s);
}

// A question the tool could not ask or the user declined ends the run as a failure.
int outcome(const CliServices& ui) {
    if (ui.question_refused() || ui.error_shown()) return kExitFailed;
    if (ui.question_declined()) {
        write_err(cli_text::prefix() + cli_text::declined() + u'\n');
        return kExitFailed;
    }
    return kExitOk;
}

// What the command is, in the genitive: "Недостаточно памяти для импорта".
QString command_genitive(const CliArguments& args) {
    const QString& c = args.command;
    if (c == u"init") return QStringLiteral("создания базы");
    if (c == u"clear") return QStringLiteral("очистки базы");
    if (c == u"import") return QStringLiteral("импорта");
    if (c == u"all") return QStringLiteral("описания всех персон");
    if (c == u"ascending") return QStringLiteral("восходящей росписи");
    if (c == u"descending") return QStringLiteral("нисходящей росписи");
    return QStringLiteral("списка фамилий");
}

int run_guarded(Session& s) {
    try {
        run_command(s);
        return outcome(s.ui);
    } catch (const IncompleteFileDeclined& e) {
        s.ui.end_progress();
        write_err(cli_text::prefix() + e.message() + u'\n');
        return kExitIncomplete;
    } catch (const std::bad_alloc&) {
        s.ui.end_progress();
        write_err(cli_text::prefix() + out_of_memory(command_genitive(s.args)) + u'\n');
    } catch (const TarvengaError& e) {
        s.ui.end_progress();
        write_err(cli_text::prefix() + e.message() + u'\n');
    } catch (const std::exception& e) {
        s.ui.end_progress();
        write_err(cli_text::prefix() + cli_text::failed_unknown().arg(QString::fromUtf8(e.what())) + u'\n');
    }
    return kExitFailed;
}

// Overrides hold for this run only: each overridden key goes back to its value
// as loaded, unless the command changed it (a register stores its person in
// persona1, an import its folder in ged_path: those are kept when the command
// succeeded).
bool command_sets(const CliArguments& args, const QString& key) {
    auto is = [&key](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    return (is_register_command(args) && is("persona1")) || (args.command == u"import" && is("ged_path"));
}

void drop_overrides(Session& s, const Options& loaded, const Options& overridden, bool succeeded) {
    for (const auto& [key, value] : s.args.sets) {
        const bool changed_by_command = option_value(s.unit.options(), key) != option_value(overridden, key);
        if (changed_by_command || (succeeded && command_sets(s.args, key))) continue;
        set_option(s.unit.options(), key, *option_value(loaded, key));
    }
}

int run_session(const CliArguments& args, const QString& dir) {
    CliServices ui(args.yes, QString::fromUtf8(kAboutLine));
    Form1Unit unit(ui, dir);
    Session s{args, ui, unit};
    unit.load_settings();
    for (const QString& problem : unit.settings_problems()) write_err(cli_text::prefix() + problem + u'\n');
    const Options loaded = unit.options();
    for (const auto& [key, value] : args.sets) set_option(unit.options(), key, value);
    const Options overridden = unit.options();

    int status = run_guarded(s);
    drop_overrides(s, loaded, overridden, status == kExitOk);
    QString error;
    if (!unit.save_settings(&error)) {
        write_err(cli_text::prefix() + cli_text::settings_not_saved().arg(error) + u'\n');
        status = kExitFailed;
    }
    return status;
}

// What did not reach standard output is lost to the user even when the
// command succeeded: a list written to a full disk must not look written.
int with_output_checked(int status) {
    if (const int error = finish_stream(Stream::out); error != 0) {
        write_err(cli_text::prefix() + cli_text::output_failed().arg(write_error_reason(error)) + u'\n');
        status = kExitFailed;
    }
    if (finish_stream(Stream::err) != 0) status = kExitFailed;
    return status;
}

// A line of the log on standard error, after the live progress line (if
// any) is cleared; the line is drawn again at its next change.
void log_line(QtMsgType, const QMessageLogContext&, const QString& text) {
    const QString clear = is_terminal(Stream::err) ? QStringLiteral("\r\x1b[K") : QString();
    write_err(clear + cli_text::prefix() + cli_text::log_line().arg(text) + u'\n');
}

// The program's own log (SQLite's text and the statement of a failure) is
// shown with --verbose only.
void set_up_log(bool verbose) {
    QLoggingCategory::setFilterRules(verbose ? QStringLiteral("tarvenga.*=true") : QStringLiteral("tarvenga.*=false"));
    if (verbose) qInstallMessageHandler(log_line);
}


int run_arguments(const QStringList& argv) {
    const ParsedArguments parsed = parse_arguments(argv);
    const CliArguments& args = parsed.args;
    if (!parsed.error.isEmpty()) {
        write_err(cli_text::prefix() + parsed.error + u'\n' + usage_line() + u'\n');
        return kExitUsage;
    }
    if (args.help) {
        write_out(usage_text());
        return kExitOk;
    }
    set_up_log(args.verbose);
    if (args.version) {
        write_out(cli_text::version().arg(QString::fromLatin1(kVersion), QString::fromUtf8(kAboutLine).trimmed()));
        return kExitOk;
    }
    const QString dir = absolute(args.dir.isEmpty() ? QStringLiteral(".") : args.dir);
    std::error_code e;
    if (!std::filesystem::is_directory(file_names::to_fs(dir), e)) {
        write_err(cli_text::prefix() + cli_text::folder_missing().arg(file_names::shown(dir)) + u'\n');
        return kExitFailed;
    }
    // A folder in place of the report's file is refused before the command
    // runs, as a name that can only be a folder is when the line is read.
    if (!args.out.isEmpty() && std::filesystem::is_directory(file_names::to_fs(out_path(args)), e)) {
        write_err(cli_text::prefix() + cli_text::not_a_file().arg(file_names::shown(args.out)) + u'\n');
        return kExitFailed;
    }
    return run_session(args, dir);
}

}  // namespace

int run_cli(const QStringList& argv) { return with_output_checked(run_arguments(argv)); }

bool saves_pdf(const QStringList& argv) {
    const ParsedArguments parsed = parse_arguments(argv);
    const CliArguments& args = parsed.args;
    return parsed.error.isEmpty() && !args.help && !args.version && !args.out.isEmpty() &&
           out_format(args) == document_export::Format::pdf;
}

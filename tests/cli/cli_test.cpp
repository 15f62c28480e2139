/*
 * Runs the built command-line program as a separate process, each test in its own temporary
 * folder, and checks exit status, both output streams and the files left behind. A test usually
 * runs init first, puts rows straight into Gedcom.mdb, runs the command in question and then reads
 * the database or the files again. Nothing but the folder carries state from one run to the next,
 * so the order of runs within a test matters. Across the tests, status 0 is success, 1 a failed
 * run, 2 a refused command line and 3 an import that needs confirmation.
 */
#include "store/database.h"
#include "support/temp_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The result of one finished process. An exit_code of -1 stands for a run that did not end
// normally, so a crash cannot pass for one of the statuses the tests expect.
struct CliRun {
    int exit_code = -1;
    QString out;
    QString err;
};

// Where a run's standard output and standard error go: read by the test
// unless a file is named.
struct Redirect {
    // A stream sent to a file does not come back through QProcess, so the matching field of CliRun
    // stays empty for that run.
    QString out_file, err_file;
};

// Runs the built tarvenga-cli in `dir` with standard input not a terminal,
// in the environment `env` (the test's own when empty).
CliRun cli(const TempFolder& dir, const QStringList& args, const QProcessEnvironment& env = {},
           const Redirect& redirect = {}) {
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // An empty environment means "inherit", so a test that wants to change one variable has to
    // start from a full copy, as c_locale() does.
    if (!env.isEmpty()) p.setProcessEnvironment(env);
    if (!redirect.out_file.isEmpty()) p.setStandardOutputFile(redirect.out_file);
    if (!redirect.err_file.isEmpty()) p.setStandardErrorFile(redirect.err_file);
    p.start(QStringLiteral(TARVENGA_CLI_PATH), args);
    // Closing the channel gives the program end of file on standard input, so a question it asks
    // cannot keep the run waiting for an answer.
    p.closeWriteChannel();
    // Waits up to 30 seconds. EXPECT rather than ASSERT is needed because ASSERT returns without a
    // value and cannot be used in a function that returns CliRun.
    EXPECT_TRUE(p.waitForFinished(30000)) << args.join(' ').toStdString();
    CliRun r;
    r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Bytes that are not valid UTF-8 turn into U+FFFD here, which is what
    // CyrillicPathsWorkUnderTheCLocale looks for in the messages.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A program folder with a database holding two persons.
void fill(const TempFolder& dir) {
    // The connection is local, so it is gone before the caller starts the program on the same
    // file. The database must already be there: callers run init first.
    Database db;
    db.open_existing(dir.file("Gedcom.mdb"));
    db.exec("INSERT INTO Persons (N, FIO) VALUES (1, 'Иванов Иван'), (2, 'Петрова Анна')");
    // Joins persons 1 and 2 as husband and wife. OldDatabaseIsSaidOnStandardError relies on this
    // row for the marriage line of its report.
    db.exec("INSERT INTO Familys (N, HUSB, WIFE) VALUES (1, 1, 2)");
}

// Makes the file `path` look a few minutes old.
void age(const QString& path) {
    // setFileTime needs an open file, and ReadWrite opens it without truncating, so the content
    // survives. That matters where the content is compared later. The time goes back 300 seconds,
    // which is five minutes.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite) &&
                f.setFileTime(QDateTime::currentDateTime().addSecs(-300), QFileDevice::FileModificationTime))
        << path.toStdString();
}

// Opens a connection of its own for each call, so it sees what the last run left on disk. The
// table name is pasted into the SQL and has to be a plain identifier.
qint64 count(const TempFolder& dir, const QString& table) {
    Database db;
    db.open_existing(dir.file("Gedcom.mdb"));
    auto stmt = db.prepare("SELECT COUNT(*) FROM " + table);
    // COUNT(*) without grouping yields exactly one row, even for an empty table, so a single step
    // is enough before reading the column.
    stmt->step();
    return stmt->column_int64(0);
}

}  // namespace

// A second init must fail and leave the data alone. The rows are added between the two runs, so
// that a database created anew would show up as a count of 0 instead of 2.
TEST(Cli, InitCreatesAnEmptyDatabaseOnceAndWritesTheSettings) {
    TempFolder dir;
    CliRun first = cli(dir, {"init"});
    ASSERT_EQ(first.exit_code, 0) << first.err.toStdString();
    EXPECT_TRUE(dir.read("Gedcom.mdb").startsWith("SQLite format 3"));
    EXPECT_EQ(count(dir, "Persons"), 0);
    // A settings file the program creates itself has CRLF line ends. OverridesAreNotSaved covers a
    // file that already exists with bare LF.
    EXPECT_TRUE(dir.read("Morvesk.ini").startsWith("[Main]\r\nnado_skvoz=1\r\n"));

    fill(dir);
    CliRun second = cli(dir, {"init"});
    EXPECT_EQ(second.exit_code, 1);
    EXPECT_TRUE(second.err.contains(dir.file("Gedcom.mdb"))) << second.err.toStdString();
    // Exactly one line feed means the error is a single line.
    EXPECT_EQ(second.err.count('\n'), 1);
    EXPECT_EQ(count(dir, "Persons"), 2);
}

// Uses two folders, the working one and the one named by --dir, to show that files land only in
// the second. Both spellings are tried, "--dir path" and "--dir=path".
TEST(Cli, DirOptionNamesTheProgramFolderBeforeOrAfterTheCommand) {
    TempFolder here, there;
    EXPECT_EQ(cli(here, {"--dir", there.path(), "init"}).exit_code, 0);
    // This run also proves where init wrote: clear exits with 1 when the folder has no database,
    // so 0 means it found the one in `there`.
    EXPECT_EQ(cli(here, {"clear", "--yes", "--dir=" + there.path()}).exit_code, 0);
    EXPECT_TRUE(QFileInfo::exists(there.file("Gedcom.mdb")));
    EXPECT_FALSE(QFileInfo::exists(here.file("Gedcom.mdb")));
    EXPECT_FALSE(QFileInfo::exists(here.file("Morvesk.ini")));

    // The command line itself is well formed here, so a folder that does not exist gives status 1
    // and not the usage status 2.
    CliRun missing = cli(here, {"--dir", here.file("nowhere"), "init"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.err.contains("nowhere"));
}

TEST(Cli, BadCommandLinesExitWithUsageAndTouchNothing) {
    // The cases cover a missing or unknown command, a person number that is absent, not a number
    // or zero, surplus arguments, a surname list without its kind or number, an unknown option, an
    // option without its value, and --set with an unknown name, a bad value or no "=".
    const QStringList cases[] = {
        {},
        {"frob"},
        {"ascending"},
        {"ascending", "x"},
        {"descending", "0"},
        {"ascending", "1", "2"},
        {"import"},
        {"init", "extra"},
        {"surnames"},
        {"surnames", "ascending"},
        {"surnames", "main", "3"},
        {"surnames", "sideways"},
        {"--bogus", "init"},
        {"init", "--dir"},
        {"--set", "nado_x=1", "init"},
        {"--set", "nado_kod=yes", "init"},
        {"--set", "nado_kod", "init"},
    };
    for (const QStringList& args : cases) {
        // A new folder for each case, so the emptiness check below speaks for this command line
        // alone.
        TempFolder dir;
        CliRun r = cli(dir, args);
        EXPECT_EQ(r.exit_code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8("Использование: tarvenga-cli"))) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << args.join(' ').toStdString();
    }
}

TEST(Cli, HelpAndVersion) {
    TempFolder dir;
    CliRun help = cli(dir, {"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.out.contains(QString::fromUtf8("Команды:")));
    EXPECT_TRUE(help.out.contains("surnames descending N"));
    // --version wins over an unknown command: "frob" by itself ends with status 2.
    CliRun version = cli(dir, {"frob", "--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_TRUE(version.out.contains(QStringLiteral("tarvenga-cli 1.0.0")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(Cli, ClearAsksAndRefusesWithoutATerminal) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    fill(dir);

    // With standard input closed nobody can answer, so the question counts as refused: status 1,
    // rows kept, and the message names --yes as the way on.
    CliRun refused = cli(dir, {"clear"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.err.contains(QString::fromUtf8("Вы действительно хотите удалить все данные?")));
    EXPECT_TRUE(refused.err.contains("--yes"));
    EXPECT_EQ(count(dir, "Persons"), 2);

    CliRun cleared = cli(dir, {"clear", "--yes"});
    EXPECT_EQ(cleared.exit_code, 0) << cleared.err.toStdString();
    EXPECT_EQ(count(dir, "Persons"), 0);
    EXPECT_EQ(count(dir, "Familys"), 0);
}

TEST(Cli, CommandsOnAMissingDatabaseFailNamingIt) {
    // The element type is spelled out because a range-for over a braced list has to deduce one
    // common type from it.
    for (const QStringList& args : {QStringList{"clear", "--yes"}, QStringList{"all"}, QStringList{"surnames", "main"}}) {
        TempFolder dir;
        CliRun r = cli(dir, args);
        EXPECT_EQ(r.exit_code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(dir.file("Gedcom.mdb"))) << r.err.toStdString();
        // SQLite creates a missing file on opening unless told not to. A failed command must not
        // leave such a file behind, or the next init would find something in its place.
        EXPECT_FALSE(QFileInfo::exists(dir.file("Gedcom.mdb")));
    }
}

// Output lost on a full disk is a failure said on standard error; a lost
// message on standard error fails the run too.
TEST(Cli, OutputThatCannotBeWrittenFailsTheRun) {
    // /dev/full is a Linux device on which every write fails with "no space left". Where it does
    // not exist the test is skipped.
    if (!QFileInfo::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    const QString tree = QDir(QStringLiteral(TARVENGA_TEST_DATA_DIR)).filePath(QStringLiteral("sample/semya.ged"));
    // A real tree is imported so that the surname list and the text report have something to
    // print. A command with no output could not fail to write it.
    ASSERT_EQ(cli(dir, {"import", tree}).exit_code, 0);
    const QString said = QString::fromUtf8("tarvenga-cli: не удалось записать в стандартный вывод: нет места на диске\n");
    const QStringList commands[] = {{"surnames", "main"}, {"--text", "all"}, {"--help"}, {"--version"}};
    for (const QStringList& args : commands) {
        const std::string name = args.join(' ').toStdString();
        // The same command first runs with its output read normally. This shows that it succeeds
        // and prints something, so the failure below can only come from the full device.
        const CliRun written = cli(dir, args);
        ASSERT_EQ(written.exit_code, 0) << name;
        ASSERT_FALSE(written.out.isEmpty()) << name;
        const CliRun full = cli(dir, args, {}, {"/dev/full", {}});
        EXPECT_EQ(full.exit_code, 1) << name;
        // The message must come last, and the count below requires that it comes once, however
        // many writes failed.
        EXPECT_TRUE(full.err.endsWith(said)) << name << full.err.toStdString();
        EXPECT_EQ(full.err.count(said), 1) << name;
    }
    // Here only standard error is lost, so the message about it cannot be seen and the exit status
    // is the one sign of the failure.
    const CliRun no_messages = cli(dir, {"all"}, {}, {{}, "/dev/full"});
    EXPECT_EQ(no_messages.exit_code, 1);
    EXPECT_TRUE(no_messages.out.isEmpty());
}

// A database made by an earlier version: the report asking for marriages
// says once on standard error that a new import brings the details.
TEST(Cli, OldDatabaseIsSaidOnStandardError) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    fill(dir);
    const QString notice = QString::fromUtf8(
        "База создана прежней версией программы: события, источники и другие имена появятся после повторного "
        "импорта файла.");
    // The control run: a database fresh from init has all the tables, so the same report gives no
    // notice.
    const CliRun current = cli(dir, {"--set", "nado_brak=1", "--text", "all"});
    EXPECT_EQ(current.exit_code, 0);
    EXPECT_FALSE(current.err.contains(notice)) << current.err.toStdString();
    {
        // The block ends the connection before the program opens the changed file.
        Database db;
        db.open_existing(dir.file("Gedcom.mdb"));
        // Dropping these tables leaves Persons and Familys, which is how the test imitates a
        // database of the earlier version.
        db.exec("DROP TABLE Events; DROP TABLE Names; DROP TABLE Children; DROP TABLE Sources; DROP TABLE Citations");
    }
    const CliRun old = cli(dir, {"--set", "nado_brak=1", "--text", "all"});
    EXPECT_EQ(old.exit_code, 0);
    // Five tables are gone, yet the notice may appear only once. The marriage is still reported,
    // since it comes from the Familys row that fill() added.
    EXPECT_EQ(old.err.count(notice), 1) << old.err.toStdString();
    EXPECT_FALSE(old.out.contains(notice));
    EXPECT_TRUE(old.out.contains(QString::fromUtf8("Браки: Петрова Анна."))) << old.out.toStdString();
    // The --set value of the runs above was not stored, so this report does not ask for marriages
    // and has no reason to mention the missing tables.
    EXPECT_FALSE(cli(dir, {"--text", "all"}).err.contains(notice));
}

TEST(Cli, RegisterOfAnUnknownPersonFailsAndKeepsTheSettings) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    // With no persons at all the message points to import instead of just calling number 1
    // unknown.
    CliRun empty = cli(dir, {"ascending", "1"});
    EXPECT_EQ(empty.exit_code, 1);
    EXPECT_TRUE(empty.err.contains("import"));

    fill(dir);
    // fill() gives persons 1 and 2, so 99 does not exist. The stored persona1 must stay 1: neither
    // the override 2 nor the argument 99 may reach the file.
    CliRun unknown = cli(dir, {"--set", "persona1=2", "descending", "99"});
    EXPECT_EQ(unknown.exit_code, 1);
    EXPECT_TRUE(unknown.err.contains("99"));
    EXPECT_TRUE(dir.read("Morvesk.ini").contains("persona1=1\r\n"));
}

TEST(Cli, OverridesAreNotSaved) {
    TempFolder dir;
    // An existing file with LF line ends, values that differ from the overrides below, and a
    // comment line of the user's.
    dir.write("Morvesk.ini", "[Main]\nnado_wiki=0\nfio_do=<b>\nged_path=/old\n; mine\n");
    // Mixes both spellings of --set, before and after one another, and a name in capitals, which
    // is accepted as nado_kod.
    CliRun r = cli(dir, {"init", "--set", "nado_wiki=1", "--set", "ged_path=/tmp", "--set=fio_do=x", "--set", "NADO_KOD=0"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    const QByteArray ini = dir.read("Morvesk.ini");
    // Existing values stay, and missing settings are added after the last one with the file's own
    // LF. nado_kod is written as 1 although the run was given NADO_KOD=0, so what is saved is the
    // default and not the override.
    EXPECT_TRUE(ini.startsWith("[Main]\nnado_wiki=0\nfio_do=<b>\nged_path=/old\nnado_skvoz=1\nnado_kod=1\n"))
        << ini.toStdString();
}

TEST(Cli, ImportOfAMissingFileFailsNamingItAndKeepsTheFolder) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    fill(dir);
    // The relative name is taken from the working folder, and the message shows the full path. The
    // failed run must not store the ged_path override either.
    CliRun r = cli(dir, {"import", "nothere.ged", "--set", "ged_path=/elsewhere"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(r.err.contains(dir.file("nothere.ged"))) << r.err.toStdString();
    EXPECT_EQ(count(dir, "Persons"), 2);
    EXPECT_TRUE(dir.read("Morvesk.ini").contains(("ged_path=" + dir.path() + "\r\n").toUtf8()));
}

TEST(Cli, ImportReadsTheChosenEncodingAndSaysWhatItWrote) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    // \xE9 and \xFC are "é" and "ü" in Windows-1252. Each hex escape ends at the first character
    // that is not a hex digit, here a space and an "l", so mind what follows when changing the
    // names.
    dir.write("w.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Jos\xE9 /M\xFCller/\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n0 TRLR\n");
    CliRun r = cli(dir, {"import", "--encoding", "windows-1252", "w.ged"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    // The second INDI has no name and is still counted, which gives two persons and one family.
    EXPECT_EQ(r.out, QString::fromUtf8("Персон: 2, семей: 1. Кодировка файла: Windows-1252\n"));
    Database db;
    db.open_existing(dir.file("Gedcom.mdb"));
    auto fio = db.prepare("SELECT FIO FROM Persons WHERE N = 1");
    ASSERT_TRUE(fio->step());
    // GEDCOM puts the surname between slashes; the stored name has it first, so "José /Müller/"
    // becomes "Müller José".
    EXPECT_EQ(fio->column(0).toString(), QString::fromUtf8("Müller José"));

    // An encoding that is not known, the option on a command that does not import, and the option
    // without a value are all errors of the command line.
    for (const QStringList& bad : {QStringList{"import", "--encoding=latin9", "w.ged"},
                                   QStringList{"all", "--encoding", "utf-8"}, QStringList{"import", "w.ged", "--encoding"}}) {
        CliRun refused = cli(dir, bad);
        EXPECT_EQ(refused.exit_code, 2) << bad.join(' ').toStdString();
        EXPECT_TRUE(refused.err.contains("--encoding") || refused.err.contains("latin9")) << refused.err.toStdString();
    }
}

// Files that give no tree are refused, naming the file; warnings go to
// standard error and the import succeeds.
// Links to records the file lacks: the import succeeds, the counts go to
// standard output as always, the warning with its first line to standard error.
TEST(Cli, LinksThatLeadNowhereAreSaidOnStandardError) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    dir.write("d.ged", "0 HEAD\n0 @I1@ INDI\n1 FAMC @F5@\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I9@\n0 TRLR\n");
    CliRun r = cli(dir, {"import", "d.ged"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString::fromUtf8("Персон: 1, семей: 1. Кодировка файла: ASCII\n"));
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Ссылок на отсутствующие записи: 2 (первая — строка 3).\n")))
        << r.err.toStdString();
}

TEST(Cli, ImportRefusesWhatGivesNoTreeAndWarnsOnStandardError) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    fill(dir);
    // A folder with a .ged name exists, so it passes a check for existence and has to be refused
    // for not being a regular file.
    QDir(dir.path()).mkdir("sub.ged");
    // A complete file, header and trailer included, but without a single INDI record.
    dir.write("head.ged", "0 HEAD\n1 CHAR UTF-8\n0 TRLR\n");
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"sub.ged", "» — не обычный файл"},
        {"head.ged", "нет ни одной персоны: база не изменена."},
        {"nothere.ged", "не найден"},
    };
    for (const Case& c : cases) {
        CliRun r = cli(dir, {"import", c.file});
        EXPECT_EQ(r.exit_code, 1) << c.file;
        EXPECT_TRUE(r.err.contains(dir.file(c.file))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.reason))) << r.err.toStdString();
        // Each refusal must leave the two persons of fill() in place, because an import that
        // succeeds replaces the whole tree.
        EXPECT_EQ(count(dir, "Persons"), 2);
    }
    dir.write("ctrlz.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME A\x1A /B/\n0 @I2@ INDI\n0 TRLR\n");
    CliRun r = cli(dir, {"import", "ctrlz.ged"});
    EXPECT_EQ(r.exit_code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8("Строки: 3."))) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QString::fromUtf8("Персон: 2, семей: 0."))) << r.out.toStdString();
    // Two again, but these are the two persons of the file: had the import added to the old rows,
    // there would be four.
    EXPECT_EQ(count(dir, "Persons"), 2);
}

// --out saves the document of any report command, surname lists too, in the
// format its extension names; out.rtf is written as always.
TEST(Cli, OutSavesTheDocumentInTheFormatOfItsExtension) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    fill(dir);
    {
        Database db;
        db.open_existing(dir.file("Gedcom.mdb"));
        // fill() sets only FIO, while the surname list needs F1. For 'Иванов Иван' instr finds the
        // space at 7, so substr takes the first 6 characters, "Иванов".
        db.exec("UPDATE Persons SET F1 = substr(FIO, 1, instr(FIO, ' ') - 1)");
    }
    CliRun list = cli(dir, {"surnames", "main", "--out", "фамилии.txt"});
    ASSERT_EQ(list.exit_code, 0) << list.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(dir.read("фамилии.txt")), "1. Иванов\n2. Петрова");
    // A surname list saves only the file asked for. out.rtf appears after the register below.
    EXPECT_FALSE(QFileInfo::exists(dir.file("out.rtf")));

    CliRun rtf = cli(dir, {"--out=копия.rtf", "ascending", "1"});
    ASSERT_EQ(rtf.exit_code, 0) << rtf.err.toStdString();
    EXPECT_TRUE(dir.read("копия.rtf").contains("{\\info{\\title "));
    EXPECT_TRUE(QFileInfo::exists(dir.file("out.rtf")));
    EXPECT_TRUE(rtf.err.contains(dir.file("копия.rtf"))) << rtf.err.toStdString();

    CliRun odt = cli(dir, {"all", "--out", "все.odt"});
    ASSERT_EQ(odt.exit_code, 0) << odt.err.toStdString();
    // An ODT is a ZIP archive, and those begin with "PK".
    EXPECT_TRUE(dir.read("все.odt").startsWith("PK"));

    // A PDF needs the system's fonts: the tool starts without a display.
    CliRun pdf = cli(dir, {"all", "--out", "все.pdf"});
    ASSERT_EQ(pdf.exit_code, 0) << pdf.err.toStdString();
    EXPECT_TRUE(dir.read("все.pdf").startsWith("%PDF-"));
    // The end marker shows that the PDF was written to its end and not only begun.
    EXPECT_TRUE(dir.read("все.pdf").trimmed().endsWith("%%EOF"));

    // An extension without a format fails the run with status 1 and creates no file. --out on
    // import is an error of the command line, status 2, even though x.ged does not exist.
    CliRun bad = cli(dir, {"all", "--out", "все.doc"});
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_TRUE(bad.err.contains(dir.file("все.doc"))) << bad.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.file("все.doc")));
    EXPECT_EQ(cli(dir, {"import", "x.ged", "--out", "a.txt"}).exit_code, 2);
}

// Without a terminal the progress comes as plain lines, never redrawn in place.
TEST(Cli, ProgressWithoutATerminalIsPlainLines) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    CliRun r = cli(dir, {"import", QString::fromUtf8(TARVENGA_TEST_DATA_DIR) + "/sample/semya.ged"});
    ASSERT_EQ(r.exit_code, 0) << r.err.toStdString();
    // A carriage return is how a line is redrawn in place, so none may appear when standard error
    // is a pipe.
    EXPECT_FALSE(r.err.contains(u'\r'));
    EXPECT_TRUE(r.err.contains("Ждите! Выполняется загрузка данных!\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("%\n")) << r.err.toStdString();
}

namespace {

// The environment of a system where no locale was set up: LANG=C, nothing else.
QProcessEnvironment c_locale() {
    // Starts from the full environment so that the rest of it stays. The LC_ variables are removed
    // because they take precedence over LANG and would hide the "C" set here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANGUAGE"}) env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    return env;
}

}  // namespace

// Every line of the help is Russian, whatever the locale.
TEST(Cli, HelpIsRussianInEveryLine) {
    TempFolder dir;
    CliRun help = cli(dir, {"--help"}, c_locale());
    ASSERT_EQ(help.exit_code, 0);
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    int lines = 0;
    for (const QString& line : help.out.split(u'\n')) {
        if (line.trimmed().isEmpty()) continue;
        ++lines;
        EXPECT_TRUE(line.contains(cyrillic)) << line.toStdString();
    }
    // Without a lower bound an empty help text would pass the loop without a single check.
    EXPECT_GT(lines, 20);
}

// Under the C locale a program folder and a GEDCOM file with Cyrillic names
// work as under any other, and Qt says nothing about the locale.
TEST(Cli, CyrillicPathsWorkUnderTheCLocale) {
    TempFolder top;
    const QString folder = top.file(QStringLiteral("Родословная Ёлкиных"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString ged = folder + QStringLiteral("/семья.ged");
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(TARVENGA_TEST_DATA_DIR) + "/sample/semya.ged", ged));
    const QProcessEnvironment env = c_locale();
    // The order counts: init creates the database, import fills it and the register needs person
    // 1. The working folder is the parent, so only --dir leads to the program folder.
    for (const QStringList& args : {QStringList{"--dir", folder, "init"},
                                    QStringList{"--dir", folder, "import", ged},
                                    QStringList{"--dir", folder, "--out", folder + QStringLiteral("/роспись.txt"),
                                                "ascending", "1"}}) {
        CliRun r = cli(top, args, env);
        ASSERT_EQ(r.exit_code, 0) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("locale")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("�"))) << r.err.toStdString();
    }
    // QFileInfo gives size 0 for a missing file as well, so this checks both that the file exists
    // and that it has content.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/Gedcom.mdb")).size() > 0);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/out.rtf")).size() > 0);
    QFile text(folder + QStringLiteral("/роспись.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_FALSE(text.readAll().trimmed().isEmpty());
}

namespace {

// Runs bash in `dir` with `script`, "$CLI" standing for the built
// tarvenga-cli: the one way to hand the program arguments whose bytes are not
// valid UTF-8 ($'\xC4' quoting), which QProcess would re-encode.
CliRun bash(const TempFolder& dir, const QString& script) {
    QProcess p;
    p.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passing the path through a variable lets scripts write "$CLI" in quotes, so a path with
    // spaces needs no escaping.
    env.insert("CLI", QStringLiteral(TARVENGA_CLI_PATH));
    p.setProcessEnvironment(env);
    p.start("/bin/bash", {"-c", script});
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000)) << script.toStdString();
    CliRun r;
    // The status is that of the last command in the script, which in these tests is the program
    // itself.
    r.exit_code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Takes the bytes as they are. Through QString, names that are not valid UTF-8 would be changed
// before they reached the file system.
bool exists_raw(const QByteArray& path) { return std::filesystem::exists(std::filesystem::path(path.toStdString())); }

}  // namespace

// A file cut short (no TRLR) is imported only with --yes; without it the
// question goes to standard error, the database stays and the status is 3.
TEST(Cli, ImportOfAFileWithoutTrailerNeedsYes) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    fill(dir);
    dir.write("cut.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Новая /Персона/\n1 SEX");
    CliRun refused = cli(dir, {"import", "cut.ged"});
    EXPECT_EQ(refused.exit_code, 3);
    EXPECT_TRUE(refused.err.contains(QString::fromUtf8(
        "Файл обрывается на строке 4: нет завершающей записи TRLR. Возможно, файл загружен не полностью.")))
        << refused.err.toStdString();
    EXPECT_EQ(count(dir, "Persons"), 2);
    CliRun accepted = cli(dir, {"import", "cut.ged", "--yes"});
    EXPECT_EQ(accepted.exit_code, 0) << accepted.err.toStdString();
    // The accepted import replaces the two persons of fill() with the one from the cut file.
    EXPECT_EQ(count(dir, "Persons"), 1);
}

// Names that are not valid UTF-8 (Windows-1251 bytes) reach the file system
// unchanged: the program folder, the GEDCOM file and the saved report; the
// messages write their odd bytes as «\xC4».
TEST(Cli, FileNamesThatAreNotUtf8KeepTheirBytes) {
    TempFolder dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/\xC4\xE5\xF0\xE5\xE2\xEE";   // «Дерево»
    ASSERT_TRUE(std::filesystem::create_directory(folder.toStdString()));
    {
        QFile ged(QString::fromUtf8(TARVENGA_TEST_DATA_DIR) + "/sample/semya.ged");
        ASSERT_TRUE(ged.open(QIODevice::ReadOnly));
        // \xFF never occurs in valid UTF-8. The stream closes at the end of the block, so the file
        // is complete before the import reads it.
        std::ofstream out((folder + "/\xD1\xE5\xEC\xFC\xFF.ged").toStdString(), std::ios::binary);   // «Семья»
        const QByteArray bytes = ged.readAll();
        out.write(bytes.constData(), bytes.size());
    }
    // The doubled backslashes keep \xC4 as text for bash, whose $'...' quoting turns it into the
    // byte. In the expected messages the same spelling stands for what the program prints.
    const QString d = "--dir $'\\xC4\\xE5\\xF0\\xE5\\xE2\\xEE'";
    CliRun init = bash(dir, "\"$CLI\" " + d + " init");
    ASSERT_EQ(init.exit_code, 0) << init.err.toStdString();
    EXPECT_TRUE(exists_raw(folder + "/Gedcom.mdb"));
    EXPECT_TRUE(init.err.contains(dir.path() + "/\\xC4\\xE5\\xF0\\xE5\\xE2\\xEE/Gedcom.mdb")) << init.err.toStdString();

    // The file's path includes the folder because names on the command line start from the working
    // folder, not from --dir. The missing file below confirms this.
    CliRun import = bash(dir, "\"$CLI\" " + d + " import $'\\xC4\\xE5\\xF0\\xE5\\xE2\\xEE/\\xD1\\xE5\\xEC\\xFC\\xFF.ged'");
    ASSERT_EQ(import.exit_code, 0) << import.err.toStdString();
    EXPECT_TRUE(import.out.startsWith(QString::fromUtf8("Персон: "))) << import.out.toStdString();

    CliRun missing = bash(dir, "\"$CLI\" " + d + " import $'\\xD1.ged'");
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.err.contains(dir.path() + "/\\xD1.ged")) << missing.err.toStdString();

    CliRun all = bash(dir, "\"$CLI\" " + d + " all --out $'\\xCE\\xF2\\xF7\\xE5\\xF2.txt'");   // «Отчет»
    ASSERT_EQ(all.exit_code, 0) << all.err.toStdString();
    // --out too is taken from the working folder, while out.rtf goes to the program folder.
    EXPECT_TRUE(exists_raw(QFile::encodeName(dir.path()) + "/\xCE\xF2\xF7\xE5\xF2.txt"));
    EXPECT_TRUE(exists_raw(folder + "/out.rtf"));
    EXPECT_TRUE(all.err.contains(dir.path() + "/\\xCE\\xF2\\xF7\\xE5\\xF2.txt")) << all.err.toStdString();
}

// At start the tool removes what saves of its files cut short left in its
// folder; an empty Gedcom.mdb becomes the database; a pipe as Morvesk.ini is
// reported and left as it is.
TEST(Cli, StartTidiesLeftoversAndInitTakesAnEmptyDatabaseFile) {
    TempFolder dir;
    const QString leftover = dir.write(".tarvenga-out.rtf.5bd8c6b50123abcd.tmp", "partial");
    age(leftover);
    // A file of zero length counts as no database yet, unlike the filled one on which a second
    // init fails.
    dir.write("Gedcom.mdb", "");
    CliRun init = cli(dir, {"init"});
    ASSERT_EQ(init.exit_code, 0) << init.err.toStdString();
    EXPECT_EQ(count(dir, "Persons"), 0);
    EXPECT_FALSE(QFile::exists(leftover));

    fill(dir);
    QFile::remove(dir.file("Morvesk.ini"));
    // Opening a pipe for reading normally blocks until someone writes, so a program that simply
    // opened its settings would hang until the time limit in cli().
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("Morvesk.ini")).constData(), 0644), 0);
    CliRun piped = cli(dir, {"all"});
    EXPECT_TRUE(piped.err.contains(QString::fromUtf8("Не удалось записать файл «%1»: это не обычный файл.")
                                       .arg(dir.file("Morvesk.ini"))))
        << piped.err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.file("out.rtf")).isFile());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(dir.file("Morvesk.ini")).constData(), &st), 0);
    // The pipe must still be a pipe, not replaced by a regular settings file.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Files of the user's that only look like temporary files (of this program's
// old naming, of other programs, near misses of its own) survive every
// command and every form of --out; only the program's own leftovers of the
// files it writes go.
TEST(Cli, FilesOfTheUsersThatLookLikeTemporariesSurviveEveryCommand) {
    TempFolder dir;
    // Each name misses the program's own pattern somewhere: no leading dot, no random part, too
    // few digits, digits in capitals, or a file the program does not write.
    const QStringList users = {"notes.20240101.tmp", "photo.deadbeef.tmp", "report.rtf.1a2b3c4d.tmp",
                               "out.rtf.5bd8c6b5.tmp", "Morvesk.ini.0badf00d.tmp", "Gedcom.mdb.12345678.tmp",
                               "копия.pdf.87654321.tmp", ".tarvenga-out.rtf.tmp", "tarvenga-out.rtf.0123456789abcdef.tmp",
                               ".tarvenga-out.rtf.0123456789ABCDEF.tmp", ".tarvenga-notes.txt.0123456789abcdef.tmp"};
    for (const QString& name : users) age(dir.write(name, "mine"));
    // The full pattern is a leading dot, "tarvenga-", the name of a file the program writes, 16
    // lowercase hex digits and ".tmp". The third one belongs to a file that only the run with
    // --out копия.pdf writes.
    const QStringList own = {".tarvenga-Morvesk.ini.00000000deadbeef.tmp", ".tarvenga-out.rtf.0000000000c0ffee.tmp",
                             ".tarvenga-копия.pdf.00000000feedface.tmp"};
    for (const QString& name : own) age(dir.write(name, "cut short"));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(TARVENGA_TEST_DATA_DIR) + "/sample/semya.ged", dir.file("semya.ged")));

    // init and import come first because the reports need a person 1, and clear comes after them
    // because a register on an empty database fails.
    const QStringList runs[] = {
        {"init"}, {"import", "semya.ged"}, {"all", "--text"}, {"ascending", "1"}, {"descending", "1"},
        {"surnames", "main"}, {"surnames", "maiden"}, {"surnames", "ascending", "1"}, {"surnames", "descending", "1"},
        {"all", "--out", "копия.rtf"}, {"all", "--out", "копия.odt"}, {"all", "--out", "копия.html"},
        {"all", "--out", "копия.htm"}, {"all", "--out", "копия.txt"}, {"all", "--out", "копия.pdf"},
        {"clear", "--yes"}, {"--help"}, {"--version"}, {"frob"},
    };
    for (const QStringList& args : runs) {
        const CliRun r = cli(dir, args);
        EXPECT_EQ(r.exit_code, args[0] == u"frob" ? 2 : 0) << args.join(' ').toStdString() << r.err.toStdString();
        for (const QString& name : users)
            EXPECT_EQ(dir.read(name), QByteArray("mine")) << name.toStdString() << " after " << args.join(' ').toStdString();
    }
    // Checked only after the last run, since the leftover of копия.pdf is tied to one particular
    // --out.
    for (const QString& name : own) EXPECT_FALSE(QFileInfo::exists(dir.file(name))) << name.toStdString();
    EXPECT_TRUE(dir.read("копия.pdf").startsWith("%PDF-"));
}

// An --out that names a folder, by its spelling or on the disk, is refused
// before the command runs, in every format; nothing is written and the tool
// never crashes (a PDF needs the fonts the tool starts only for a PDF).
TEST(Cli, OutNamingAFolderIsRefusedAtOnce) {
    TempFolder dir;
    ASSERT_EQ(cli(dir, {"init"}).exit_code, 0);
    fill(dir);
    // Hidden entries are listed too, so a temporary file with a leading dot would also break the
    // comparison after the loops.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const char* extension : {"rtf", "odt", "html", "htm", "txt", "pdf", "PDF"}) {
        // Seven extensions with five endings make 35 names, such as "a.pdf/..". None of these
        // folders exists; the spelling alone is enough for status 2.
        for (const char* tail : {"/", "/.", "//", "/..", "/./"}) {
            const QString out = QStringLiteral("a.%1%2").arg(QLatin1String(extension), QLatin1String(tail));
            const CliRun r = cli(dir, {"all", "--out", out});
            EXPECT_EQ(r.exit_code, 2) << out.toStdString() << r.err.toStdString();
            EXPECT_TRUE(r.err.startsWith(QStringLiteral("tarvenga-cli: %1: это папка, а не файл.\n").arg(out)))
                << r.err.toStdString();
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

    QDir(dir.path()).mkdir("папка.pdf");
    // Here the spelling is that of a file and only the disk shows a folder, hence status 1. The
    // message repeats the name as it was given, relative or absolute.
    for (const QString& out : {QStringLiteral("папка.pdf"), dir.file("папка.pdf")}) {
        const CliRun r = cli(dir, {"ascending", "1", "--out=" + out});
        EXPECT_EQ(r.exit_code, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("tarvenga-cli: %1: это папка, а не файл.\n").arg(out)))
            << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.file("out.rtf")));
    }
    // The file a name comes to is the one written, in that file's format.
    const CliRun pdf = cli(dir, {"all", "--out", "sub/../b.PDF"});
    // "sub" does not exist, but "sub/../b.PDF" comes to b.PDF in the working folder. The extension
    // in capitals still selects PDF.
    EXPECT_EQ(pdf.exit_code, 0) << pdf.err.toStdString();
    EXPECT_TRUE(dir.read("b.PDF").startsWith("%PDF-"));
}

// A database failure is one sentence naming the file and what to do;
// SQLite's own text and the statement are shown with --verbose only, as
// lines of the log.
TEST(Cli, DatabaseFailuresInWordsTheDetailsWithVerbose) {
    TempFolder dir;
    // The length 16 is given because the zero byte belongs to the SQLite signature and would
    // otherwise end the string. With a correct signature and 4000 bytes of rubbish after it, the
    // file looks like a database at first glance and fails once it is used.
    dir.write("Gedcom.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\x17'));
    const CliRun plain = cli(dir, {"all"});
    EXPECT_EQ(plain.exit_code, 1);
    // Compares the whole stream, so any SQLite text or statement shown without --verbose would
    // fail here.
    EXPECT_EQ(plain.err, QStringLiteral("tarvenga-cli: Файл %1 не является базой данных SQLite или повреждён. "
                                        "Создайте новую базу и импортируйте файл GEDCOM заново.\n")
                             .arg(dir.file("Gedcom.mdb")));

    const CliRun verbose = cli(dir, {"--verbose", "all"});
    EXPECT_EQ(verbose.exit_code, 1);
    // The details come before the plain sentence, which stays word for word the same and last.
    EXPECT_TRUE(verbose.err.endsWith(plain.err)) << verbose.err.toStdString();
    const QStringList log = verbose.err.split(u'\n').filter(QStringLiteral("tarvenga-cli: журнал: "));
    // ASSERT is needed because the checks below read log[0].
    ASSERT_FALSE(log.isEmpty()) << verbose.err.toStdString();
    EXPECT_TRUE(log[0].contains(dir.file("Gedcom.mdb"))) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("file is not a database")) << log[0].toStdString();
    EXPECT_TRUE(log[0].contains("PRAGMA")) << log[0].toStdString();

    const CliRun help = cli(dir, {"--help"});
    EXPECT_TRUE(help.out.contains("--verbose")) << help.out.toStdString();
}

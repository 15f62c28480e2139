/*
 * Turns the words of the command line into a CliArguments value or one Russian error text, and
 * carries nothing out. parse_arguments walks the list once, lets take_option consume each option
 * with its value, and collects the remaining words for check_command to read as the command and
 * its operands. The helpers share a convention: an empty QString means success, and the first
 * error found is the one reported. Rules that tie an option to a command come last, because the
 * command may follow the option.
 */
#include "cli/arguments.h"

#include "base/file_names.h"
#include "base/options.h"
#include "cli/messages.h"

#include <QDir>

namespace {

// The value of an option given as "--name value" or "--name=value"; advances
// `i` past it. False when the value is missing.
bool option_value_of(const QStringList& argv, qsizetype& i, const QString& name, QString* value) {
    const QString& arg = argv[i];
    // The "=" form counts as given even with nothing after it: "--dir=" yields an empty value and
    // true, so a caller that needs text must test for emptiness itself.
    if (arg.startsWith(name + u'=')) {
        *value = arg.mid(name.size() + 1);
        return true;
    }
    // The next word is taken whatever it looks like, even with a leading dash. `i` is left on the
    // value, and the ++i of the loop in parse_arguments then steps beyond it.
    if (i + 1 >= argv.size()) return false;
    *value = argv[++i];
    return true;
}

QString check_set(const QString& assignment, CliArguments& args) {
    const qsizetype eq = assignment.indexOf(u'=');
    // Refuses both a missing "=" (-1) and an empty key (0). The split is at the first "=", so
    // "a=b=c" gives key "a" and value "b=c"; only the key is trimmed.
    if (eq <= 0) return QStringLiteral("--set ждёт key=value, а получено «%1»").arg(assignment);
    const QString key = assignment.left(eq).trimmed();
    const QString value = assignment.mid(eq + 1);
    // Key and value are tried on a throwaway Options, so a bad pair is reported before any command
    // runs and no real settings change here.
    Options scratch;
    if (!option_value(scratch, key)) return QStringLiteral("неизвестная настройка «%1»").arg(key);
    if (!set_option(scratch, key, value))
        return QStringLiteral("неверное значение настройки %1: «%2»").arg(key, value);
    // Only the text pair is kept. A repeated key is stored again rather than replaced, so the
    // order given on the command line survives.
    args.sets.emplace_back(key, value);
    return {};
}

QString check_encoding(const QString& name, CliArguments& args) {
    const auto choice = encoding_choice_named(name);
    if (!choice) {
        QStringList names;
        for (const EncodingChoiceInfo& info : encoding_choices()) names << QString::fromLatin1(info.cli_name);
        return QStringLiteral("неизвестная кодировка «%1»; можно: %2").arg(name, names.join(QStringLiteral(", ")));
    }
    args.encoding = *choice;
    // Auto is also the default, so the value alone cannot tell whether the option was given.
    // parse_arguments needs this flag to refuse --encoding with other commands.
    args.encoding_given = true;
    return {};
}

// Reads one option at argv[i]; an error text, or empty when it was good.
QString take_option(const QStringList& argv, qsizetype& i, CliArguments& args) {
    const QString& arg = argv[i];
    QString value;
    // Flags must match the whole word: "--text=1" matches no branch and ends as an unknown
    // parameter.
    if (arg == u"--text") args.text = true;
    else if (arg == u"--yes") args.yes = true;
    else if (arg == u"--verbose") args.verbose = true;
    else if (arg == u"--help" || arg == u"-h") args.help = true;
    else if (arg == u"--version") args.version = true;
    else if (arg == u"--dir" || arg.startsWith(u"--dir=")) {
        // An empty folder is refused because an empty `dir` already means that the option was not
        // given.
        if (!option_value_of(argv, i, QStringLiteral("--dir"), &value) || value.isEmpty())
            return QStringLiteral("после --dir нужна папка");
        args.dir = value;
    } else if (arg == u"--encoding" || arg.startsWith(u"--encoding=")) {
        if (!option_value_of(argv, i, QStringLiteral("--encoding"), &value))
            return QStringLiteral("после --encoding нужно имя кодировки");
        return check_encoding(value, args);
    } else if (arg == u"--out" || arg.startsWith(u"--out=")) {
        if (!option_value_of(argv, i, QStringLiteral("--out"), &value) || value.isEmpty())
            return QStringLiteral("после --out нужно имя файла (.rtf, .odt, .html, .txt или .pdf)");
        args.out = value;
        // The emptiness test above must come first: names_a_folder is also true for an empty path,
        // which would then get this message instead of the one asking for a file name.
        if (names_a_folder(value)) return cli_text::not_a_file().arg(file_names::shown(value));
    } else if (arg == u"--set" || arg.startsWith(u"--set=")) {
        // An empty value is let through here, since check_set rejects it for having no "=".
        if (!option_value_of(argv, i, QStringLiteral("--set"), &value))
            return QStringLiteral("после --set нужно key=value");
        return check_set(value, args);
    } else {
        return QStringLiteral("неизвестный параметр %1").arg(arg);
    }
    return {};
}

bool parse_person(const QString& text, qint32* person) {
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    // toInt alone would accept "+5" and " 5", so the sign and the surrounding blanks are tested
    // separately. A number too large for int clears `ok`. `*person` is written only on success.
    if (!ok || n <= 0 || text.startsWith(u'+') || text != text.trimmed()) return false;
    *person = n;
    return true;
}

// Checks the command and its words; fills `args`.
QString check_command(const QStringList& words, CliArguments& args) {
    if (words.isEmpty()) return QStringLiteral("не указана команда");
    // Stored before it is recognised, because `c` below refers to this field and the error texts
    // quote it.
    args.command = words.first();
    const QStringList rest = words.mid(1);
    auto count_is = [&](qsizetype n) { return rest.size() == n; };
    const QString& c = args.command;
    if (c == u"init" || c == u"clear" || c == u"all") {
        if (!count_is(0)) return QStringLiteral("команда %1 не принимает аргументов").arg(c);
    } else if (c == u"import") {
        if (!count_is(1)) return QStringLiteral("команде import нужен один файл .ged");
        args.file = rest[0];
    } else if (c == u"ascending" || c == u"descending") {
        // The count must be tested first: it keeps rest[0] from being read when no number was
        // given.
        if (!count_is(1) || !parse_person(rest[0], &args.person))
            return QStringLiteral("команде %1 нужен номер персоны (целое число больше 0)").arg(c);
    } else if (c == u"surnames") {
        // value(0) gives an empty string when the word is missing, so a bare "surnames" reaches
        // the last check below instead of reading out of range.
        args.list = rest.value(0);
        const bool whole = args.list == u"main" || args.list == u"maiden";
        const bool of_register = args.list == u"ascending" || args.list == u"descending";
        if (whole && !count_is(1))
            return QStringLiteral("surnames %1 не принимает других аргументов").arg(args.list);
        // The kind of list is itself one of the counted words, hence 2 here and 1 above. "surnames
        // ascending 7" passes with person 7, while "surnames ascending" fails before rest[1] is
        // touched.
        if (of_register && !(count_is(2) && parse_person(rest[1], &args.person)))
            return QStringLiteral("surnames %1 нужен номер персоны (целое число больше 0)").arg(args.list);
        if (!whole && !of_register)
            return QStringLiteral("команде surnames нужен вид списка: main, maiden, ascending N или descending N");
    } else {
        return QStringLiteral("неизвестная команда %1").arg(c);
    }
    return {};
}

}  // namespace

bool names_a_folder(const QString& path) {
    // "/" everywhere, and the system's own separator ("\\" on Windows).
    auto separator = [](QChar c) { return c == u'/' || c == QDir::separator(); };
    // The empty test also guards back(), which needs at least one character.
    if (path.isEmpty() || separator(path.back())) return true;
    // Walks back to the start of the last component and compares it whole: "x/.." gives ".." and
    // is a folder, while "x/a.." gives "a.." and is not.
    qsizetype start = path.size();
    while (start > 0 && !separator(path[start - 1])) --start;
    const QStringView last = QStringView(path).mid(start);
    return last == u"." || last == u"..";
}

ParsedArguments parse_arguments(const QStringList& argv) {
    ParsedArguments result;
    QStringList words;
    bool options_end = false;
    for (qsizetype i = 0; i < argv.size(); ++i) {
        const QString& arg = argv[i];
        // Only the first "--" is dropped; everything after it is a plain word, so "import --
        // -a.ged" names the file "-a.ged". A lone "-" is also a word, by the size test below.
        if (!options_end && arg == u"--") {
            options_end = true;
        } else if (!options_end && arg.startsWith(u'-') && arg.size() > 1) {
            // take_option may move `i` forward over a separate value, which is why the loop counts
            // by index.
            result.error = take_option(argv, i, result.args);
            if (!result.error.isEmpty()) return result;
        } else {
            words.append(arg);
        }
    }
    // Tested after the loop, so a bad option anywhere before "--" is still an error even with
    // --help, while missing or unknown commands are not.
    if (result.args.help || result.args.version) return result;
    result.error = check_command(words, result.args);
    if (result.error.isEmpty() && result.args.encoding_given && result.args.command != u"import")
        result.error = QStringLiteral("--encoding относится только к команде import");
    const QString& c = result.args.command;
    // An empty `out` means that the option was absent. The test on `error` keeps an earlier
    // message from being overwritten.
    if (result.error.isEmpty() && !result.args.out.isEmpty() && (c == u"init" || c == u"import" || c == u"clear"))
        result.error = QStringLiteral("--out годится только для отчётов (all, ascending, descending, surnames)");
    return result;
}

QString usage_line() {
    return QStringLiteral(
        "Использование: tarvenga-cli [--dir ПАПКА] [--set ключ=значение]... [--text] [--out ФАЙЛ] [--verbose] [--yes] "
        "init | import [--encoding КОДИРОВКА] ФАЙЛ.ged | clear | all | ascending N | descending N | "
        "surnames main|maiden|ascending N|descending N");
}

// The raw string opens with a line break, which ends the usage line put before it. Commands and
// options are listed here by hand, so a change in take_option or check_command needs a matching
// change here and in usage_line.
QString usage_text() {
    return usage_line() + QStringLiteral(R"(

Тарвенга без окна: те же команды, что в меню программы, в папке программы
(файлы Gedcom.mdb, Morvesk.ini и out.rtf). Настройки читаются из Morvesk.ini
в начале и записываются обратно в конце, как при закрытии окна.

Команды:
  init                  создать пустую базу Gedcom.mdb
  import ФАЙЛ.ged       импортировать дерево из файла GEDCOM (прежние данные заменяются)
  clear                 удалить все данные из базы (спрашивает, если нет --yes)
  all                   описание всех персон в out.rtf
  ascending N           восходящая роспись персоны N в out.rtf
  descending N          нисходящая роспись персоны N в out.rtf
  surnames main         список основных фамилий всех персон
  surnames maiden       список фамилий всех персон вместе с девичьими
  surnames ascending N  список фамилий восходящей росписи персоны N
  surnames descending N список фамилий нисходящей росписи персоны N

Параметры (можно и после команды):
  --dir ПАПКА           папка программы (по умолчанию текущая)
  --set ключ=значение   настройка из Morvesk.ini только на этот запуск (не сохраняется),
                        например --set nado_wiki=1, --set nado_dev=0
                        или --set nado_povtor=1 (не повторять ветви росписи);
                        подробности росписи: nado_sobyt (все события), nado_brak
                        (браки), nado_istoch (источники), nado_ukaz (указатель имён),
                        nado_mesta (указатель мест), nado_zhiv (скрывать живущих),
                        nado_kniga (книжное оформление)
  --encoding КОДИРОВКА  кодировка файла GEDCOM для import: auto (по умолчанию: определить
                        по файлу), windows-1251, utf-8, utf-16, ansel, koi8-r, ibm866,
                        windows-1252 или windows-1250
  --text                вывести также абзацы отчёта на стандартный вывод
  --out ФАЙЛ            сохранить отчёт или список фамилий ещё и в ФАЙЛ; формат по
                        расширению: .rtf, .odt, .html (.htm), .txt или .pdf
  --verbose             при сбое базы данных вывести на стандартный поток ошибок
                        и подробности для разбора: текст SQLite и запрос
  --yes                 отвечать «Да» на вопросы (для clear)
  --help                эта справка
  --version             версия программы

Списки фамилий выводятся на стандартный вывод. Ход работы и сообщения идут
на стандартный поток ошибок. Код выхода 0 при успехе, 2 при ошибке в командной
строке, 1 при любой другой ошибке.
)");
}

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// The user's options: one field per key of the settings file Morvesk.ini,
// section "Main". Read once at start, written once at close.
struct Options {
    bool nado_skvoz = true;
    bool nado_kod = true;
    bool nado_kol = true;
    bool nado_m_zh = false;
    bool nado_deti = false;
    bool nado_parents = true;
    bool nado_occu = true;
    bool nado_prim = false;
    bool nado_pust = true;
    bool nado_vnesh = false;
    bool nado_sort = false;
    bool nado_wiki = false;
    bool nado_dev = true;
    bool nado_supr = true;
    qint32 persona1 = 1;
    // A person reached again in a register is written but not walked again.
    bool nado_povtor = false;
    // What a published register adds; all off by default, so that every
    // report stays as it was until the user asks for more.
    bool nado_sobyt = false;  // every event of the person
    bool nado_brak = false;   // marriages of the person
    bool nado_istoch = false; // sources as numbered notes
    bool nado_ukaz = false;   // index of names
    bool nado_mesta = false;  // index of places
    bool nado_zhiv = false;   // living persons hidden
    bool nado_kniga = false;  // a book's look: title, heading styles, en dashes
    QString fio_do;     // read only, never written back
    QString fio_posle;  // read only, never written back
    QString ged_path;   // default: the program folder
};

// Reads the options from `ini_path`; every missing or malformed key takes its
// default (`ged_path` defaults to `program_dir`). Never fails. With `problems`,
// each known key whose value is not understood adds one message
// ("Настройка nado_kol=abc не понята: взято значение по умолчанию.").
Options load_options(const QString& ini_path, const QString& program_dir,
                     QStringList* problems = nullptr);

// Writes the twenty-four keys back into `ini_path`, keeping every other line of
// the file as it was, in the encoding the file was read in. Returns false and
// fills `error` ("Не удалось записать файл «…»: …") when the file cannot be
// written; the old file then stays as it was.
bool save_options(const Options& options, const QString& ini_path, QString* error);

// Applies one "key=value" override (command-line `--set`), key names matched
// without regard to case and numbers read as the settings file reads them.
// False, and `options` unchanged, for an unknown key or for a flag or
// `persona1` whose value is not a number in range (a flag 0 or 1, persona1
// 1 or more).
bool set_option(Options& options, const QString& key, const QString& value);

// The value of one option in the form the settings file stores it ("1"/"0",
// decimal, text); nothing for an unknown key. With `set_option` it saves and
// restores a single option.
std::optional<QString> option_value(const Options& options, const QString& key);

// The settings file's integer form: a text longer than two characters that
// begins with "0x" or "0X" is hexadecimal from its third character, any other
// text a signed decimal number; nothing when the text is not such a number or
// does not fit in 32 bits.
std::optional<qint32> parse_option_integer(const QString& text);

#pragma once

#include "gedcom/encoding.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The command line of tarvenga-cli, checked but not yet acted on.
struct CliArguments {
    QString dir;                                       // --dir; empty: current directory
    QString out;                                       // --out: the report also saved here
    std::vector<std::pair<QString, QString>> sets;    // --set key=value, in order
    bool text = false;                                 // --text
    bool yes = false;                                  // --yes
    bool verbose = false;                              // --verbose
    bool help = false;                                 // --help
    bool version = false;                              // --version
    QString command;                                   // init, import, clear, ...
    QString file;                                      // import: the GEDCOM file
    EncodingChoice encoding = EncodingChoice::Auto;    // import: --encoding
    bool encoding_given = false;
    QString list;                                      // surnames: main|maiden|ascending|descending
    qint32 person = 0;                                 // ascending/descending N
};

// The outcome of parsing: either arguments or a one-line reason in Russian.
struct ParsedArguments {
    CliArguments args;
    QString error;    // empty when the command line is good
};

// True when `path` can name a folder only, whatever the disk holds: it ends
// in a separator ("a.pdf/", "a.pdf//") or in "." or ".." ("a.pdf/.").
bool names_a_folder(const QString& path);

// Parses the arguments after the program's name. Options may stand before or
// after the command; "--" ends the options. `--help` and `--version` need no
// command. Unknown options, unknown commands, a missing or extra argument, a
// person number that is not a positive number, a `--set` with an unknown key
// or a bad value, an unknown `--encoding`, `--encoding` with a command
// other than import and an `--out` that names a folder are errors.
ParsedArguments parse_arguments(const QStringList& argv);

// The usage text of --help (Russian, with a short English line).
QString usage_text();
// The one usage line printed after an error.
QString usage_line();

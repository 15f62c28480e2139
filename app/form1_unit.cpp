/*
 * Derives the paths of the program's files from one folder, given at construction; nothing here
 * checks that they exist.
 */
#include "app/form1_unit.h"

#include "app/version.h"

#include <QDir>

Form1Unit::Form1Unit(WindowServices& services, QString folder)
    : ui(services), program_dir(std::move(folder)), about_line(QString::fromUtf8(kAboutLine)) {
    // Uses the member, because folder has been moved from by now.
    options.ged_path = program_dir;
}

static QString in_folder(const QString& dir, const char* name) {
    return QDir(dir).filePath(QString::fromLatin1(name));
}

QString Form1Unit::database_path() const { return in_folder(program_dir, "Gedcom.mdb"); }
QString Form1Unit::ini_path() const { return in_folder(program_dir, "Morvesk.ini"); }
QString Form1Unit::report_path() const { return in_folder(program_dir, "out.rtf"); }
QString Form1Unit::help_path() const { return in_folder(program_dir, "Tavrelin.rtf"); }

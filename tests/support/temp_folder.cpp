/*
 * Builds paths inside a temporary directory and moves whole files in and out as bytes.
 */
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

// Needs dir_ declared before path_, because members are initialised in declaration order.
TempFolder::TempFolder() : path_(dir_.path()) {}

QString TempFolder::file(const QString& name) const { return QDir(path_).filePath(name); }

QString TempFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

QByteArray TempFolder::read(const QString& name) const {
    QFile f(file(name));
    // A file that cannot be opened reads the same as an empty one.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString test_data(const QString& name) {
    return QDir(QStringLiteral(TARVENGA_TEST_DATA_DIR)).filePath(name);
}

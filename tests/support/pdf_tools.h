#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <initializer_list>

// The programs that read a PDF back in the tests (poppler's pdftotext,
// pdfinfo, pdffonts, pdftoppm and qpdf): whether they are all installed, and
// one run of one of them, its standard output as UTF-8.
inline bool tools_present(std::initializer_list<const char*> tools) {
    for (const char* tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    return true;
}

inline QString run_tool(const char* tool, const QStringList& args) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QString::fromLatin1(tool)), args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

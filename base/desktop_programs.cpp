/*
 * Decides whether some program would open a file: the system's table of associations is asked
 * first, and the freedesktop tools only when it gives no verdict.
 */
#include "base/desktop_programs.h"

#include "base/file_names.h"
#include "base/system_files.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The freedesktop desktop's answer: a default program for the file's type.
bool desktop_has_program(const QString& path) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Without xdg-mime the type's default cannot be looked up, so xdg-open is left to try.
    if (query.isEmpty()) return true;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    // Also false when xdg-mime could not be started. The wait after the kill lets the child end
    // before QProcess is destroyed.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return true;
    }
    return !process.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

}  // namespace

bool has_associated_program(const QString& path) {
    switch (system_files::associated_program(file_names::to_fs(path))) {
    case system_files::Association::yes: return true;
    case system_files::Association::no: return false;
    case system_files::Association::unknown: break;
    }
    return desktop_has_program(path);
}

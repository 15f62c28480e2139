/*
 * Opens a file through the desktop after checking that it exists and has an associated program,
 * and words the reason when that fails. A test handler, if set, replaces the steps after the
 * existence check.
 */
#include "app/desktop_open.h"

#include "base/desktop_programs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace desktop_open {
namespace {

// Kept in a function-local static, so it is constructed on first use.
std::function<Result(const QString&)>& test_handler() {
    static std::function<Result(const QString&)> handler;
    return handler;
}

}  // namespace

Result open_document(const QString& path) {
    if (!QFileInfo(path).isFile()) return Result::missing_file;
    if (test_handler()) return test_handler()(path);
    if (!has_associated_program(path)) return Result::no_program;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? Result::opened : Result::no_program;
}

QString failure_text(const QString& path, Result result) {
    const QString file = QDir::toNativeSeparators(path);
    switch (result) {
    case Result::opened: return {};
    case Result::missing_file:
        return QStringLiteral("Не удалось открыть файл %1: файл не найден.").arg(file);
    case Result::no_program: {
        const QString kind = QFileInfo(path).suffix().toUpper();
        // Both values go into one arg() call, so a "%2" inside the path is not taken for a
        // placeholder.
        return QStringLiteral("Не удалось открыть файл %1: нет программы для файлов %2.").arg(file, kind);
    }
    }
    return {};
}

void set_test_handler(std::function<Result(const QString&)> handler) {
    test_handler() = std::move(handler);
}

}  // namespace desktop_open

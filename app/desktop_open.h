#pragma once

#include <QString>
#include <functional>

// Opening a file with the program the desktop associates with its type, and
// telling the user why when that cannot be done. The association is looked
// up first (base/desktop_programs.h): the desktop's own request does not say
// on every system whether any program took the file.
namespace desktop_open {

enum class Result {
    opened,        // handed to the associated program
    missing_file,  // there is no such file
    no_program,    // no program is associated with the file's type
};

Result open_document(const QString& path);

// The message for a file that could not be opened, naming the file and the
// reason ("нет программы для файлов RTF", "файл не найден"); empty for `opened`.
QString failure_text(const QString& path, Result result);

// --- test seam ---
// Replaces the desktop for the tests (an empty function puts it back). The
// handler is asked only for files that exist.
void set_test_handler(std::function<Result(const QString&)> handler);

}  // namespace desktop_open

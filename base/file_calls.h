#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "base/system_files.h"

// The file calls the program needs beyond Qt's. Qt's file classes neither
// sync reliably, nor keep the system's error code, nor lock, nor take a name
// that is not valid text; these calls do. The system calls themselves, POSIX
// and Windows, are in base/system_files.h; these take the program's paths.
//
// Paths are given as the program holds them (see base/file_names.h): a name
// whose bytes are not valid UTF-8 reaches the system with its own bytes.
// Every call that fails sets errno and returns -1 (kNoFile, or false).
namespace file_calls {

using File = system_files::File;
using system_files::kNoFile;
using FileState = system_files::FileState;
using system_files::close_file;
using system_files::copy_owner_and_mode;
using system_files::open_file_state;
using system_files::sync_file;
using system_files::write_some;

// Creates `path` anew for writing (never an existing file) and locks it, so
// that another process can tell a live temporary file from a leftover one.
File open_new_locked(const QString& path);
// Makes a rename in `folder` durable; a folder that cannot be synced is no failure.
void sync_folder(const QString& folder);
// Puts `from` in the place of `to`, replacing it, in one step.
int rename_file(const QString& from, const QString& to);

// The state of `path`, links followed; `exists` is false when it cannot be
// read (errno set).
FileState file_state(const QString& path);
// True when the process may write `path` by the system's own access test
// (which the super-user always passes).
bool access_allows_writing(const QString& path);

// Reads the whole of `path` into `bytes`, with the file's state as it was
// opened (`before`) and after the last byte and `after_read` (`after`).
// Returns 0, or the system's error code.
int read_whole_file(const QString& path, QByteArray& bytes, FileState& before,
                    const std::function<void()>& after_read, FileState& after);

// True when another open file holds the lock of open_new_locked() on `path`.
bool locked_by_other(const QString& path);

}  // namespace file_calls

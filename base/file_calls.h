#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// The operating system's file calls the program needs beyond Qt's: the only
// file of the program that calls the system directly. Qt's file classes
// neither sync reliably, nor keep the system's error code, nor lock, nor take
// a name that is not valid text; these calls do.
//
// Paths are given as the program holds them (see base/file_names.h): a name
// whose bytes are not valid UTF-8 reaches the system with its own bytes.
// Every call that fails sets errno and returns -1 (or false).
namespace file_calls {

// Creates `path` anew for writing (never an existing file) and locks it, so
// that another process can tell a live temporary file from a leftover one.
int open_new_locked(const QString& path);
long long write_some(int fd, const char* data, long long size);
int sync_file(int fd);
int close_file(int fd);
// Makes a rename in `folder` durable; a folder that cannot be synced is no failure.
void sync_folder(const QString& folder);
int rename_file(const QString& from, const QString& to);

// What a path leads to, links followed.
struct FileState {
    bool exists = false;
    bool regular = false;
    bool has_write_bits = false;   // some write permission bit is set
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // last modification, in nanoseconds
    std::uint32_t owner = 0, group = 0, mode = 0;
};
// The state of `path`; `exists` is false when it cannot be read (errno set).
FileState file_state(const QString& path);
// The state of an open file.
FileState open_file_state(int fd);
// True when the process may write `path` by the system's own access test
// (which the super-user always passes).
bool access_allows_writing(const QString& path);
// Gives the open file the owner, group and mode of `like`, as far as the
// process may set them; what it may not set stays as it is.
void copy_owner_and_mode(int fd, const FileState& like);

// Reads the whole of `path` into `bytes`, with the file's state as it was
// opened (`before`) and after the last byte and `after_read` (`after`).
// Returns 0, or the system's error code.
int read_whole_file(const QString& path, QByteArray& bytes, FileState& before,
                    const std::function<void()>& after_read, FileState& after);

// True when another open file holds the lock of open_new_locked() on `path`.
bool locked_by_other(const QString& path);

}  // namespace file_calls

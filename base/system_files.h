#pragma once

#include <cstdint>
#include <filesystem>

// The operating system's own file calls, POSIX and Windows, behind one set of
// functions. Nothing here uses Qt, so that the Windows branch is compiled by
// the cross compiler against the system headers alone; the program reaches
// these calls through base/file_calls.h, which takes its own paths.
//
// Paths are the standard library's: bytes on POSIX, UTF-16 on Windows. Every
// call that fails sets errno (the Windows error mapped to the nearest errno
// value) and returns -1, kNoFile or false.
namespace system_files {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using File = std::intptr_t;
constexpr File kNoFile = -1;

// Creates `path` anew for writing (never an existing file) and locks it, so
// that another process can tell a live temporary file from a leftover one.
File open_new_locked(const std::filesystem::path& path);
// Opens an existing file for reading.
File open_read(const std::filesystem::path& path);
long long write_some(File f, const char* data, long long size);
long long read_some(File f, char* data, long long size);
// Writes the file's data through to the disk.
int sync_file(File f);
int close_file(File f);
// Makes a rename in `folder` durable; a folder that cannot be synced is no failure.
void sync_folder(const std::filesystem::path& folder);
// Puts `from` in the place of `to`, replacing it, in one step.
int rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

// What a path leads to, links followed.
struct FileState {
    bool exists = false;
    bool regular = false;
    bool has_write_bits = false;   // some write permission bit is set (not read-only)
    std::int64_t size = 0;
    std::int64_t modified_ns = 0;  // last modification, in nanoseconds since 1970
    std::uint32_t owner = 0, group = 0, mode = 0;  // POSIX only
};
// The state of `path`; `exists` is false when it cannot be read (errno set).
FileState file_state(const std::filesystem::path& path);
// The state of an open file.
FileState open_file_state(File f);
// True when the process may write `path` by the system's own access test
// (which the super-user always passes).
bool access_allows_writing(const std::filesystem::path& path);
// Gives the open file the owner, group and mode of `like`, as far as the
// process may set them; what it may not set stays as it is. Nothing on
// Windows, where a new file takes its folder's permissions.
void copy_owner_and_mode(File f, const FileState& like);

// True when another open file holds the lock of open_new_locked() on `path`.
bool locked_by_other(const std::filesystem::path& path);

// Whether the system names a program that opens the existing file `path`:
// Windows keeps that table itself; on POSIX it is the desktop's, and the
// answer is `unknown` (base/desktop_programs.h asks the desktop).
enum class Association { yes, no, unknown };
Association associated_program(const std::filesystem::path& path);

}  // namespace system_files

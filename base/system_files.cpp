#include "base/system_files.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shellapi.h>

namespace system_files {

namespace {

HANDLE handle(File f) { return reinterpret_cast<HANDLE>(f); }
File file(HANDLE h) { return h == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<File>(h); }

// The errno value the callers know for the last Windows error.
int errno_of(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER: return EINVAL;
    default: return EIO;
    }
}

int failed() {
    errno = errno_of(GetLastError());
    return -1;
}

// The file's state from the handle: links were followed when it was opened.
FileState state_of(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info)) {
        failed();
        return {};
    }
    FileState s;
    s.exists = true;
    const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    s.regular = !folder && GetFileType(h) == FILE_TYPE_DISK;
    // A folder marked read-only (Windows marks customised folders so) is still
    // written into; only a file's mark keeps it as it is.
    s.has_write_bits = folder || (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
    s.size = std::int64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    // FILETIME counts 100 ns from 1601; 11644473600 s lie between 1601 and 1970.
    const std::int64_t ticks =
        std::int64_t(info.ftLastWriteTime.dwHighDateTime) << 32 | info.ftLastWriteTime.dwLowDateTime;
    s.modified_ns = (ticks - 116444736000000000LL) * 100;
    return s;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The whole file, as far as a lock can reach.
bool lock_all(HANDLE h) {
    OVERLAPPED at = {};
    return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at) != 0;
}

}  // namespace

// Others may read the temporary file but not write it; the lock marks it live.
File open_new_locked(const std::filesystem::path& path) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return failed(), kNoFile;
    lock_all(h);   // a fresh file: nobody else holds it
    return file(h);
}
File open_read(const std::filesystem::path& path) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return failed(), kNoFile;
    return file(h);
}
long long write_some(File f, const char* data, long long size) {
    DWORD n = 0;
    if (!WriteFile(handle(f), data, DWORD(std::min<long long>(size, 1 << 30)), &n, nullptr)) return failed();
    return n;
}
long long read_some(File f, char* data, long long size) {
    DWORD n = 0;
    if (!ReadFile(handle(f), data, DWORD(std::min<long long>(size, 1 << 30)), &n, nullptr)) return failed();
    return n;
}
int sync_file(File f) { return FlushFileBuffers(handle(f)) ? 0 : failed(); }
int close_file(File f) { return CloseHandle(handle(f)) ? 0 : failed(); }
// MOVEFILE_WRITE_THROUGH returns only once the rename is on the disk.
void sync_folder(const std::filesystem::path&) {}
int rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : failed();
}

FileState file_state(const std::filesystem::path& path) {
    // Opened for no access at all: only the attributes are read, and a file
    // another program holds open is still seen. Folders need the backup flag.
    const HANDLE h = CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE) return failed(), FileState{};
    const FileState s = state_of(h);
    CloseHandle(h);
    return s;
}
FileState open_file_state(File f) { return state_of(handle(f)); }

// A file may be written when it opens for writing; one another program holds
// open without sharing (a report open in the word processor) is not refused
// here: the rename says what is wrong. A folder's rights are left to the
// write itself.
bool access_allows_writing(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return failed(), false;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_SHARING_VIOLATION) return true;
        return failed(), false;
    }
    CloseHandle(h);
    return true;
}

void copy_owner_and_mode(File, const FileState&) {}

bool locked_by_other(const std::filesystem::path& path) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
    const bool locked = !lock_all(h) && GetLastError() == ERROR_LOCK_VIOLATION;
    CloseHandle(h);
    return locked;
}

Association associated_program(const std::filesystem::path& path) {
    wchar_t program[MAX_PATH] = {};
    const auto found = reinterpret_cast<INT_PTR>(FindExecutableW(path.c_str(), nullptr, program));
    if (found > 32) return Association::yes;
    return found == SE_ERR_NOASSOC ? Association::no : Association::unknown;
}

}  // namespace system_files

#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace system_files {

namespace {

FileState state_of(const struct stat& st) {
    FileState s;
    s.exists = true;
    s.regular = S_ISREG(st.st_mode);
    s.has_write_bits = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    s.size = st.st_size;
    s.modified_ns = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.owner = st.st_uid;
    s.group = st.st_gid;
    s.mode = st.st_mode & 07777;
    return s;
}

int fd(File f) { return static_cast<int>(f); }

}  // namespace

File open_new_locked(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);   // a fresh file: nobody else holds it
    return fd;
}
File open_read(const std::filesystem::path& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }
long long write_some(File f, const char* data, long long size) { return ::write(fd(f), data, size_t(size)); }
long long read_some(File f, char* data, long long size) { return ::read(fd(f), data, size_t(size)); }
int sync_file(File f) { return ::fsync(fd(f)); }
int close_file(File f) { return ::close(fd(f)); }
void sync_folder(const std::filesystem::path& folder) {
    const int f = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (f < 0) return;
    ::fsync(f);
    ::close(f);
}
int rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str());
}

FileState file_state(const std::filesystem::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return state_of(st);
}
FileState open_file_state(File f) {
    struct stat st;
    if (::fstat(fd(f), &st) != 0) return {};
    return state_of(st);
}
bool access_allows_writing(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

void copy_owner_and_mode(File f, const FileState& like) {
    // Owner first: changing it may clear the set-id bits the mode then restores.
    const int saved = errno;
    if (::fchown(fd(f), like.owner, like.group) != 0) (void)::fchown(fd(f), uid_t(-1), like.group);
    (void)::fchmod(fd(f), like.mode);
    errno = saved;
}

bool locked_by_other(const std::filesystem::path& path) {
    const int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (f < 0) return false;
    const bool locked = ::flock(f, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(f);
    return locked;
}

Association associated_program(const std::filesystem::path&) { return Association::unknown; }

}  // namespace system_files
#endif

#include "base/file_calls.h"

#include "base/file_names.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <cstdio>

namespace file_calls {

namespace {
const wchar_t* wide(const QString& path) { return reinterpret_cast<const wchar_t*>(path.utf16()); }

FileState state_of(const struct _stat64& st) {
    FileState s;
    s.exists = true;
    s.regular = (st.st_mode & _S_IFMT) == _S_IFREG;
    s.has_write_bits = (st.st_mode & _S_IWRITE) != 0;
    s.size = st.st_size;
    s.modified_ns = std::int64_t(st.st_mtime) * 1000000000;
    s.mode = st.st_mode;
    return s;
}

int open_read(const QString& path) { return _wopen(wide(path), _O_RDONLY | _O_BINARY); }
long long read_some(int fd, char* data, long long size) {
    return _read(fd, data, static_cast<unsigned>(std::min<long long>(size, 1 << 30)));
}
}  // namespace

// Windows has no advisory lock a reader could test without opening the file
// for sharing; a temporary file in use cannot be removed there anyway.
int open_new_locked(const QString& path) {
    return _wopen(wide(path), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long long write_some(int fd, const char* data, long long size) {
    return _write(fd, data, static_cast<unsigned>(std::min<long long>(size, 1 << 30)));
}
int sync_file(int fd) { return _commit(fd); }
int close_file(int fd) { return _close(fd); }
void sync_folder(const QString&) {}
int rename_file(const QString& from, const QString& to) {
    _wremove(wide(to));
    return _wrename(wide(from), wide(to));
}
FileState file_state(const QString& path) {
    struct _stat64 st;
    if (_wstat64(wide(path), &st) != 0) return {};
    return state_of(st);
}
FileState open_file_state(int fd) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0) return {};
    return state_of(st);
}
bool access_allows_writing(const QString& path) { return _waccess(wide(path), 2) == 0; }
void copy_owner_and_mode(int, const FileState&) {}
bool locked_by_other(const QString&) { return false; }

}  // namespace file_calls

#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file_calls {

namespace {
QByteArray name(const QString& path) { return file_names::to_bytes(path); }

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

int open_read(const QString& path) { return ::open(name(path).constData(), O_RDONLY | O_CLOEXEC); }
long long read_some(int fd, char* data, long long size) { return ::read(fd, data, size_t(size)); }
}  // namespace

int open_new_locked(const QString& path) {
    const int fd = ::open(name(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) ::flock(fd, LOCK_EX | LOCK_NB);   // a fresh file: nobody else holds it
    return fd;
}
long long write_some(int fd, const char* data, long long size) { return ::write(fd, data, size_t(size)); }
int sync_file(int fd) { return ::fsync(fd); }
int close_file(int fd) { return ::close(fd); }
void sync_folder(const QString& folder) {
    const int fd = ::open(name(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
int rename_file(const QString& from, const QString& to) {
    return ::rename(name(from).constData(), name(to).constData());
}

FileState file_state(const QString& path) {
    struct stat st;
    if (::stat(name(path).constData(), &st) != 0) return {};
    return state_of(st);
}
FileState open_file_state(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return {};
    return state_of(st);
}
bool access_allows_writing(const QString& path) { return ::access(name(path).constData(), W_OK) == 0; }

void copy_owner_and_mode(int fd, const FileState& like) {
    // Owner first: changing it may clear the set-id bits the mode then restores.
    const int saved = errno;
    if (::fchown(fd, like.owner, like.group) != 0) (void)::fchown(fd, uid_t(-1), like.group);
    (void)::fchmod(fd, like.mode);
    errno = saved;
}

bool locked_by_other(const QString& path) {
    const int fd = ::open(name(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

}  // namespace file_calls
#endif

namespace file_calls {

int read_whole_file(const QString& path, QByteArray& bytes, FileState& before,
                    const std::function<void()>& after_read, FileState& after) {
    errno = 0;
    const int fd = open_read(path);
    if (fd < 0) return errno != 0 ? errno : EIO;
    before = open_file_state(fd);
    bytes.clear();
    bytes.reserve(qsizetype(std::max<std::int64_t>(before.size, 0)) + 65536);
    int error = 0;
    for (;;) {
        if (bytes.capacity() == bytes.size()) bytes.reserve(bytes.capacity() * 2);
        const qsizetype at = bytes.size();
        bytes.resize(bytes.capacity());
        errno = 0;
        const long long n = read_some(fd, bytes.data() + at, bytes.size() - at);
        bytes.resize(at + std::max<long long>(n, 0));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno != 0 ? errno : EIO;
        if (n <= 0) break;
    }
    if (after_read) after_read();
    after = open_file_state(fd);
    close_file(fd);
    return error;
}

}  // namespace file_calls

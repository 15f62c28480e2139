/*
 * Hands the program's paths to the system calls in the standard library's form, and reads whole
 * files. A read opens the file once and takes both states from that handle, so they describe one
 * file even if its path is replaced meanwhile. After a failed read the bytes already received stay
 * in the buffer.
 */
#include "base/file_calls.h"

#include "base/file_names.h"

#include <algorithm>
#include <cerrno>

namespace file_calls {

namespace {
std::filesystem::path native(const QString& path) { return file_names::to_fs(path); }
}  // namespace

File open_new_locked(const QString& path) { return system_files::open_new_locked(native(path)); }
void sync_folder(const QString& folder) { system_files::sync_folder(native(folder)); }
int rename_file(const QString& from, const QString& to) {
    return system_files::rename_file(native(from), native(to));
}
FileState file_state(const QString& path) { return system_files::file_state(native(path)); }
bool access_allows_writing(const QString& path) { return system_files::access_allows_writing(native(path)); }
bool locked_by_other(const QString& path) { return system_files::locked_by_other(native(path)); }

int read_whole_file(const QString& path, QByteArray& bytes, FileState& before,
                    const std::function<void()>& after_read, FileState& after) {
    // Cleared so that a failure that sets no errno gives EIO, not a stale code.
    errno = 0;
    const File f = system_files::open_read(native(path));
    if (f == kNoFile) return errno != 0 ? errno : EIO;
    before = open_file_state(f);
    bytes.clear();
    bytes.reserve(qsizetype(std::max<std::int64_t>(before.size, 0)) + 65536);
    int error = 0;
    for (;;) {
        // A full buffer is doubled first: a request for zero bytes would return 0 and pass for the
        // end of the file.
        if (bytes.capacity() == bytes.size()) bytes.reserve(bytes.capacity() * 2);
        const qsizetype at = bytes.size();
        bytes.resize(bytes.capacity());
        errno = 0;
        const long long n = system_files::read_some(f, bytes.data() + at, bytes.size() - at);
        bytes.resize(at + std::max<long long>(n, 0));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno != 0 ? errno : EIO;
        if (n <= 0) break;
    }
    if (after_read) after_read();
    after = open_file_state(f);
    close_file(f);
    return error;
}

}  // namespace file_calls

#include "base/safe_file.h"

#include "base/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

// The file calls of the C runtime: the only place of the program that uses
// them, because Qt's file classes neither sync reliably nor keep the system's
// error code, and both are needed here.
#ifdef _WIN32
#include <io.h>
#include <fcntl.h>
#include <sys/stat.h>
namespace {
int open_new(const QString& path) {
    return _wopen(reinterpret_cast<const wchar_t*>(path.utf16()),
                  _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long long write_some(int fd, const char* data, long long size) {
    return _write(fd, data, static_cast<unsigned>(std::min<long long>(size, 1 << 30)));
}
int sync_file(int fd) { return _commit(fd); }
int close_file(int fd) { return _close(fd); }
void sync_folder(const QString&) {}
}  // namespace
#else
#include <fcntl.h>
#include <unistd.h>
namespace {
int open_new(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long write_some(int fd, const char* data, long long size) { return ::write(fd, data, size_t(size)); }
int sync_file(int fd) { return ::fsync(fd); }
int close_file(int fd) { return ::close(fd); }
// Makes the rename itself durable; a folder that cannot be synced is no failure.
void sync_folder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace
#endif

namespace {

DiskFaults* g_faults = nullptr;

bool is(const std::error_code& e, std::errc c) { return e == std::make_error_condition(c); }

QString reason_text(int error_code) {
    const std::error_code e(error_code, std::generic_category());
#ifdef EDQUOT
    if (error_code == EDQUOT) return QStringLiteral("нет места на диске");
#endif
    if (is(e, std::errc::no_space_on_device)) return QStringLiteral("нет места на диске");
    if (is(e, std::errc::permission_denied) || is(e, std::errc::operation_not_permitted))
        return QStringLiteral("нет прав на запись");
    if (is(e, std::errc::read_only_file_system)) return QStringLiteral("диск доступен только для чтения");
    if (is(e, std::errc::is_a_directory)) return QStringLiteral("на месте файла папка");
    if (is(e, std::errc::no_such_file_or_directory) || is(e, std::errc::not_a_directory))
        return QStringLiteral("нет такой папки");
    if (is(e, std::errc::file_too_large)) return QStringLiteral("файл слишком велик для диска");
    if (is(e, std::errc::io_error)) return QStringLiteral("ошибка ввода-вывода диска");
    return QStringLiteral("ошибка системы (%1)").arg(QString::fromLocal8Bit(e.message()));
}

// The system error of a failed call: errno, or "I/O error" when the call left none.
int last_error() { return errno != 0 ? errno : EIO; }

}  // namespace

QString file_write_failed(const QString& path, int error_code) {
    return QStringLiteral("Не удалось записать файл «%1»: %2")
        .arg(QDir::toNativeSeparators(path), reason_text(error_code));
}

void set_disk_faults(DiskFaults* faults) { g_faults = faults; }

SafeFile::SafeFile(const QString& path) : path_(QFileInfo(path).absoluteFilePath()) {
    // A link (out.rtf or Morvesk.ini kept elsewhere and linked into the
    // program folder) stays a link: the file it leads to is the one replaced,
    // from a temporary file beside that file. Messages name the path as given.
    QFileInfo target(path_);
    for (int depth = 0; target.isSymLink(); ++depth) {
        if (depth == 40) fail(ELOOP);
        target.setFile(target.symLinkTarget());
    }
    target_ = target.absoluteFilePath();
    if (target.isDir()) fail(EISDIR);
    // A file the user has made read-only stays as it is.
    if (target.exists() && !target.isWritable()) fail(EACCES);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temp_path_ = QStringLiteral("%1.%2.tmp").arg(target_).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                 QLatin1Char('0'));
        errno = 0;
        fd_ = open_new(temp_path_);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
            temp_path_.clear();
            fail(last_error());
        }
    }
    if (target.exists()) QFile::setPermissions(temp_path_, QFile::permissions(target_));
}

SafeFile::~SafeFile() { discard(); }

void SafeFile::discard() noexcept {
    if (fd_ >= 0) close_file(fd_);
    fd_ = -1;
    if (!temp_path_.isEmpty()) QFile::remove(temp_path_);
    temp_path_.clear();
}

void SafeFile::fail(int error_code) {
    discard();
    throw FileError(file_write_failed(path_, error_code));
}

void SafeFile::write(QByteArrayView bytes) {
    const char* data = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        qint64 chunk = left;
        if (g_faults) chunk = std::clamp<qint64>(g_faults->accepted(written_, left), 0, left);
        if (chunk == 0) fail(ENOSPC);
        errno = 0;
        const long long n = write_some(fd_, data, chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail(last_error());
        data += n;
        left -= n;
        written_ += n;
    }
}

void SafeFile::commit() {
    errno = 0;
    if (g_faults && !g_faults->sync_succeeds()) fail(ENOSPC);
    if (sync_file(fd_) != 0) fail(last_error());
    const int fd = fd_;
    fd_ = -1;
    errno = 0;
    if (close_file(fd) != 0) fail(last_error());
    std::error_code e;
    std::filesystem::rename(std::filesystem::path(temp_path_.toStdU16String()),
                            std::filesystem::path(target_.toStdU16String()), e);
    if (e) fail(e.default_error_condition().value());
    temp_path_.clear();
    sync_folder(QFileInfo(target_).absolutePath());
}

void write_file_safely(const QString& path, QByteArrayView bytes) {
    SafeFile file(path);
    file.write(bytes);
    file.commit();
}

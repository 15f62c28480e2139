#include "base/safe_file.h"

#include "base/errors.h"
#include "base/file_calls.h"
#include "base/file_names.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

using namespace file_calls;

DiskFaults* g_faults = nullptr;


bool is(const std::error_code& e, std::errc c) { return e == std::make_error_condition(c); }

QString reason_text(int error_code) {
    if (error_code == kNotRegularFile) return QStringLiteral("это не обычный файл.");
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

// The file a save of `path` replaces: `path` itself, or the file its links
// lead to. Returns 0, or the system error of a link that cannot be followed.
int final_target(const QString& path, QString* target) {
    std::filesystem::path p = file_names::to_fs(path);
    for (int depth = 0;; ++depth) {
        std::error_code e;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, e))) break;
        if (depth == 40) return ELOOP;
        const std::filesystem::path next = std::filesystem::read_symlink(p, e);
        if (e) return e.default_error_condition().value();
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    *target = file_names::from_fs(p.lexically_normal());
    return 0;
}

// Temporary files are named so that no file of the user's can be taken for
// one: hidden, the program's name first, then the target's own name (a long
// one by its digest, to keep within the system's limit on names), 16 random
// hex digits and ".tmp": ".tarvenga-out.rtf.0123456789abcdef.tmp".
constexpr qsizetype kRandomDigits = 16;
constexpr qsizetype kLongestStem = 160;  // bytes of the target's name kept as they are
const QString kTempSuffix = QStringLiteral(".tmp");

QString temporary_prefix(const QString& target) {
    const std::filesystem::path p = file_names::to_fs(target);
    QString stem = file_names::from_fs(p.filename());
    if (file_names::to_bytes(stem).size() > kLongestStem)
        stem = QString::fromLatin1(
            QCryptographicHash::hash(file_names::to_bytes(stem), QCryptographicHash::Sha256).toHex().left(32));
    return file_names::from_fs(p.parent_path() / file_names::to_fs(QStringLiteral(".tarvenga-") + stem + u'.'));
}

bool is_lower_hex(QStringView digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// Removes the temporary files of saves of `target` (a final target, links
// followed) that were cut short: only regular files of the program's own
// name for that target, older than a minute, that no live save holds locked.
int remove_leftovers_of(const QString& target) {
    const QString prefix_path = temporary_prefix(target);
    const std::filesystem::path prefix_fs = file_names::to_fs(prefix_path);
    const QString prefix = file_names::from_fs(prefix_fs.filename());
    const qint64 oldest_ms = QDateTime::currentMSecsSinceEpoch() - 60 * 1000;
    int removed = 0;
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(prefix_fs.parent_path(), e)) {
        const QString name = file_names::from_fs(entry.path().filename());
        if (name.size() != prefix.size() + kRandomDigits + kTempSuffix.size() || !name.startsWith(prefix) ||
            !name.endsWith(kTempSuffix) || !is_lower_hex(QStringView(name).mid(prefix.size(), kRandomDigits)))
            continue;
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
        const QString path = file_names::from_fs(entry.path());
        const FileState state = file_state(path);
        if (!state.exists || state.modified_ns / 1000000 > oldest_ms || locked_by_other(path)) continue;
        if (std::filesystem::remove(entry.path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace

QString write_error_reason(int error_code) { return reason_text(error_code); }

QString file_write_failed(const QString& path, int error_code) {
    return QStringLiteral("Не удалось записать файл «%1»: %2")
        .arg(file_names::shown(path), reason_text(error_code));
}

void set_disk_faults(DiskFaults* faults) { g_faults = faults; }

SafeFile::SafeFile(const QString& path)
    : path_(file_names::from_fs(std::filesystem::absolute(file_names::to_fs(path)))) {
    // A link (out.rtf or Morvesk.ini kept elsewhere and linked into the
    // program folder) stays a link: the file it leads to is the one replaced,
    // from a temporary file beside that file. Messages name the path as given.
    const int link_error = final_target(path_, &target_);
    if (link_error != 0) fail(link_error);
    const std::filesystem::path target = file_names::to_fs(target_);
    const FileState state = file_state(target_);
    if (state.exists) {
        // Only a regular file is ever replaced: a link to a device or a pipe
        // in its place must not turn the device into a file.
        if (std::filesystem::is_directory(target)) fail(EISDIR);
        if (!state.regular) fail(kNotRegularFile);
        // A file made read-only stays as it is, whoever runs the program:
        // the mode bits decide, not the access test the super-user passes.
        if (!state.has_write_bits || !access_allows_writing(target_)) fail(EACCES);
    }
    remove_leftovers_of(target_);
    const QString prefix = temporary_prefix(target_);
    for (int attempt = 0; fd_ == kNoFile; ++attempt) {
        temp_path_ = prefix + QStringLiteral("%1.tmp").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                            QLatin1Char('0'));
        errno = 0;
        fd_ = open_new_locked(temp_path_);
        if (fd_ == kNoFile && (errno != EEXIST || attempt > 100)) {
            temp_path_.clear();
            fail(last_error());
        }
    }
    if (state.exists) copy_owner_and_mode(fd_, state);
}

SafeFile::~SafeFile() { discard(); }

void SafeFile::discard() noexcept {
    if (fd_ != kNoFile) close_file(fd_);
    fd_ = kNoFile;
    std::error_code ignored;
    if (!temp_path_.isEmpty()) std::filesystem::remove(file_names::to_fs(temp_path_), ignored);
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
    const File fd = fd_;
    fd_ = kNoFile;
    errno = 0;
    if (close_file(fd) != 0) fail(last_error());
    errno = 0;
    if (rename_file(temp_path_, target_) != 0) fail(last_error());
    temp_path_.clear();
    sync_folder(file_names::from_fs(file_names::to_fs(target_).parent_path()));
}

void write_file_safely(const QString& path, QByteArrayView bytes) {
    SafeFile file(path);
    file.write(bytes);
    file.commit();
}

int remove_leftover_temporaries(const QString& target) {
    std::error_code e;
    const std::filesystem::path absolute = std::filesystem::absolute(file_names::to_fs(target), e);
    QString resolved;
    if (e || final_target(file_names::from_fs(absolute), &resolved) != 0) return 0;
    return remove_leftovers_of(resolved);
}

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include "base/system_files.h"

// Writes one file so that no failure can leave it damaged: the bytes go to a
// new temporary file in the target's folder (made anew, never an existing
// file; see remove_leftover_temporaries for its name); every write is checked, the file
// is flushed and synced to the disk, and only then renamed over the target.
// A symbolic link stays in place: the file it leads to is replaced. Only a
// regular file is replaced: a device, a pipe or a socket at the target is
// refused ("это не обычный файл."), and so is a file without any write
// permission bit, whoever runs the program. The new file keeps the old one's
// owner, group and mode as far as the process may set them. The temporary
// file is locked while it is written, so a live one is told from a leftover.
// Any failure removes the temporary file, keeps the old target as it was and
// throws FileError "Не удалось записать файл «path»: reason", the reason in
// Russian words (no space on the disk, no permission, a read-only disk, a
// folder in place of the file, ...).
//
// Usage: SafeFile f(path); f.write(...); ...; f.commit();
// A SafeFile destroyed without commit() (an exception on the way) removes its
// temporary file and leaves the target untouched.
class SafeFile {
public:
    // Creates the temporary file; throws FileError when it cannot be made.
    explicit SafeFile(const QString& path);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Appends `bytes`; throws FileError unless all of them were written.
    void write(QByteArrayView bytes);
    // Syncs, closes and renames the file into place; throws FileError.
    void commit();

    const QString& path() const { return path_; }

private:
    [[noreturn]] void fail(int error_code);
    void discard() noexcept;

    QString path_;        // as given (absolute), for messages
    QString target_;      // the file replaced: path_, or the file its links lead to
    QString temp_path_;
    system_files::File fd_ = system_files::kNoFile;
    qint64 written_ = 0;
};

// Removes the temporary files that saves of `target` left behind when they
// were cut short, beside the file it names (or the file its links lead to).
// A save's temporary file has a name of the program's own that no file of
// the user's has (".tarvenga-out.rtf.<16 hex digits>.tmp"), so nothing else is
// ever taken for one: only regular files of that name older than a minute
// that no live save holds locked are removed. A SafeFile does this for its
// target before it writes. Returns how many were removed; a file that
// cannot be removed is left quietly.
int remove_leftover_temporaries(const QString& target);

// Writes `bytes` as the whole content of `path` through a SafeFile.
void write_file_safely(const QString& path, QByteArrayView bytes);

// The error code of a target that is a device, a pipe or a socket.
constexpr int kNotRegularFile = -1;
// The message of a failed write of `path` for the system error `error_code`
// (or kNotRegularFile).
QString file_write_failed(const QString& path, int error_code);
// The reason alone, in Russian words: "нет места на диске".
QString write_error_reason(int error_code);

// What the disk does with the writer's requests. Tests put in their own to
// make writes fail at any point; nullptr puts the real disk back.
class DiskFaults {
public:
    virtual ~DiskFaults() = default;
    // How many of `size` bytes written at `offset` of the temporary file the
    // disk takes; fewer than `size` make the write fail as a full disk does.
    virtual qint64 accepted(qint64 offset, qint64 size) = 0;
    // False makes the final sync fail as a full disk does (delayed writes).
    virtual bool sync_succeeds() { return true; }
};
void set_disk_faults(DiskFaults* faults);

#include "base/errors.h"
#include "base/options.h"
#include "base/safe_file.h"
#include "document/rtf_writer.h"
#include "support/temp_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A disk with `room` bytes free for the temporary file; the sync may fail too.
class FullDisk : public DiskFaults {
public:
    explicit FullDisk(qint64 room, bool sync_fails = false) : room_(room), sync_fails_(sync_fails) {
        set_disk_faults(this);
    }
    ~FullDisk() override { set_disk_faults(nullptr); }
    qint64 accepted(qint64 offset, qint64 size) override {
        return std::clamp<qint64>(room_ - offset, 0, size);
    }
    bool sync_succeeds() override { return !sync_fails_; }

private:
    qint64 room_;
    bool sync_fails_;
};

QStringList files_in(const TempFolder& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot);
}

std::vector<Paragraph> report_of(int entries) {
    std::vector<Paragraph> doc;
    for (int i = 1; i <= entries; ++i)
        doc.push_back({QStringLiteral("%1. Иванов Иван Петрович. Дата рождения: 05.01.1900.").arg(i), 20});
    return doc;
}

struct Target {
    const char* name;
    QByteArray old_bytes;
    std::function<void(const QString& path)> save;   // throws FileError on failure
    QByteArray new_bytes;                            // what a complete save writes
};

// The disk fills at every 1 KB step of the write, and once more at the sync:
// after each try the file is either the old one or the new one, complete, and
// a failure was reported exactly when the file is the old one.
TEST(SafeFile, FullDiskAtEveryStepLeavesTheOldFileOrTheNewOneAndNeverReportsSuccessWrongly) {
    const std::vector<Paragraph> doc = report_of(250);   // about 15 KB of RTF
    Options options;
    options.ged_path = QString(3000, QChar(u'п'));        // a settings file of about 6 KB
    const Target targets[] = {
        {"out.rtf", "{\\rtf1 old report}", [&doc](const QString& p) { save_rtf(doc, p); }, rtf_bytes(doc)},
        {"Morvesk.ini", "[Main]\r\nnado_wiki=1\r\n[Other]\r\nmine=1\r\n",
         [&options](const QString& p) {
             QString error;
             if (!save_options(options, p, &error)) throw FileError(error);
         },
         {}},
    };
    for (const Target& target : targets) {
        TempFolder probe;
        probe.write(target.name, target.old_bytes);
        target.save(probe.file(target.name));
        const QByteArray complete = probe.read(target.name);
        ASSERT_TRUE(target.new_bytes.isEmpty() || complete == target.new_bytes) << target.name;
        ASSERT_GT(complete.size(), 4096) << target.name;

        for (qint64 room = 0; room <= complete.size() + 1024; room += 1024) {
            for (bool sync_fails : {false, true}) {
                TempFolder dir;
                const QString path = dir.write(target.name, target.old_bytes);
                bool failed = false;
                QString message;
                {
                    FullDisk disk(room, sync_fails);
                    try {
                        target.save(path);
                    } catch (const FileError& e) {
                        failed = true;
                        message = e.message();
                    }
                }
                const QByteArray now = dir.read(target.name);
                const bool fits = room >= complete.size() && !sync_fails;
                SCOPED_TRACE(std::string(target.name) + " room " + std::to_string(room));
                EXPECT_EQ(failed, !fits);
                EXPECT_EQ(now, fits ? complete : target.old_bytes);
                if (failed) {
                    EXPECT_EQ(message, QStringLiteral("Не удалось записать файл «%1»: нет места на диске")
                                           .arg(QDir::toNativeSeparators(path)));
                }
                EXPECT_EQ(files_in(dir), QStringList{target.name});   // no temporary file left
            }
        }
    }
}

// The reasons the system gives come out in Russian words.
TEST(SafeFile, FailuresNameTheFileAndTheReasonInRussian) {
    TempFolder dir;
    QDir(dir.path()).mkpath("out.rtf/inside");
    struct Case {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.file("out.rtf"), "на месте файла папка"},
        {dir.file("missing/out.rtf"), "нет такой папки"},
    };
    for (const Case& c : cases) {
        try {
            write_file_safely(c.path, "data");
            ADD_FAILURE() << c.reason;
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Не удалось записать файл «%1»: %2")
                                       .arg(QDir::toNativeSeparators(c.path), QString::fromUtf8(c.reason)));
        }
    }
    EXPECT_TRUE(QFileInfo(dir.file("out.rtf/inside")).isDir());
    EXPECT_EQ(files_in(dir), QStringList{"out.rtf"});
}

TEST(SafeFile, ReplacesTheFileKeepingItsPermissions) {
    TempFolder dir;
    const QString path = dir.write("Morvesk.ini", "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QFile::Permissions before = QFile::permissions(path);
    write_file_safely(path, "new");
    EXPECT_EQ(dir.read("Morvesk.ini"), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(path), before);
    EXPECT_EQ(files_in(dir), QStringList{"Morvesk.ini"});
}

// A file linked into the program folder stays linked: the file the link
// leads to gets the new content (created when the link leads nowhere yet),
// the temporary file is made beside it and nothing is left behind.
TEST(SafeFile, LinksStayLinks) {
    TempFolder dir;
    QDir(dir.path()).mkdir("elsewhere");
    dir.write("elsewhere/Morvesk.ini", "old");
    ASSERT_TRUE(QFile::link(dir.file("elsewhere/Morvesk.ini"), dir.file("Morvesk.ini")));
    ASSERT_TRUE(QFile::link("elsewhere/out.rtf", dir.file("out.rtf")));   // relative, dangling
    ASSERT_TRUE(QFile::link(dir.file("loop2"), dir.file("loop1")));
    ASSERT_TRUE(QFile::link(dir.file("loop1"), dir.file("loop2")));
    for (const char* name : {"Morvesk.ini", "out.rtf"}) {
        SCOPED_TRACE(name);
        write_file_safely(dir.file(name), "new");
        EXPECT_TRUE(QFileInfo(dir.file(name)).isSymLink());
        EXPECT_EQ(dir.read(QStringLiteral("elsewhere/") + QLatin1String(name)), QByteArray("new"));
    }
    EXPECT_THROW(write_file_safely(dir.file("loop1"), "new"), FileError);
    EXPECT_EQ(QDir(dir.file("elsewhere")).entryList(QDir::Files | QDir::Hidden), (QStringList{"Morvesk.ini", "out.rtf"}));
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                  QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"Morvesk.ini", "elsewhere", "loop1", "loop2", "out.rtf"}));
}

// A settings file that would not change is not written at all: a full disk
// cannot then fail a run that changed no setting.
TEST(SafeFile, UnchangedSettingsAreNotRewritten) {
    TempFolder dir;
    const QString path = dir.file("Morvesk.ini");
    QString error;
    ASSERT_TRUE(save_options(Options{}, path, &error));
    FullDisk disk(0);
    EXPECT_TRUE(save_options(Options{}, path, &error)) << error.toStdString();
    Options changed;
    changed.nado_wiki = true;
    EXPECT_FALSE(save_options(changed, path, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Не удалось записать файл «"))) << error.toStdString();
}

// What a path is, links not followed: "link", "char device", "fifo", "file".
std::string kind_of(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link";
    if (S_ISCHR(st.st_mode)) return "char device";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    return S_ISREG(st.st_mode) ? "file" : "other";
}

// A device or a pipe at the target, reached directly or through a link, is
// refused and stays what it was; nothing is written beside it.
TEST(SafeFile, OnlyRegularFilesAreReplaced) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("pipe")).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link("/dev/null", dir.file("out.rtf")));
    ASSERT_TRUE(QFile::link(dir.file("pipe"), dir.file("Morvesk.ini")));
    for (const char* name : {"out.rtf", "Morvesk.ini", "pipe"}) {
        SCOPED_TRACE(name);
        try {
            write_file_safely(dir.file(name), "new");
            ADD_FAILURE() << "written";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Не удалось записать файл «%1»: это не обычный файл.")
                                       .arg(QDir::toNativeSeparators(dir.file(name))));
        }
    }
    EXPECT_EQ(kind_of(dir.file("out.rtf")), "link");
    EXPECT_EQ(QFileInfo(dir.file("out.rtf")).symLinkTarget(), QStringLiteral("/dev/null"));
    EXPECT_EQ(kind_of("/dev/null"), "char device");
    EXPECT_EQ(kind_of(dir.file("Morvesk.ini")), "link");
    EXPECT_EQ(kind_of(dir.file("pipe")), "fifo");
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                  QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"Morvesk.ini", "out.rtf", "pipe"}));
}

// A file without write permission is refused by its mode bits, so the
// super-user (who passes every access test; these tests often run as root)
// is refused too. A file the process may write keeps its mode, and its owner
// and group where the process may set them (as root: a foreign owner).
TEST(SafeFile, ReadOnlyByModeBitsAndOwnerKept) {
    SCOPED_TRACE(::geteuid() == 0 ? "run as root" : "run as a user");
    TempFolder dir;
    const QString locked = dir.write("out.rtf", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
    try {
        write_file_safely(locked, "new");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const FileError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Не удалось записать файл «%1»: нет прав на запись")
                                   .arg(QDir::toNativeSeparators(locked)));
    }
    EXPECT_EQ(dir.read("out.rtf"), QByteArray("old"));

    const QString shared = dir.write("shared.rtf", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0640), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 4321, 5432), 0);
    }
    const QFileInfo before(shared);
    write_file_safely(shared, "new");
    const QFileInfo after(shared);
    EXPECT_EQ(dir.read("shared.rtf"), QByteArray("new"));
    EXPECT_EQ(after.permissions(), before.permissions());
    EXPECT_EQ(after.ownerId(), before.ownerId());
    EXPECT_EQ(after.groupId(), before.groupId());
    if (root) {
        EXPECT_EQ(after.ownerId(), 4321u);
    }
}

// Makes the file `path` look a few minutes old.
void age(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite) &&
                f.setFileTime(QDateTime::currentDateTime().addSecs(-300), QFileDevice::FileModificationTime))
        << path.toStdString();
}

// Only the program's own temporary files of the file named go: an old one
// that no save holds. Files of the user's that look like temporaries of some
// program (the old naming "<name>.<8 hex>.tmp" among them), near misses of
// the program's own name, another file's temporaries, a fresh one, a live
// one (locked by its writer), a folder and a link stay.
TEST(SafeFile, OnlyTheProgramsOwnLeftoversOfTheFileAreRemoved) {
    TempFolder dir;
    const QString own = ".tarvenga-out.rtf.0123456789abcdef.tmp";
    const QStringList kept = {
        "notes.20240101.tmp", "photo.deadbeef.tmp", "report.rtf.1a2b3c4d.tmp", "out.rtf.5bd8c6b5.tmp",
        "out.rtf.0123456789abcdef.tmp", "tarvenga-out.rtf.0123456789abcdef.tmp",
        "x.tarvenga-out.rtf.0123456789abcdef.tmp", ".tarvenga-out.rtf.0123456789ABCDEF.tmp",
        ".tarvenga-out.rtf.0123456789abcde.tmp", ".tarvenga-out.rtf.0123456789abcdef0.tmp",
        ".tarvenga-out.rtf.0123456789abcdeg.tmp", ".tarvenga-out.rtf.0123456789abcdef.TMP",
        ".tarvenga-out.rtf.0123456789abcdef.tmp.bak", ".tarvenga-out.rtf.tmp", ".tarvenga-out.rtf..tmp",
        ".tarvenga-copy.rtf.0123456789abcdef.tmp", ".tarvenga-Out.rtf.0123456789abcdef.tmp"};
    for (const QString& name : kept + QStringList{own}) age(dir.write(name, "mine"));
    dir.write(".tarvenga-out.rtf.fedcba9876543210.tmp", "fresh");
    QDir(dir.path()).mkdir(".tarvenga-out.rtf.00000000aaaaaaaa.tmp");
    ASSERT_TRUE(QFile::link(dir.file("photo.deadbeef.tmp"), dir.file(".tarvenga-out.rtf.00000000bbbbbbbb.tmp")));

    SafeFile live(dir.file("out.rtf"));
    live.write("partial");
    QStringList live_temp = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    live_temp = live_temp.filter(QRegularExpression("^\\.tarvenga-out\\.rtf\\.[0-9a-f]{16}\\.tmp$"));
    live_temp.removeOne(own);
    live_temp.removeOne(".tarvenga-out.rtf.fedcba9876543210.tmp");
    live_temp.removeOne(".tarvenga-out.rtf.00000000bbbbbbbb.tmp");
    ASSERT_EQ(live_temp.size(), 1) << live_temp.join(' ').toStdString();
    age(dir.file(live_temp[0]));
    EXPECT_FALSE(QFile::exists(dir.file(own)));   // the save took it away before it wrote

    age(dir.write(own, "cut short"));
    EXPECT_EQ(remove_leftover_temporaries(dir.file("out.rtf")), 1);
    EXPECT_FALSE(QFile::exists(dir.file(own)));
    for (const QString& name : kept) EXPECT_EQ(dir.read(name), QByteArray("mine")) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.file(".tarvenga-out.rtf.fedcba9876543210.tmp")));
    EXPECT_TRUE(QFileInfo(dir.file(".tarvenga-out.rtf.00000000aaaaaaaa.tmp")).isDir());
    EXPECT_TRUE(QFileInfo(dir.file(".tarvenga-out.rtf.00000000bbbbbbbb.tmp")).isSymLink());
    live.commit();
    EXPECT_EQ(dir.read("out.rtf"), QByteArray("partial"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(live_temp[0])));
}

// The temporary file of a linked file lies beside the file the link leads
// to, and so is looked for there; a name too long to take the program's
// additions gets a temporary name of its own.
TEST(SafeFile, LeftoversOfLinkedAndLongNamedFiles) {
    TempFolder dir;
    QDir(dir.path()).mkdir("elsewhere");
    ASSERT_TRUE(QFile::link("elsewhere/real.rtf", dir.file("out.rtf")));
    const QString beside = "elsewhere/.tarvenga-real.rtf.0123456789abcdef.tmp";
    age(dir.write(beside, "cut short"));
    age(dir.write(".tarvenga-out.rtf.0123456789abcdef.tmp", "cut short"));
    EXPECT_EQ(remove_leftover_temporaries(dir.file("out.rtf")), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.file(beside)));

    const QString long_name = QString(120, QChar(0x0416)) + ".rtf";   // 244 bytes of UTF-8
    write_file_safely(dir.file(long_name), "new");
    EXPECT_EQ(dir.read(long_name), QByteArray("new"));
}

}  // namespace

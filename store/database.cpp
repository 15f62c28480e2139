/*
 * Wraps SQLite's C interface in C++ objects that turn failed calls into a DatabaseError. Database
 * checks and opens a file, then hands out a Statement, either fresh or kept in its cache until
 * close(). A caller binds values, steps until false and reads the columns after each true. Errors
 * go through describe(), which logs SQLite's own text and returns a sentence for the user. The
 * transaction classes roll back in their destructors, so an exception leaves no transaction of
 * theirs open. After a failed open_existing(), the remembered path lets exec() and prepare() try
 * the file again.
 */
#include "store/database.h"

#include "base/dates.h"
#include "base/errors.h"
#include "base/file_calls.h"
#include "base/file_names.h"
#include "store/schema.h"

#include <QDate>
#include <QDir>
#include <QLoggingCategory>
#include <QStringEncoder>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

Q_LOGGING_CATEGORY(database_log, "tarvenga.database")

namespace {

constexpr int kBusyTimeoutMs = 3000;
// Texts up to this many bytes of UTF-8 are bound from a statement's own
// buffers; longer ones (notes) from memory SQLite frees.
constexpr qsizetype kShortText = 4096;

QString native(const QString& path) { return file_names::shown(path); }

// Extended result codes keep the primary code in their low byte, so the mask catches each variant:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff gives 5, SQLITE_BUSY.
bool is_busy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// What went wrong and what to do, in words a user can act on; %1 is the
// database file.
QString plain_words(int code) {
    if (is_busy(code))
        return QStringLiteral("База данных %1 занята другой программой; повторите, когда она "
                              "освободит файл.");
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("Нет места на диске для базы данных %1: освободите место и повторите.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("База данных %1 доступна только для чтения: нет прав на запись в "
                              "файл или его папку, или диск защищён от записи. Разрешите запись "
                              "и повторите.");
    case SQLITE_CORRUPT:
        return QStringLiteral("База данных %1 повреждена. Создайте новую базу и импортируйте "
                              "файл GEDCOM заново.");
    case SQLITE_NOTADB:
        return QStringLiteral("Файл %1 не является базой данных SQLite или повреждён. Создайте "
                              "новую базу и импортируйте файл GEDCOM заново.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Не удалось открыть базу данных %1: файл или папка недоступны. "
                              "Проверьте, что они на месте и доступны, и повторите.");
    case SQLITE_IOERR:
        return QStringLiteral("Ошибка чтения или записи файла базы данных %1. Проверьте диск "
                              "и повторите.");
    case SQLITE_NOMEM:
        return QStringLiteral("Не хватило памяти для работы с базой данных %1. Закройте другие "
                              "программы и повторите.");
    default:
        return QStringLiteral("Ошибка базы данных %1. Повторите; если ошибка останется, создайте "
                              "новую базу и импортируйте файл GEDCOM заново.");
    }
}

// The message of a failed database operation: what is wrong with which file
// and what to do. SQLite's own text and the operation (a statement) are of
// no use to the user: they go to the log (`tarvenga.database`) only.
QString describe(sqlite3* db, const QString& path, const QString& what) {
    // Read before any further call on the connection, which could replace the stored error.
    // Without a handle the code falls to the general message.
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_ERROR;
    const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    // The four values are filled in by one arg() call, so a percent sign inside the path or the
    // statement is not taken for a place marker.
    qCWarning(database_log).noquote() << QStringLiteral("%1: %2 (SQLite %3): %4")
                                              .arg(native(path), reason, QString::number(code), what);
    return plain_words(code).arg(native(path));
}

// Reads the first bytes of a file to tell an SQLite database from an old
// Access (Jet/ACE) file or anything else, without opening it for writing.
void check_file_kind(const QString& path) {
    if (!file_calls::file_state(path).exists)
        throw DatabaseError(QStringLiteral("Файл базы данных не найден: %1. Создайте пустую базу "
                                           "командой «tarvenga-cli init» в папке программы.")
                                .arg(native(path)));
    std::ifstream file(file_names::to_fs(path), std::ios::binary);
    if (!file)
        throw DatabaseError(QStringLiteral("Файл базы данных %1 не читается: %2. Проверьте права на "
                                           "файл и повторите.")
                                .arg(native(path), QString::fromLocal8Bit(std::strerror(errno))));
    char bytes[32] = {};
    file.read(bytes, sizeof bytes);
    // Cut to the bytes really read: a file shorter than 32 bytes must not be compared against the
    // zero filling.
    const QByteArray head(bytes, qsizetype(file.gcount()));
    // The Jet and ACE signatures are 15 characters long and start at byte 4 of the file.
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        throw DatabaseError(QStringLiteral("Файл %1 — база данных Access (Jet). Программа "
                                           "работает с базой SQLite: создайте новую базу командой "
                                           "«tarvenga-cli init» и импортируйте файл GEDCOM заново. "
                                           "Файл %1 не изменён.")
                                .arg(native(path)));
    // The SQLite signature is 15 characters and a zero byte; the explicit length of 16 keeps that
    // zero in the comparison. An empty file passes here, as SQLite takes it for an empty database,
    // and is refused later for its missing tables.
    if (!head.isEmpty() && !head.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw DatabaseError(QStringLiteral("Файл %1 не является базой данных SQLite; он не изменён. "
                                           "Переименуйте его и создайте новую базу командой "
                                           "«tarvenga-cli init».")
                                .arg(native(path)));
}

// Whether the file and its folder may be written. The permission bits are
// asked as well as the process's right to write: an administrator may write a
// file marked read-only, but a file or folder so marked (a copy from a CD, a
// shared folder) is meant to be left as it is.
bool can_write(const QString& path) {
    // The names go through the byte-keeping file calls: a folder whose name is
    // not valid UTF-8 must not read as one that cannot be written.
    std::error_code ignored;
    // Made absolute because a bare name such as Gedcom.mdb has an empty parent path, which would
    // leave no folder to test.
    const std::filesystem::path file = std::filesystem::absolute(file_names::to_fs(path), ignored);
    // The folder counts as much as the file, since SQLite creates its journal beside the database
    // when it writes.
    for (const QString& p : {file_names::from_fs(file), file_names::from_fs(file.parent_path())}) {
        const file_calls::FileState state = file_calls::file_state(p);
        if (!state.exists || !state.has_write_bits || !file_calls::access_allows_writing(p)) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(sqlite3* db, sqlite3_stmt* stmt, QString sql)
    : db_(db), stmt_(stmt), sql_(std::move(sql)), texts_(size_t(std::max(sqlite3_bind_parameter_count(stmt), 0))) {}

// Runs before the members are destroyed, so SQLite has let go of the buffers in `texts_` by the
// time they are freed.
Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::fail(const char* what) const {
    const char* file = sqlite3_db_filename(db_, "main");
    throw DatabaseError(describe(db_, QString::fromUtf8(file ? file : ""),
                                 QString::fromLatin1(what) + QStringLiteral(": ") + sql_));
}

void Statement::reset() {
    // The result is ignored: sqlite3_reset() only repeats the error of the last step, which step()
    // has already thrown.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// Needed between runs even when all values are bound anew, because SQLite rejects a bind on a
// statement that was stepped and not reset.
void Statement::rewind() { sqlite3_reset(stmt_); }

void Statement::bind(int index, const QVariant& value) {
    int rc;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::Char:
            rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt_, index, value.toDouble());
            break;
        case QMetaType::QDate: {
            // The bytes live only in this block, so SQLITE_TRANSIENT makes SQLite take its own
            // copy during the call. The date is stored as text, and column() therefore gives it
            // back as a string.
            const QByteArray iso = iso_date(value.toDate()).toUtf8();
            rc = sqlite3_bind_text(stmt_, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) fail("bind");
}

void Statement::bind_text(int index, QStringView text) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    // An upper bound worked out from the length alone, not the true size. The choice of path below
    // rests on it, so a text whose UTF-8 form would fit in kShortText may still take the long way.
    const qsizetype room = encoder.requiredSpace(text.size());
    // A short text goes into this parameter's own buffer, which SQLite reads
    // in place until the parameter is bound again.
    if (room <= kShortText && index >= 1 && size_t(index) <= texts_.size()) {
        std::string& buffer = texts_[size_t(index) - 1];
        // Shrinking or growing within the capacity already reached allocates nothing, which is
        // what makes repeated runs cheap.
        buffer.resize(size_t(room));
        const char* end = encoder.appendToBuffer(buffer.data(), text);
        // The length passed is what the encoder wrote, `end` minus the start, since the buffer is
        // usually longer. SQLITE_STATIC means no copy is made, so the buffer must stay untouched
        // until this parameter is bound again or cleared.
        if (sqlite3_bind_text64(stmt_, index, buffer.data(), static_cast<sqlite3_uint64>(end - buffer.data()),
                                SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
            fail("bind");
        return;
    }
    // A long one is written straight into memory SQLite takes over, so the
    // value is neither copied again nor freed twice, and no buffer of ours
    // keeps its size afterwards.
    auto* buffer = static_cast<char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(room) + 1));
    if (!buffer) fail("bind");
    const char* end = encoder.appendToBuffer(buffer, text);
    // SQLite calls sqlite3_free on the buffer even when the bind fails, so it must not be freed
    // here on the error path.
    if (sqlite3_bind_text64(stmt_, index, buffer, static_cast<sqlite3_uint64>(end - buffer), sqlite3_free,
                            SQLITE_UTF8) != SQLITE_OK)
        fail("bind");
}

void Statement::bind_null(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail("bind");
}

void Statement::bind_int64(int index, qint64 value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail("bind");
}

// The name includes its prefix character, as in ":id". SQLite answers index 0 for a name the
// statement does not contain, and the value is then dropped silently, so a misspelled name raises
// no error.
void Statement::bind(const char* name, const QVariant& value) {
    int index = sqlite3_bind_parameter_index(stmt_, name);
    if (index > 0) bind(index, value);
}

// Any result other than a row or the end throws, including a busy database once the timeout has
// run out.
bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail("step");
}

// Steps to the end so that the statement's work is complete; rows it may return are discarded. It
// does not reset, so call rewind() or reset() before binding again.
void Statement::run() {
    while (step()) {
    }
}

int Statement::column_count() const { return sqlite3_column_count(stmt_); }

QString Statement::column_name(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

bool Statement::column_is_null(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

// SQLite converts what it holds: NULL reads as 0 and the text "12a" as 12. Use column_is_null()
// where a stored 0 must be told from NULL.
qint64 Statement::column_int64(int i) const { return sqlite3_column_int64(stmt_, i); }

QVariant Statement::column_undecoded(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL:
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return column(i);
    default: {
        // The text is fetched before its length, because fetching may convert the value and
        // sqlite3_column_bytes() then reports the converted size. The QByteArray is a copy and
        // outlives the next step.
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return QVariant(QByteArray(text, sqlite3_column_bytes(stmt_, i)));
    }
    }
}

// NULL gives an empty view. The view borrows SQLite's memory, so it also ends with a reset or with
// the statement itself.
QByteArrayView Statement::column_utf8(int i) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return QByteArrayView(text, sqlite3_column_bytes(stmt_, i));
}

// The type comes from the stored value, not from the column's declaration, so one column can yield
// different QVariant types in different rows. Integers come out as 64-bit, and blobs are decoded
// as if they were UTF-8 text.
QVariant Statement::column(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    default: {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i)));
    }
    }
}

// ----------------------------------------------------------------- Database

Database::~Database() { close(); }

void Database::open_file(const QString& path, int flags) {
    // Also clears `retry_path_` and `read_only_`, so callers set these after this method, not
    // before.
    close();
    path_ = path;
    // SQLite hands the name's bytes to the system as they are.
    QByteArray name = file_names::to_bytes(QDir::toNativeSeparators(path));
    sqlite3* db = nullptr;
    // One thread uses the connection, so SQLite's own locking of it is not needed.
    int rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The message is built before the handle is closed, as the error text belongs to the
        // handle. SQLite usually supplies a handle even when opening fails, and it has to be
        // closed; closing a null one does nothing.
        QString message = describe(db, path, QStringLiteral("открытие"));
        sqlite3_close(db);
        throw DatabaseError(message);
    }
    db_ = db;
    // Never set back, so a stamp taken before a reopening differs from later ones although
    // SQLite's change counter starts again at 0.
    ++connection_serial_;
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Makes step() and the other calls return detailed codes; plain_words() and is_busy() mask
    // them back to the primary ones.
    sqlite3_extended_result_codes(db_, 1);
}

void Database::open_existing(const QString& path) {
    retry_path_.clear();
    try {
        open_and_check(path);
    } catch (...) {
        // Set only after the attempt, because the close() calls made within it empty this member.
        retry_path_ = path;
        throw;
    }
}

// Returns at once while a handle exists, so the statements run inside open_and_check() do not
// start another opening. A plain close() leaves no path to retry, and a later statement then
// throws instead of reopening the file.
void Database::ensure_open() {
    if (db_) return;
    if (retry_path_.isEmpty()) throw DatabaseError(QStringLiteral("База данных не открыта."));
    const QString path = retry_path_;   // open_existing clears the member first
    open_existing(path);
}

void Database::open_and_check(const QString& path) {
    // Comes before SQLite sees the file, so a foreign file gets its own explanation and is left
    // alone.
    check_file_kind(path);
    const bool read_only = !can_write(path);
    open_file(path, read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    // Assigned after open_file(), whose close() sets it to false.
    read_only_ = read_only;
    try {
        // A negative cache size counts in KiB: -65536 is 65536 KiB, or 64 MB.
        exec(QStringLiteral("PRAGMA cache_size = -65536; PRAGMA temp_store = MEMORY;"));
        set_memory_map(true);
        for (const QString& table : {QStringLiteral("Persons"), QStringLiteral("Familys"),
                                     QStringLiteral("Surnames")}) {
            auto info = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
            QStringList present;
            while (info->step()) present << info->column(1).toString().toUpper();
            if (present.isEmpty())
                throw DatabaseError(QStringLiteral("В базе данных %1 нет таблицы %2. Создайте новую базу "
                                                       "и импортируйте файл GEDCOM заново.")
                                        .arg(native(path), table));
            // Names found in the file are upper-cased and the comparison is case-sensitive, so
            // schema::fields_of() has to list its names in upper case.
            for (const QString& field : schema::fields_of(table))
                if (!present.contains(field))
                    throw DatabaseError(QStringLiteral("В таблице %1 базы данных %2 нет поля %3. Создайте "
                                                           "новую базу и импортируйте файл GEDCOM заново.")
                                            .arg(table, native(path), field));
        }
    } catch (...) {
        // A file that fails a check must not stay open, or is_open() would report a usable
        // database.
        close();
        throw;
    }
}

void Database::create_new(const QString& path) {
    // An empty file (a database whose creation was cut short, a file made by
    // touch) holds nothing to lose: it becomes the new database.
    const file_calls::FileState existing = file_calls::file_state(path);
    // Only a regular file of size 0 may be taken over; a folder or a file with even one byte is
    // refused.
    if (existing.exists && !(existing.regular && existing.size == 0))
        throw DatabaseError(
            QStringLiteral("Файл %1 уже существует; он не изменён.").arg(native(path)));
    open_file(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        // Declared inside the try block so that its rollback runs before the handler closes the
        // connection and removes the file.
        Transaction t(*this);
        exec(QString::fromUtf8(schema::kCreateSql));
        exec(QString::fromUtf8(schema::kCreateFactTablesSql));
        exec(QString::fromUtf8(schema::kCreateFactIndexesSql));
        t.commit();
    } catch (...) {
        close();
        std::error_code ignored;
        // Loses nothing, since the file was absent or empty beforehand. A failure to remove it is
        // ignored so that the first error reaches the caller.
        std::filesystem::remove(file_names::to_fs(path), ignored);
        throw;
    }
}

void Database::close() {
    retry_path_.clear();
    read_only_ = false;
    // Finalizes the cached statements, so references obtained from cached() end here.
    cache_.clear();
    // The v2 form tolerates statements from prepare() that callers still hold: SQLite frees the
    // connection when the last of them is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::fail(const QString& what) const { throw DatabaseError(describe(db_, path_, what)); }

// Runs several statements separated by semicolons and stops at the first failure. Those before it
// keep their effect unless a transaction surrounds the call.
void Database::exec(const QString& sql) {
    ensure_open();
    char* error = nullptr;
    int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The separate copy of the message is not used, as fail() asks the connection for it; freeing
    // null is allowed.
    sqlite3_free(error);
    if (rc != SQLITE_OK) fail(sql);
}

std::unique_ptr<Statement> Database::prepare(const QString& sql) {
    ensure_open();
    QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement of the text is compiled; use exec() for several.
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
        fail(sql);
    return std::make_unique<Statement>(db_, stmt, sql);
}

// The exact SQL text is the key, and a repeated call returns the same object, reset and without
// bindings. Asking for the same text while still stepping through its rows therefore cuts that
// reading short. References stay valid as the cache grows, because the map holds pointers.
Statement& Database::cached(const QString& sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) it = cache_.emplace(sql, prepare(sql)).first;
    it->second->reset();
    return *it->second;
}

// IMMEDIATE takes the write lock at once, so a busy database shows up here and not halfway through
// the work.
void Database::begin() { exec(QStringLiteral("BEGIN IMMEDIATE")); }

void Database::commit() { exec(QStringLiteral("COMMIT")); }

void Database::rollback() {
    // SQLite may already have rolled back by itself after an error such as a full disk, so
    // autocommit is checked first. It calls sqlite3_exec() directly because exec() could throw,
    // and this runs in destructors.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Database::in_transaction() const { return db_ && !sqlite3_get_autocommit(db_); }

qint64 Database::last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }

qint64 Database::total_changes() const { return db_ ? sqlite3_total_changes64(db_) : 0; }

// -------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db) : db_(db) { db_.begin(); }

Transaction::~Transaction() {
    if (!done_) db_.rollback();
}

void Transaction::commit() {
    db_.commit();
    // Reached only when COMMIT succeeded; if it throws, the destructor still rolls back.
    done_ = true;
}

// SQLite does not nest BEGIN, so an open transaction is left to its owner, and the destructor then
// leaves it alone too.
ReadTransaction::ReadTransaction(Database& db) : db_(db), own_(!db.in_transaction()) {
    if (own_) db_.exec(QStringLiteral("BEGIN"));
}

ReadTransaction::~ReadTransaction() {
    // With nothing written, a rollback ends the reading as well as a commit would, and it cannot
    // throw.
    if (own_) db_.rollback();
}

Database::Stamp Database::stamp() {
    // A closed database gives all zeros. The serial is at least 1 after any successful opening, so
    // this never equals the stamp of an open one.
    if (!db_) return {};
    // This value moves only when another connection commits; the connection's own writes show in
    // total_changes(), so the stamp needs both.
    Statement& version = cached(QStringLiteral("PRAGMA data_version"));
    const qint64 data_version = version.step() ? version.column_int64(0) : 0;
    // A cached statement left active would keep its read open after the call.
    version.reset();
    return Stamp{connection_serial_, total_changes(), data_version};
}

std::vector<qint64> Database::int64_column(const QString& sql) {
    auto stmt = prepare(sql);
    std::vector<qint64> out;
    while (stmt->step()) out.push_back(stmt->column_int64(0));
    return out;
}

qint64 Database::row_count(const QString& table) {
    // A table name cannot be a bound parameter, so it is pasted in as it stands and must come from
    // the program itself.
    auto stmt = prepare(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    return stmt->step() ? stmt->column_int64(0) : 0;
}

// Up to 2 GB of the file is mapped; pages read through the map are not copied
// into the cache. Writes still go through the cache and the journal.
void Database::set_memory_map(bool on) { set_pragma("mmap_size", on ? kMemoryMapBytes : 0); }

qint64 Database::pragma(const char* name) {
    auto stmt = prepare(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
    return stmt->step() ? stmt->column_int64(0) : 0;
}

void Database::set_pragma(const char* name, qint64 value) {
    exec(QStringLiteral("PRAGMA %1 = %2").arg(QLatin1String(name)).arg(value));
}

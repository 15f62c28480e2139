#pragma once

#include <QByteArrayView>
#include <QString>
#include <string>
#include <vector>
#include <QStringView>
#include <QVariant>
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement owned by a Database; reset and rebound between uses.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt, QString sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void reset();                                  // clears bindings too
    // Makes the statement ready to run again with the values still bound:
    // for bulk inserts that bind every parameter each time anyway.
    void rewind();
    void bind(int index, const QVariant& value);   // 1-based; null QVariant binds NULL
    void bind(const char* name, const QVariant& value);
    // The same for a text and an integer without a QVariant: bulk inserts
    // bind millions of values.
    void bind_text(int index, QStringView text);
    void bind_int64(int index, qint64 value);
    void bind_null(int index);
    bool step();                                   // true while a row is available
    void run();                                    // steps a statement that returns no rows
    int column_count() const;
    QString column_name(int i) const;
    QVariant column(int i) const;                  // NULL as a null QVariant
    // The same, but text stays as its UTF-8 bytes (a QByteArray): for rows
    // read whole of which only some fields are used.
    QVariant column_undecoded(int i) const;
    qint64 column_int64(int i) const;
    bool column_is_null(int i) const;
    // A column's text as SQLite holds it (UTF-8), valid until the next step.
    QByteArrayView column_utf8(int i) const;

private:
    [[noreturn]] void fail(const char* what) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    QString sql_;
    // The UTF-8 form of each short text bound, one per parameter, kept
    // between runs so that binding a text allocates nothing; SQLite reads it
    // in place. Sized once, so that no buffer moves while it is bound.
    std::vector<std::string> texts_;
};

// The connection `con1`: one SQLite database file. Every failure throws
// DatabaseError with the file's path in its message.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing Gedcom.mdb, after checking that it is an SQLite database
    // of ours (not missing, not an Access/Jet file, not some other file, not
    // lacking a table). Nothing in the file is changed by the checks. A file
    // or folder that cannot be written, or is marked read-only, is opened
    // read-only (read_only()): every write then fails. After a
    // failed open the connection stays closed, and the next statement tries
    // the same file again (so a command after the cause was removed works).
    void open_existing(const QString& path);
    // Creates a new database with the schema; fails when the file exists.
    void create_new(const QString& path);
    void close();
    bool is_open() const { return db_ != nullptr; }
    // True while the open database was opened read-only.
    bool read_only() const { return read_only_; }
    const QString& path() const { return path_; }

    void exec(const QString& sql);
    qint64 row_count(const QString& table);   // SELECT count(*)
    // The first column of every row of a query that takes no parameters, as
    // integers.
    std::vector<qint64> int64_column(const QString& sql);
    // Pages read through a memory map (on after opening): reports over a
    // large file read faster; a file growing page by page (an import) writes
    // faster without it.
    void set_memory_map(bool on);
    static constexpr qint64 kMemoryMapBytes = 2147483648;  // mapped while on: up to 2 GB
    // An integer PRAGMA of the connection read and set ("page_count",
    // "cache_size"...); the name is one of the program's own, never user text.
    qint64 pragma(const char* name);
    void set_pragma(const char* name, qint64 value);
    // A statement prepared once and kept for the life of the connection.
    Statement& cached(const QString& sql);
    // A fresh statement, owned by the caller.
    std::unique_ptr<Statement> prepare(const QString& sql);

    void begin();
    void commit();
    void rollback();  // never throws
    bool in_transaction() const;
    qint64 last_insert_rowid() const;
    // Rows changed by this connection since it was opened: a cheap stamp of
    // the connection's own writes (0 while closed).
    qint64 total_changes() const;

    // Where the database stands, for caches of what it holds: differs after
    // any row this connection changed, any commit of another connection, and
    // after the connection was closed or opened again.
    struct Stamp {
        quint64 connection = 0;
        qint64 changes = 0;
        qint64 data_version = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp();

    sqlite3* handle() const { return db_; }
    [[noreturn]] void fail(const QString& what) const;

private:
    void open_file(const QString& path, int flags);
    void open_and_check(const QString& path);
    void ensure_open();
    QString retry_path_;   // the file of a failed open_existing, tried again on use
    sqlite3* db_ = nullptr;
    bool read_only_ = false;
    quint64 connection_serial_ = 0;
    QString path_;
    std::map<QString, std::unique_ptr<Statement>> cache_;
};

// Runs a transaction that is rolled back unless commit() is called.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// A deferred transaction around reads only: it holds SQLite's shared lock for
// its length and never blocks on, or blocks, a writer before the first read.
// Inside a transaction already open on `db` it does nothing.
class ReadTransaction {
public:
    explicit ReadTransaction(Database& db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Database& db_;
    bool own_;
};

// Resets `statement` when the scope ends, however it ends, so that no cached
// statement stays active between uses.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : statement_(statement) {}
    ~ResetOnExit() { statement_.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& statement_;
};

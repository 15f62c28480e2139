#pragma once

#include <QString>
#include <stdexcept>

// Failures of a command. The message (UTF-8) is complete and ready to show:
// it names what failed and where (file and line, or path).
class TarvengaError : public std::runtime_error {
public:
    explicit TarvengaError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The database refused an operation, is missing, locked or of another kind.
class DatabaseError : public TarvengaError {
public:
    using TarvengaError::TarvengaError;
};

// A file could not be read or written.
class FileError : public TarvengaError {
public:
    using TarvengaError::TarvengaError;
};

// The user cancelled the running command; the message says what was kept.
// Not a TarvengaError: no handler takes it for a failure to be reworded.
class Cancelled : public std::runtime_error {
public:
    explicit Cancelled(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The user declined to import a file that seems cut short: the database is
// unchanged. The command-line tool ends with a status of its own for it.
class IncompleteFileDeclined : public Cancelled {
public:
    using Cancelled::Cancelled;
};

// The message of a command that ran out of memory; `what` names the command
// in the genitive ("импорта"). Every command changes the database in one
// transaction, rolled back as the exception unwinds.
inline QString out_of_memory(const QString& what) {
    return QStringLiteral("Недостаточно памяти для %1: база не изменена.").arg(what);
}

// A GEDCOM file could not be imported; the message names the file and line.
class GedcomError : public TarvengaError {
public:
    using TarvengaError::TarvengaError;
};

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

// A GEDCOM file could not be imported; the message names the file and line.
class GedcomError : public TarvengaError {
public:
    using TarvengaError::TarvengaError;
};

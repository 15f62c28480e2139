#pragma once

#include <QStringList>

// Exit statuses of tarvenga-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
// An import of a file that seems cut short (no TRLR) was not confirmed
// (no --yes): the database is unchanged.
inline constexpr int kExitIncomplete = 3;

// Runs one session of tarvenga-cli for the arguments after the program's name:
// reads Morvesk.ini of the program folder, applies the --set overrides, runs
// the command and writes the settings back (without the overrides). Returns
// the exit status; every failure has been reported on standard error. Output
// that could not be written to standard output or standard error (a full
// disk, a closed pipe) makes the run a failure (kExitFailed).
int run_cli(const QStringList& argv);

// True when a run with these arguments saves a PDF (an `--out` whose format,
// read as the save reads it, is PDF). Its fonts need a QGuiApplication,
// which the tool starts only then.
bool saves_pdf(const QStringList& argv);

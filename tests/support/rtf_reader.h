#pragma once

#include "document/report_document.h"
#include "support/qt_print.h"

#include <QString>
#include <QStringList>
#include <vector>

// Reads RTF back with a real RTF reader (pandoc), for tests of the saved
// reports. Each paragraph comes back as its text with bold runs between
// "⟦" and "⟧", blanks collapsed and trimmed; empty paragraphs are dropped,
// because the reader drops them.
bool rtf_reader_available();
QStringList read_rtf(const QString& path);
// The same for another format pandoc reads ("odt", "html", ...).
QStringList read_document(const QString& path, const QString& format);

// What the reader should give for these document paragraphs.
QStringList expected_reading(const std::vector<Paragraph>& paragraphs);

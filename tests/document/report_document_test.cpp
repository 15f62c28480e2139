/*
 * Checks how a ReportDocument cuts added text into paragraphs at line breaks, how the bold prefix
 * is shared out among them, and what the document tells its listener. The splitting cases form a
 * table run by one parameterized test, which compares the whole content, read back as pairs of
 * text and bold length. A separate test records the listener's calls as strings, so that their
 * order and arguments are compared in one go.
 */
#include "document/report_document.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <utility>
#include <vector>

namespace {

using Expected = std::vector<std::pair<QString, int>>;

// Keeps the text and the bold length only; a difference in any other member of a paragraph does
// not show in these tests.
Expected contents(const ReportDocument& doc) {
    Expected out;
    for (const Paragraph& p : doc.paragraphs()) out.emplace_back(p.text, p.bold_length);
    return out;
}

// `name` becomes part of the gtest name, so it must be unique and hold only letters, digits and
// underscores.
struct SplitCase {
    const char* name;
    QString text;
    int bold;
    Expected expected;
};

class DocumentSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(DocumentSplit, LinesAndBoldPrefix) {
    const SplitCase& c = GetParam();
    ReportDocument doc;
    doc.add_paragraph(QStringLiteral("before"));
    // The prefix is counted in the unsplit text. For "АБ\nВГ\nД" and 9, АБ takes 2, the break 2,
    // ВГ 2, the next break 2, which leaves 1 for Д.
    doc.add_bold_paragraph(c.text, c.bold);
    Expected expected{{QStringLiteral("before"), 0}};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(contents(doc), expected);
}

// A break counts as two characters of the bold prefix (CR and LF).
INSTANTIATE_TEST_SUITE_P(
    ReportDocument, DocumentSplit,
    ::testing::Values(
        SplitCase{"plain", QStringLiteral("Иванов И. (1900)."), 9,
                  {{QStringLiteral("Иванов И. (1900)."), 9}}},
        SplitCase{"longer_than_text", QStringLiteral("Ив"), 10, {{QStringLiteral("Ив"), 2}}},
        SplitCase{"negative", QStringLiteral("Ив"), -3, {{QStringLiteral("Ив"), 0}}},
        SplitCase{"crlf_prefix_inside_first", QStringLiteral("АБВ\r\nГД"), 2,
                  {{QStringLiteral("АБВ"), 2}, {QStringLiteral("ГД"), 0}}},
        SplitCase{"prefix_ends_inside_break", QStringLiteral("АБ\r\nВГ"), 3,
                  {{QStringLiteral("АБ"), 2}, {QStringLiteral("ВГ"), 0}}},
        SplitCase{"prefix_covers_break", QStringLiteral("АБ\r\nВГ"), 4,
                  {{QStringLiteral("АБ"), 2}, {QStringLiteral("ВГ"), 0}}},
        SplitCase{"prefix_runs_on", QStringLiteral("АБ\r\nВГ"), 5,
                  {{QStringLiteral("АБ"), 2}, {QStringLiteral("ВГ"), 1}}},
        SplitCase{"lone_lf_counts_two", QStringLiteral("АБ\nВГ\nД"), 9,
                  {{QStringLiteral("АБ"), 2}, {QStringLiteral("ВГ"), 2}, {QStringLiteral("Д"), 1}}},
        SplitCase{"lone_cr", QStringLiteral("А\rБ"), 0,
                  {{QStringLiteral("А"), 0}, {QStringLiteral("Б"), 0}}},
        SplitCase{"notes_begin_with_break", QStringLiteral("Имя. \r\nстрока 1\r\nстрока 2."), 4,
                  {{QStringLiteral("Имя. "), 4}, {QStringLiteral("строка 1"), 0},
                   {QStringLiteral("строка 2."), 0}}},
        SplitCase{"empty_lines_kept", QStringLiteral("\r\n\r\nА\r\n"), 0,
                  {{QString(), 0}, {QString(), 0}, {QStringLiteral("А"), 0}, {QString(), 0}}},
        SplitCase{"empty_text", QString(), 0, {{QString(), 0}}},
        SplitCase{"astral_is_one_character", QString::fromUtf8("\xF0\x9D\x94\xB8" "Б В"), 2,
                  {{QString::fromUtf8("\xF0\x9D\x94\xB8" "Б В"), 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

class RecordingListener : public DocumentListener {
public:
    // `first` is the index of the first new paragraph, counted from 0.
    void paragraphs_appended(int first, int count) override {
        calls << QStringLiteral("add %1 %2").arg(first).arg(count);
    }
    void last_paragraph_removed() override { calls << QStringLiteral("remove"); }
    void document_cleared() override { calls << QStringLiteral("clear"); }
    QStringList calls;
};

TEST(ReportDocument, TellsItsListenerAndIgnoresDeleteOnEmpty) {
    ReportDocument doc;
    RecordingListener view;
    doc.set_listener(&view);
    doc.add_paragraph(QStringLiteral("a"));
    // One call that yields two paragraphs is told once, as "add 1 2", not once for each paragraph.
    doc.add_bold_paragraph(QStringLiteral("b\r\nc"), 1);
    doc.delete_last_paragraph();
    EXPECT_EQ(contents(doc), (Expected{{QStringLiteral("a"), 0}, {QStringLiteral("b"), 1}}));
    doc.clear_document();
    // The document is already empty here, so no second "remove" may follow "clear" in the record.
    doc.delete_last_paragraph();
    EXPECT_TRUE(doc.paragraphs().empty());
    EXPECT_EQ(view.calls, (QStringList{"add 0 1", "add 1 2", "remove", "clear"}));
}

}  // namespace

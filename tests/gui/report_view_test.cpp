// The report view follows the report document: one text block per paragraph,
// exactly the paragraph's bold prefix in bold, removals and clearing.

#include "app/report_view.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

namespace {

// Leading bold characters of a block (code points), or -1 when bold text
// follows regular text.
int bold_prefix(const QTextBlock& block) {
    int bold = 0;
    bool regular_seen = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const bool is_bold = f.charFormat().fontWeight() >= QFont::Bold;
        if (is_bold && regular_seen) return -1;
        if (is_bold) bold += static_cast<int>(f.text().toUcs4().size());
        else if (!f.text().isEmpty()) regular_seen = true;
    }
    return bold;
}

// The view shows the document paragraph for paragraph.
void compare_with_document(ReportView& view, const ReportDocument& doc) {
    view.flush();
    const auto& paragraphs = doc.paragraphs();
    QCOMPARE(view.shown_paragraphs(), int(paragraphs.size()));
    if (paragraphs.empty()) {
        QVERIFY(view.toPlainText().isEmpty());
        return;
    }
    QCOMPARE(view.document()->blockCount(), int(paragraphs.size()));
    QTextBlock block = view.document()->begin();
    for (const Paragraph& p : paragraphs) {
        QCOMPARE(block.text(), p.text);
        // A title or heading is bold throughout and larger than the body.
        const bool role = p.style != ParagraphStyle::body;
        QCOMPARE(bold_prefix(block), role ? int(p.text.toUcs4().size()) : p.bold_length);
        if (role) QVERIFY(block.begin().fragment().charFormat().fontPointSize() > 12);
        block = block.next();
    }
}

}  // namespace

class ReportViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void follows_the_document();
    void view_opened_on_a_filled_document_shows_it();
    void removals_before_and_after_a_batch_is_shown();
    void typing_changes_nothing_but_selection_copies();
    void titles_and_headings_stand_out();

private:
    ReportDocument doc_;
};

void ReportViewTest::init() {
    doc_.set_listener(nullptr);
    doc_.clear_document();
}

void ReportViewTest::follows_the_document() {
    ReportView view;
    view.attach(&doc_);
    doc_.add_bold_paragraph(QStringLiteral("1. Иванов Иван Петрович, родился 1900"), 24);
    doc_.add_paragraph(QString());
    doc_.add_paragraph(QStringLiteral("    Поколение 2"));
    // A bold prefix running on over the line breaks of notes.
    doc_.add_bold_paragraph(QStringLiteral("2-1 Петров\r\nПримечание\r\nещё"), 20);
    doc_.add_bold_paragraph(QStringLiteral("Весь жирный"), 11);
    compare_with_document(view, doc_);
    doc_.delete_last_paragraph();
    doc_.delete_last_paragraph();
    compare_with_document(view, doc_);
    doc_.add_bold_paragraph(QStringLiteral("3. Сидоров"), 10);
    compare_with_document(view, doc_);
    doc_.clear_document();
    compare_with_document(view, doc_);
    doc_.add_bold_paragraph(QStringLiteral("1. Новый отчёт"), 2);
    compare_with_document(view, doc_);
}

void ReportViewTest::view_opened_on_a_filled_document_shows_it() {
    doc_.add_bold_paragraph(QStringLiteral("1. Ёлкин"), 8);
    doc_.add_paragraph(QStringLiteral("конец"));
    ReportView view;
    view.attach(&doc_);
    compare_with_document(view, doc_);
    view.attach(nullptr);
    doc_.add_paragraph(QStringLiteral("не показано"));  // no listener left behind
    QCOMPARE(view.shown_paragraphs(), 0);
}

// The view takes paragraphs over in batches; a removal may hit a paragraph
// already shown or one still waiting.
void ReportViewTest::removals_before_and_after_a_batch_is_shown() {
    ReportView view;
    view.attach(&doc_);
    doc_.add_bold_paragraph(QStringLiteral("1. Первый"), 9);
    doc_.add_paragraph(QStringLiteral("    Поколение 2"));
    view.flush();
    doc_.add_paragraph(QStringLiteral("ждёт"));
    doc_.add_paragraph(QStringLiteral("тоже ждёт"));
    doc_.delete_last_paragraph();
    doc_.delete_last_paragraph();
    doc_.delete_last_paragraph();  // the shown header
    compare_with_document(view, doc_);
    QCOMPARE(view.toPlainText(), QStringLiteral("1. Первый"));
    // Without an explicit flush the batch is shown once events are processed.
    doc_.add_paragraph(QStringLiteral("позже"));
    QTRY_COMPARE(view.shown_paragraphs(), 2);
    QCOMPARE(view.document()->lastBlock().text(), QStringLiteral("позже"));
}

// The view is read-only: typed keys, paste and delete leave the text as the
// document has it, while the keyboard selects and Ctrl+C copies.
void ReportViewTest::typing_changes_nothing_but_selection_copies() {
    doc_.add_bold_paragraph(QStringLiteral("1. Ёлкин Илья"), 8);
    ReportView view;
    view.attach(&doc_);
    view.show();
    view.setFocus();
    QApplication::clipboard()->setText(QStringLiteral("вставка"));
    for (QChar ch : QStringLiteral("абв"))
        QTest::sendKeyEvent(QTest::Click, &view, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Delete);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(view.toPlainText(), QStringLiteral("1. Ёлкин Илья"));
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("1. Ёлкин Илья"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1. Ёлкин Илья"));
    compare_with_document(view, doc_);
}

void ReportViewTest::titles_and_headings_stand_out() {
    ReportView view;
    view.attach(&doc_);
    doc_.add_styled_paragraph(QStringLiteral("Описание всех персон"), ParagraphStyle::title);
    doc_.add_styled_paragraph(QStringLiteral("Поколение 1"), ParagraphStyle::heading1);
    doc_.add_bold_paragraph(QStringLiteral("1. Иванов."), 3);
    doc_.add_styled_paragraph(QStringLiteral("А"), ParagraphStyle::heading2);
    doc_.add_paragraph(QStringLiteral("Аксаков — 1"));
    compare_with_document(view, doc_);
    // The body text after a heading is back to the base size.
    const QTextBlock body = view.document()->begin().next().next();
    QVERIFY(body.begin().fragment().charFormat().fontPointSize() < 13);
}

QTEST_MAIN(ReportViewTest)
#include "report_view_test.moc"

/*
 * Shows the built-in guide beside a tree of its headings, with a search bar that stays hidden
 * until it is asked for. The constructor builds the widgets, then loads the guide into the
 * browser, then fills the tree from the loaded document. Each tree entry stores the number of its
 * text block, and choosing the entry uses that number to scroll the browser. The keys and the
 * search field all lead to find(), which searches from the browser's cursor and wraps round once.
 */
#include "app/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The block number of a contents entry.
constexpr int kBlockRole = Qt::UserRole;

// A Markdown source without its leading metadata block ("---", "title: …",
// "---"): the title becomes the first heading.
QString markdown_without_metadata(const QString& source) {
    // A source that does not begin with a "---" line, or whose block is never closed, is returned
    // unchanged.
    if (!source.startsWith(QStringLiteral("---\n"))) return source;
    // The search starts at 4, just past the opening "---" and its newline. For a block holding
    // only "title: X", end is 12: the 8 characters from 4 are the metadata, and the text after the
    // block starts at 17, past the 5 characters of the closing mark.
    const qsizetype end = source.indexOf(QStringLiteral("\n---\n"), 4);
    if (end < 0) return source;
    QString title;
    for (const QString& line : source.mid(4, end - 4).split(u'\n'))
        if (line.startsWith(QStringLiteral("title:"))) title = line.mid(6).trimmed();
    return QStringLiteral("%1\n\n").arg(title) + source.mid(end + 5);
}

}  // namespace

// The build supplies the name through a macro, and its ending decides how load_guide reads the
// content.
QString HelpWindow::guide_resource() { return QStringLiteral(TARVENGA_HELP_RESOURCE); }

// Qt::Window makes this a separate window although it has a parent, which still owns it. Both
// callbacks are called without a check, so neither may be empty.
HelpWindow::HelpWindow(QWidget* parent, std::function<void()> open_rtf, std::function<bool()> rtf_present)
    : QWidget(parent, Qt::Window), rtf_present_(std::move(rtf_present)) {
    setObjectName(QStringLiteral("help_window"));
    setWindowTitle(QStringLiteral("Тарвенга — справка"));
    resize(860, 640);

    // Widgets made here without a parent get one when they are added to the splitter or to a
    // layout that belongs to the window.
    contents_ = new QTreeWidget;
    contents_->setObjectName(QStringLiteral("help_contents"));
    contents_->setHeaderLabel(QStringLiteral("Содержание"));
    contents_->header()->setStretchLastSection(true);
    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("help_text"));
    browser_->setOpenExternalLinks(true);
    auto* split = new QSplitter;
    split->addWidget(contents_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    // The two widths add up to the window's initial 860. When the window grows, the stretch factor
    // gives the extra width to the text.
    split->setSizes({220, 640});

    search_bar_ = new QWidget;
    auto* search_row = new QHBoxLayout(search_bar_);
    search_row->setContentsMargins(0, 0, 0, 0);
    auto* search_label = new QLabel(QStringLiteral("&Найти:"));
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("help_search"));
    search_label->setBuddy(search_);
    search_state_ = new QLabel;
    search_state_->setObjectName(QStringLiteral("help_search_state"));
    search_row->addWidget(search_label);
    search_row->addWidget(search_, 1);
    search_row->addWidget(search_state_);
    search_bar_->hide();

    open_rtf_ = new QPushButton(QStringLiteral("Открыть &Tavrelin.rtf"));
    open_rtf_->setObjectName(QStringLiteral("help_open_rtf"));
    open_rtf_->setToolTip(QStringLiteral("Открыть это руководство программой для файлов RTF"));
    auto* close_button = new QPushButton(QStringLiteral("&Закрыть"));
    close_button->setObjectName(QStringLiteral("help_close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(search_bar_, 1);
    buttons->addStretch();
    buttons->addWidget(open_rtf_);
    buttons->addWidget(close_button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    // Activation covers the keyboard and a click covers the mouse. Where one click raises both
    // signals, the second call just goes to the same heading again.
    connect(contents_, &QTreeWidget::itemActivated, this, &HelpWindow::go_to_heading);
    connect(contents_, &QTreeWidget::itemClicked, this, &HelpWindow::go_to_heading);
    connect(open_rtf_, &QPushButton::clicked, this, [open_rtf = std::move(open_rtf)] { open_rtf(); });
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    connect(search_, &QLineEdit::returnPressed, this, [this] { find(search_->text()); });
    // Editing the text removes a "Не найдено" that belonged to the previous search.
    connect(search_, &QLineEdit::textEdited, this, [this] { search_state_->clear(); });
    // Fixed keys, not the desktop's bindings: the guide says Ctrl+F and F3.
    auto* find_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find_key, &QShortcut::activated, this, &HelpWindow::show_search);
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // Works with the search bar hidden too, since the field keeps its last text.
    connect(next, &QShortcut::activated, this, [this] { find(search_->text()); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(previous, &QShortcut::activated, this, [this] { find(search_->text(), true); });
    auto* back = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), search_);
    // Limited to the search field, so Shift+Enter elsewhere in the window does not start a search.
    back->setContext(Qt::WidgetShortcut);
    connect(back, &QShortcut::activated, this, [this] { find(search_->text(), true); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        // The first Escape closes the search bar and returns the focus to the text; without the
        // bar it closes the window.
        if (search_bar_->isVisible()) {
            search_bar_->hide();
            browser_->setFocus();
        } else {
            close();
        }
    });

    // The order matters: fill_contents reads the headings from the document that load_guide has
    // put into the browser.
    load_guide();
    fill_contents();
}

void HelpWindow::load_guide() {
    QFile file(guide_resource());
    if (!file.open(QIODevice::ReadOnly)) {
        // Plain text has no headings, so the contents tree stays empty in this case.
        browser_->setPlainText(QStringLiteral("Справка не встроена в эту сборку программы."));
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // A name ending in ".md" is read as Markdown, and any other as HTML.
    if (guide_resource().endsWith(QStringLiteral(".md")))
        browser_->setMarkdown(markdown_without_metadata(text));
    else
        browser_->setHtml(text);
}

// The contents: every heading of the guide, each under the nearest heading
// of a higher level before it.
void HelpWindow::fill_contents() {
    contents_->clear();
    // Holds the chain of headings that the next one may belong to, with levels strictly rising.
    // For levels 1, 2, 3, 2 the last heading removes the 3 and the first 2, and so becomes a child
    // of the 1. A heading that finds the chain empty becomes a top entry, whatever its level.
    std::vector<std::pair<int, QTreeWidgetItem*>> open;  // level, entry
    for (QTextBlock block = browser_->document()->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        // Ordinary paragraphs have level 0, and headings without text would give blank entries.
        if (level <= 0 || block.text().trimmed().isEmpty()) continue;
        while (!open.empty() && open.back().first >= level) open.pop_back();
        auto* item = open.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(open.back().second);
        item->setText(0, block.text().trimmed());
        item->setData(0, kBlockRole, block.blockNumber());
        open.emplace_back(level, item);
    }
    contents_->expandAll();
}

// The heading goes to the top of the view.
void HelpWindow::go_to_heading(QTreeWidgetItem* item) {
    if (!item) return;
    const QTextBlock block = browser_->document()->findBlockByNumber(item->data(0, kBlockRole).toInt());
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    // Jumping to the end first makes the view scroll upwards to the heading, which leaves it at
    // the top edge; coming from above, it would stop at the bottom edge. Headings on the last page
    // stay where the end of the text puts them.
    browser_->moveCursor(QTextCursor::End);
    browser_->setTextCursor(cursor);
    browser_->ensureCursorVisible();
}

void HelpWindow::show_search() {
    search_bar_->show();
    search_->setFocus(Qt::ShortcutFocusReason);
    search_->selectAll();
}

bool HelpWindow::find(const QString& text, bool backward) {
    // An empty search changes neither the selection nor the state label.
    if (text.isEmpty()) return false;
    // No case flag is set, so upper and lower case match each other.
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = browser_->find(text, flags);
    if (!found) {
        // Round the end (or the start) of the guide once.
        const QTextCursor kept = browser_->textCursor();
        // Finds a match that lies behind the search: with the cursor after the only occurrence,
        // the forward search fails, restarts at the top and finds it.
        browser_->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
        found = browser_->find(text, flags);
        // Puts back the reader's position and selection, which the move to the edge has lost.
        if (!found) browser_->setTextCursor(kept);
    }
    search_state_->setText(found ? QString() : QStringLiteral("Не найдено"));
    return found;
}

void HelpWindow::open_help() {
    // Asked at each opening, so the button follows whether the RTF file is present at that moment.
    open_rtf_->setEnabled(rtf_present_());
    show();
    // Needed when the window is already open behind others, where show() alone changes nothing.
    raise();
    activateWindow();
    browser_->setFocus();
}

#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The program's help, "?": the guide compiled into the program from the same
// source as Tavrelin.rtf, shown by Qt's text browser, so that it needs no
// program for RTF files. Its headings are listed as the contents on the
// left; Ctrl+F opens the search line (Enter or F3 finds the next place,
// Shift+Enter or Shift+F3 the one before); a button opens Tavrelin.rtf with
// the desktop's program for it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // `open_rtf` is called with no argument when the user asks for the RTF
    // document; `rtf_present` tells whether there is one to open.
    HelpWindow(QWidget* parent, std::function<void()> open_rtf, std::function<bool()> rtf_present);

    // Shows the window in front, its state (the RTF button) brought up to date.
    void open_help();

    // The guide as compiled in: HTML made by pandoc, or its Markdown source
    // where pandoc was not there at build time.
    static QString guide_resource();

    QTextBrowser* browser() const { return browser_; }
    QTreeWidget* contents() const { return contents_; }

    // Finds `text` after (or, `backward`, before) the cursor, wrapping round
    // the end; says "Не найдено" when the guide does not hold it.
    bool find(const QString& text, bool backward = false);

private:
    void load_guide();
    void fill_contents();
    void go_to_heading(QTreeWidgetItem* item);
    void show_search();

    QTreeWidget* contents_;
    QTextBrowser* browser_;
    QWidget* search_bar_;
    QLineEdit* search_;
    QLabel* search_state_;
    QPushButton* open_rtf_;
    std::function<bool()> rtf_present_;
};

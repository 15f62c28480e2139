#pragma once

#include "app/command_runner.h"
#include "session/form1_unit.h"
#include "base/window_services.h"
#include "document/report_document.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>

class ChooserPanel;
class HelpWindow;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class ProgressPanel;
class ReportView;
class StartPage;
class TForm2;

// The main window "Тарвенга": the menu, the status line, the report view
// `redt1` and the person chooser panel `pnl1`. It owns the program's working
// state (`Form1Unit`) and is the window services the core talks to. Every
// menu handler is a guard and a call into the unit; failures end in an error
// box with the window back at rest.
class TForm1 : public QMainWindow, public WindowServices {
    Q_OBJECT
public:
    // FormCreate: `program_dir` is the process's current directory at the
    // moment the window is created; shows the about line and loads the options.
    explicit TForm1(const QString& program_dir = QString());
    ~TForm1() override;

    Form1Unit& unit() { return *unit_; }
    // The settings dialog opened by "Настройки"; created hidden at start-up.
    void set_settings_dialog(TForm2* form2) { form2_ = form2; }
    QString status_text() const;
    // The help window "?" opens; nullptr until it was opened once.
    HelpWindow* help_window() const { return help_; }
    // Replaces the desktop's "open with the associated program" (tests).
    void set_opener(std::function<void(const QString&)> opener) { opener_ = std::move(opener); }

    // --- WindowServices ---
    void set_status(const QString& text) override;
    void show_message(const QString& text) override;
    void show_error(const QString& text) override;
    bool ask_yes_no(const QString& text) override;
    void process_messages() override;
    void enable_menus(bool on) override;
    void enable_window(bool on) override;
    void show_report_view(bool visible) override;
    void show_chooser(bool visible) override;
    void setup_chooser(ReportKind kind) override;
    void set_chooser_key(qint32 person_no) override;
    void clear_chooser_key() override;
    void chooser_list_changed() override;
    bool show_import_result(const ImportSummary& summary) override;
    void open_with_associated_program(const QString& path) override;
    void show_progress(qint64 done, qint64 total) override;
    bool cancel_requested() override;

public slots:
    void create_database_click();  // "Создать базу"
    void N6Click();      // "Очистить базу"
    void N7Click();      // "Импорт из GEDCOM"
    void mniReopenClick();  // "Открыть базу заново"
    void N3Click();      // "Описание всех персон"
    void N4Click();      // "Восходящая роспись"
    void N8Click();      // "Нисходящая роспись"
    void mniN11Click();  // "Все (с девичьими)"
    void mniN12Click();  // "Основные"
    void mniN10Click();  // "Восходящей росписи"
    void N9Click();      // "Нисходящей росписи"
    void N14Click();     // "Настройки"
    void N10Click();     // "?"
    void N5Click();      // "Выход"
    void lbledt1Change(const QString& text);
    void chk1Click(bool checked);
    void btn1Click();
    void dblkcbb1Pick(qint32 person_no);
    void FormActivate();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void create_menu();
    void create_latin_shortcuts();
    void create_status_line();
    void create_client_area();
    void create_chooser_panel(QWidget* parent);
    bool FormKeyDown(QKeyEvent* event);
    void FormClose();
    void open_chooser_for(ReportKind kind);
    void show_key_in_list();
    void run(const std::function<void()>& command);

    // Guidance (tform1_guidance.cpp): the start page, the questions before
    // creating or replacing data, and Esc in the chooser.
    void update_start_page();
    void offer_new_database();
    static QString window_wording(QString text);
    bool confirm_replace(const QString& ged_path);
    void remember_view_for_chooser();
    void escape_chooser();
    // What the window showed before a chooser command cleared it; Esc in the
    // chooser brings it back.
    struct ViewBeforeChooser {
        DocumentContent document;  // paragraphs with their styles and marks, title
        bool report_shown = false;
    };
    ViewBeforeChooser before_chooser_;
    StartPage* start_page_ = nullptr;

    // Size and place (tform1_place.cpp).
    void apply_stored_place();
    bool store_place(QString* error) const;
    bool place_restored_ = false;

    // "Сохранить как…" (tform1_save.cpp).
    void save_as_click();
    void update_save_as();
    QAction* save_as_ = nullptr;
    QString save_folder_;

    ProgressPanel* progress_ = nullptr;
    HelpWindow* help_ = nullptr;

    std::unique_ptr<Form1Unit> unit_;
    std::unique_ptr<CommandRunner> runner_;
    TForm2* form2_ = nullptr;
    std::function<void(const QString&)> opener_;
    bool first_activation_ = true;
    bool closed_ = false;
    QElapsedTimer since_events_;

    // Controls, named as the rest of the program knows them.
    QMenu* N1 = nullptr;
    QMenu* N2 = nullptr;
    QAction* create_database_ = nullptr;
    QAction* N5 = nullptr;
    QAction* N10 = nullptr;
    QAction* N14 = nullptr;
    QLabel* StatusBar1 = nullptr;
    ReportView* redt1 = nullptr;
    ChooserPanel* pnl1 = nullptr;
};

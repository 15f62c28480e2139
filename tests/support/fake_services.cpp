/*
 * Each call is appended to its own list for a test to check afterwards; only ask_yes_no gives
 * anything back.
 */
#include "support/fake_services.h"

void FakeServices::set_status(const QString& text) {
    status = text;
    statuses.append(text);
}

void FakeServices::show_message(const QString& text) { messages.append(text); }

void FakeServices::show_error(const QString& text) { errors.append(text); }

bool FakeServices::ask_yes_no(const QString& text) {
    questions.append(text);
    // With answers holding one false, the first question returns false and the second, finding the
    // queue empty, returns true.
    if (answers.empty()) return true;
    bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeServices::enable_menus(bool on) { menu_calls.append(on ? "on" : "off"); }

void FakeServices::enable_window(bool on) { window_calls.append(on ? "on" : "off"); }

#pragma once

#include <QString>

// The main window's size and position as the settings file keeps them, in
// the section [Window] after [Main] (Left, Top, Width, Height, Maximized).
// Width and height are those of the window when not maximized.
struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    bool known() const { return width > 0 && height > 0; }
};

// The place stored in `ini_path`; one that is not known when the section is
// missing or any of its numbers is.
WindowPlace load_window_place(const QString& ini_path);

// Writes the place into `ini_path`, leaving every other line as it was.
// False with the reason in `error` when the file cannot be written.
bool save_window_place(const WindowPlace& place, const QString& ini_path, QString* error);

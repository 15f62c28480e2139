#pragma once

#include <QFont>

// The dialog font of the windows: MS Sans Serif at `pixels` pixels. Where that
// font is missing, Qt's font matching takes the first available of a list of
// similar fonts, narrow ones first, because the windows' fixed control sizes
// were made for a narrow font.
QFont ui_font(int pixels);

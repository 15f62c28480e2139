#pragma once

// Loads Qt's own Russian translations (standard dialogs and buttons: the file
// dialog, "Отмена", context menus) from the folder Qt keeps them in. False
// when they are not installed; the program then runs with Qt's English texts
// in those places.
bool install_russian_translations();

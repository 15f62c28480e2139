#pragma once

// The idle text of the status line: the program's name and its version date.
inline constexpr const char* kAboutLine = " Тарвенга, версия от 17.12.2026";
inline constexpr const char* kVersion = "1.0.0";

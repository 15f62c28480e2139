#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

// Windows-1251, the code page of Russian Windows programs and of the files
// they write. Every byte maps to one character; the one byte the code page
// leaves undefined (0x98) maps to U+0098 so that nothing is lost.
QString decode_cp1251(QByteArrayView bytes);
// Any one-byte code page whose lower half is ASCII: `high` gives the
// characters of the bytes 0x80..0xFF.
QString decode_single_byte(QByteArrayView bytes, const std::array<char16_t, 128>& high);
// Characters outside the code page become '?'.
QByteArray encode_cp1251(const QString& text);
// True when `bytes` are valid UTF-8 (an empty text is valid).
bool is_valid_utf8(QByteArrayView bytes);

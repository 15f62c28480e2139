#pragma once

#include <QByteArrayView>
#include <QString>

// Decoders of the 8-bit character sets a GEDCOM file may be written in, besides
// Windows-1251 (base/text_codec.h). Every byte below 0x80 is ASCII; a byte a
// code page leaves undefined becomes the character of the same number, so no
// byte is lost.
QString decode_koi8r(QByteArrayView bytes);
QString decode_ibm866(QByteArrayView bytes);
QString decode_cp1252(QByteArrayView bytes);
QString decode_cp1250(QByteArrayView bytes);  // Central European (Polish, Czech, ...)
QString decode_cp437(QByteArrayView bytes);   // DOS Latin US, written by old DOS programs

// ANSEL (ANSI Z39.47 with the GEDCOM additions). Its combining marks stand
// before the letter they belong to; Unicode wants them after it, so each run
// of marks is moved behind the next character and the result is composed
// (NFC): "\xE2" "e" becomes "é". Marks with no letter after them on their line
// stay where they are. Bytes ANSEL does not define become U+FFFD.
QString decode_ansel(QByteArrayView bytes);

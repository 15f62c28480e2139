#pragma once

// Call first in main(), before Qt's application object exists. Where the
// environment names no locale (LANG and LC_ALL unset, or "C"/"POSIX"), the
// process takes the C locale with UTF-8 characters ("C.UTF-8"), as Qt needs
// for file names and the console, and Qt then has no reason to warn about the
// locale on the console. A locale the user did set stays as it is.
void use_utf8_when_no_locale();

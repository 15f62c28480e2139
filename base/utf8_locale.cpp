#include "base/utf8_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#if defined(__unix__)
namespace {

bool is_plain_c(const char* name) {
    return name == nullptr || *name == '\0' || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0;
}

}  // namespace
#endif

void use_utf8_when_no_locale() {
#if defined(__unix__)
    // The character type of the environment, as the C library resolves it
    // (LC_ALL, then LC_CTYPE, then LANG).
    const char* ctype = std::setlocale(LC_CTYPE, "");
    if (!is_plain_c(ctype)) return;
    const char* utf8 = nullptr;
    for (const char* name : {"C.UTF-8", "C.utf8"}) {
        if (std::setlocale(LC_CTYPE, name)) {
            utf8 = name;
            break;
        }
    }
    std::setlocale(LC_CTYPE, "C");
    if (!utf8) return;  // no such locale on this system: Qt chooses itself
    // Qt reads the environment again when it starts: LC_ALL wins over
    // LC_CTYPE, so whichever is set gets the UTF-8 locale.
    const char* all = std::getenv("LC_ALL");
    setenv(all && *all ? "LC_ALL" : "LC_CTYPE", utf8, 1);
#endif
}

// Name splitting: any NAME line, with and without the gwb2ged quote rule.
#include "gedcom/split_name.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int source : {0, 2}) {
        const NameParts parts = split_name(line, source);
        if (parts.fio().isEmpty()) abort();  // "?" at least
    }
    return 0;
}

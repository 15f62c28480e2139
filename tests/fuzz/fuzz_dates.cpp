// Dates: any text gives a display and a sort text; reading the sort text as
// a date either fails or gives a valid date.
#include "base/dates.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)dates(value);
    const QString sort = dates2(value);
    if (const auto date = read_sort_date(sort); date && !date->isValid()) abort();
    return 0;
}

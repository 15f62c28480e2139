/*
 * Orders Russian text through one shared ICU collator, opened on first use. Direct comparison and
 * single keys use it as it stands, while a large batch also uses a clone, so keys and comparisons
 * follow the same rules.
 */
#include "base/russian_order.h"

#include "base/errors.h"

#include <thread>
#include <unicode/ucol.h>

namespace {

// The same collator QCollator builds for Russian with case ignored: ICU's
// "ru" rules at secondary strength.
UCollator* collator() {
    // Opened once, by the first call; if opening throws, the static stays uninitialized and the
    // next call tries again.
    static UCollator* instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("ru_RU", &status);
        if (U_FAILURE(status))
            throw TarvengaError(QStringLiteral("Не удалось загрузить русское упорядочение (ICU)."));
        ucol_setStrength(c, UCOL_SECONDARY);
        return c;
    }();
    return instance;
}

const UChar* chars(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

std::string sort_key(const UCollator* c, const QString& text) {
    std::string key(64, '\0');
    for (;;) {
        // ICU returns the full length needed, closing zero included, even when the buffer is too
        // small. A key of 90 bytes fails the first pass at 64, grows the buffer to 90 and fits on
        // the second.
        int32_t needed = ucol_getSortKey(c, chars(text), int32_t(text.size()),
                                         reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
        if (needed <= int32_t(key.size())) {
            key.resize(needed > 0 ? size_t(needed - 1) : 0);  // without the closing zero byte
            return key;
        }
        key.assign(size_t(needed), '\0');
    }
}

}  // namespace

std::string russian_sort_key(const QString& text) { return sort_key(collator(), text); }

std::vector<std::string> russian_sort_keys(const std::vector<QString>& texts) {
    std::vector<std::string> keys(texts.size());
    auto fill = [&](const UCollator* c, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) keys[i] = sort_key(c, texts[i]);
    };
    constexpr size_t kWorthAThread = 20000;
    UErrorCode status = U_ZERO_ERROR;
    UCollator* copy = texts.size() >= kWorthAThread ? ucol_clone(collator(), &status) : nullptr;
    // Without a clone, because the batch is small or cloning failed, this thread builds every key
    // itself.
    if (!copy || U_FAILURE(status)) {
        if (copy) ucol_close(copy);
        fill(collator(), 0, texts.size());
        return keys;
    }
    const size_t half = texts.size() / 2;
    // The threads write separate ranges of the presized `keys`, so no lock is needed; the join
    // must precede closing `copy`.
    std::thread helper([&] { fill(copy, half, texts.size()); });
    fill(collator(), 0, half);
    helper.join();
    ucol_close(copy);
    return keys;
}

int russian_compare(const QString& a, const QString& b) {
    return ucol_strcoll(collator(), chars(a), int32_t(a.size()), chars(b), int32_t(b.size()));
}

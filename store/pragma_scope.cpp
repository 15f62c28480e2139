#include "store/pragma_scope.h"

#include "store/database.h"

#include <algorithm>

namespace {

constexpr qint64 kUsualCacheKib = 65536;
constexpr qint64 kMaxCacheKib = 524288;

}  // namespace

PragmaScope::PragmaScope(Database& db, const char* name, qint64 during, qint64 after)
    : db_(db), name_(name), after_(after) {
    db_.set_pragma(name_, during);
}

PragmaScope::~PragmaScope() {
    try {
        if (db_.is_open()) db_.set_pragma(name_, after_);
    } catch (...) {
    }
}

PragmaScope memory_map_off(Database& db) { return PragmaScope(db, "mmap_size", 0, Database::kMemoryMapBytes); }

std::unique_ptr<PragmaScope> memory_map_released(Database& db) {
    return std::make_unique<PragmaScope>(db, "mmap_size", 0, Database::kMemoryMapBytes);
}

// A negative cache_size counts KiB rather than pages.
PragmaScope wide_cache(Database& db) {
    const qint64 file_kib = db.pragma("page_count") * db.pragma("page_size") / 1024;
    // The file size plus a quarter, within bounds: 102400 KiB gives 128000, while 40000 KiB gives
    // 50000 and is raised to 65536.
    const qint64 kib = std::clamp(file_kib + file_kib / 4, kUsualCacheKib, kMaxCacheKib);
    return PragmaScope(db, "cache_size", -kib, -kUsualCacheKib);
}

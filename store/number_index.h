#pragma once

#include <QtGlobal>
#include <algorithm>
#include <unordered_map>
#include <vector>

// The largest person number a pass over every row keeps in an array by
// number (a byte or a few a number); larger ones are looked up one by one.
constexpr qint64 kLargestNumberKeptByPass = qint64(1) << 24;

// A map from person or family numbers to values, built once from all its
// entries. Numbers given by an import run from 1 upwards with few gaps, so
// they index a plain array (a memory read instead of a hash lookup on a
// million keys); numbers far apart fall back to a hash.
template <class T>
class NumberIndex {
public:
    bool built() const { return built_; }
    void clear() {
        built_ = false;
        dense_ = {};
        present_ = {};
        sparse_ = {};
    }

    // `entries` may hold a number more than once: the first entry wins.
    void build(const std::vector<std::pair<qint64, T>>& entries) {
        clear();
        built_ = true;
        qint64 max_key = -1;
        bool dense = true;
        for (const auto& e : entries) {
            if (e.first < 0) dense = false;
            max_key = std::max(max_key, e.first);
        }
        // The keys may be a part of the numbers (husbands among all persons):
        // an array up to eight slots per entry still costs less than a hash.
        if (dense && max_key < 8 * qint64(entries.size()) + 65536) {
            dense_.resize(size_t(max_key + 1));
            present_.assign(size_t(max_key + 1), false);
            for (const auto& [key, value] : entries)
                if (!present_[size_t(key)]) {
                    present_[size_t(key)] = true;
                    dense_[size_t(key)] = value;
                }
            return;
        }
        sparse_.reserve(entries.size());
        for (const auto& [key, value] : entries) sparse_.emplace(key, value);
    }

    // The value of `key`, or null when there is none.
    const T* find(qint64 key) const {
        if (!present_.empty())
            return key >= 0 && key < qint64(present_.size()) && present_[size_t(key)] ? &dense_[size_t(key)]
                                                                                     : nullptr;
        const auto it = sparse_.find(key);
        return it == sparse_.end() ? nullptr : &it->second;
    }

private:
    bool built_ = false;
    std::vector<T> dense_;
    std::vector<bool> present_;
    std::unordered_map<qint64, T> sparse_;
};

/*
 * Keeps readings in a time-ordered deque and answers range, nearest-sample and drawing queries on
 * it. Add keeps the times from going backwards, which the binary searches in Range and Nearest
 * rely on. Nearest and Draw first narrow the samples through Range, and Draw then thins them per
 * column of time when there are too many.
 */
#include "TrendData.h"

#include <algorithm>
#include <array>

namespace tiltlink {

void TrendData::Add(TrendSample s) {
    // A sample at 900 after one at 1000 is stored at 1000; equal times are allowed.
    if (!samples_.empty() && s.atMs < samples_.back().atMs) s.atMs = samples_.back().atMs;
    samples_.push_back(s);
    ++added_;
    // Measured from the corrected time; a sample exactly KeepMs old stays, and the new one is
    // never dropped for its age.
    const std::int64_t oldest = s.atMs - KeepMs;
    while (!samples_.empty() && samples_.front().atMs < oldest) samples_.pop_front();
    while (samples_.size() > MaxSamples) samples_.pop_front();
}

std::pair<std::size_t, std::size_t> TrendData::Range(std::int64_t from, std::int64_t to) const {
    const auto first =
        std::lower_bound(samples_.begin(), samples_.end(), from,
                         [](const TrendSample& s, std::int64_t t) { return s.atMs < t; });
    // Searching from first makes a reversed range (to before from) come out empty instead of
    // negative.
    const auto last = std::upper_bound(
        first, samples_.end(), to, [](std::int64_t t, const TrendSample& s) { return t < s.atMs; });
    return {static_cast<std::size_t>(first - samples_.begin()),
            static_cast<std::size_t>(last - samples_.begin())};
}

std::optional<TrendSample> TrendData::Nearest(std::int64_t t, std::int64_t from,
                                              std::int64_t to) const {
    const auto [first, last] = Range(from, to);
    if (first == last) return std::nullopt;
    const auto begin = samples_.begin() + static_cast<long>(first);
    const auto end = samples_.begin() + static_cast<long>(last);
    auto it = std::lower_bound(begin, end, t,
                               [](const TrendSample& s, std::int64_t v) { return s.atMs < v; });
    if (it == end) return *(end - 1);
    // Here it is the first sample at or after t, and a tie goes to the earlier one: with samples
    // at 100 and 200, t = 150 gives 50 <= 50 and picks 100.
    if (it != begin && t - (it - 1)->atMs <= it->atMs - t) --it;
    return *it;
}

TrendData::Envelope TrendData::Draw(std::int64_t from, std::int64_t to, int buckets) const {
    Envelope out;
    // Named copies, not a structured binding: lambdas below capture them (clang refuses
    // capturing bindings before C++20's fix).
    const auto range = Range(from, to);
    const std::size_t first = range.first, last = range.second;
    const std::size_t n = last - first;
    buckets = std::max(1, buckets);
    auto all = [&](std::vector<std::pair<double, double>>& v, double TrendSample::*field) {
        v.reserve(n);
        for (std::size_t i = first; i < last; ++i)
            v.emplace_back(static_cast<double>(samples_[i].atMs), samples_[i].*field);
    };
    if (n <= 2 * static_cast<std::size_t>(buckets)) {
        all(out.x, &TrendSample::x);
        all(out.y, &TrendSample::y);
        all(out.temperature, &TrendSample::temperature);
        return out;
    }
    // At least 1, so a range of a single instant does not divide by zero.
    const double span = static_cast<double>(std::max<std::int64_t>(1, to - from));
    struct Column {
        std::size_t firstI, minI, maxI, lastI;
    };
    std::array<std::vector<std::pair<double, double>>*, 3> lists = {&out.x, &out.y,
                                                                    &out.temperature};
    const std::array<double TrendSample::*, 3> fields = {&TrendSample::x, &TrendSample::y,
                                                         &TrendSample::temperature};
    for (auto* l : lists) l->reserve(4 * static_cast<std::size_t>(buckets));
    std::size_t i = first;
    while (i < last) {
        // For from = 0, to = 1000 and 10 buckets, a sample at 250 falls in column 2; one at 1000
        // would give 10 and is held in the last column, 9.
        const int column =
            std::min(buckets - 1, static_cast<int>((samples_[i].atMs - from) / span * buckets));
        std::size_t end = i;
        while (end < last && std::min(buckets - 1, static_cast<int>((samples_[end].atMs - from) /
                                                                    span * buckets)) == column)
            ++end;
        for (std::size_t q = 0; q < 3; ++q) {
            const auto field = fields[q];
            Column c{i, i, i, end - 1};
            for (std::size_t k = i; k < end; ++k) {
                // Strict comparisons keep the earliest sample when values tie.
                if (samples_[k].*field < samples_[c.minI].*field) c.minI = k;
                if (samples_[k].*field > samples_[c.maxI].*field) c.maxI = k;
            }
            // Sorting the indexes restores time order and puts repeats side by side: picks 5, 7,
            // 5, 8 become 5, 5, 7, 8 and give three points.
            std::array<std::size_t, 4> picks = {c.firstI, c.minI, c.maxI, c.lastI};
            std::sort(picks.begin(), picks.end());
            std::size_t previous = last;  // none
            for (std::size_t p : picks) {
                if (p == previous) continue;
                lists[q]->emplace_back(static_cast<double>(samples_[p].atMs), samples_[p].*field);
                previous = p;
            }
        }
        i = end;
    }
    return out;
}

}  // namespace tiltlink

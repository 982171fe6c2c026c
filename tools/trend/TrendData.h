// The readings a trend chart draws: every HEX reading's time, X and Y angle and temperature,
// kept for the longest window the chart offers (an hour) and bounded in count whatever the
// rate. Pure: no window; the chart reads ranges of it, an envelope for drawing and the time
// frame of its axis.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace tiltlink {

struct TrendSample {
    std::int64_t atMs = 0;
    double x = 0, y = 0, temperature = 0;
};

// Points of one line, (time, value), in time order.
using TrendPoints = std::vector<std::pair<double, double>>;

// What a chart of `buckets` columns needs to look the same as every point of [first, last) (a
// range of a sequence in time order) on [from, to]: every point when there are at most
// 2 x buckets of them, else per column of time the smallest and the largest in time order; the
// first and the last point always. Of a run of equal values only its two ends are kept (a
// steady reading is a flat line of two points). `at` gives a point's time; `value(point, q)`
// its value of quantity q, whose line goes to *outs[q]. One pass for all the quantities.
template <std::size_t N, class It, class At, class Value>
void AppendEnvelopes(It first, It last, std::int64_t from, std::int64_t to, int buckets, At at,
                     Value value, const std::array<TrendPoints*, N>& outs);
// The same for one quantity.
template <class It, class At, class Value>
void AppendEnvelope(It first, It last, std::int64_t from, std::int64_t to, int buckets, At at,
                    Value value, TrendPoints& out) {
    AppendEnvelopes<1>(
        first, last, from, to, buckets, at, [&](const auto& p, std::size_t) { return value(p); },
        std::array<TrendPoints*, 1>{&out});
}

// Of a run of equal values among points[begin...], only its first and last point stay.
void DropInnerEqualPoints(TrendPoints& points, std::size_t begin = 0);

// The time axis of a chart: [from, to] with a tick every tickMs from `from`. The frame moves
// in whole ticks, so its labels are round times and change only when it moves.
struct TrendFrame {
    std::int64_t from = 0, to = 0, tickMs = 1000;
    int Ticks() const { return static_cast<int>((to - from) / tickMs) + 1; }
    bool operator==(const TrendFrame&) const = default;
};
// The tick interval of a rolling window: a round interval giving three to six ticks.
std::int64_t WindowTickMs(int seconds);
// The ticks fall on round times of the local clock, `localOffsetMs` ahead of the epoch's (UTC).
// A rolling window of `seconds` whose right end is the first tick after `now`: the newest
// reading is in its last tick interval, and the frame moves on by one tick when now reaches its
// end.
TrendFrame LiveFrame(std::int64_t now, int seconds, std::int64_t localOffsetMs = 0);
// A whole run from `start` to `now`: from the tick at or before the start, four to eight ticks of
// the smallest round interval (a minute to a day) that holds it, so the run fills most of the
// plot and its labels change only when the frame grows by a tick.
TrendFrame RunFrame(std::int64_t start, std::int64_t now, std::int64_t localOffsetMs = 0);
// A zoomed look at [from, to]: the smallest round tick (100 ms to a day) that gives at most eight
// ticks, the frame widened to whole ticks around the range.
TrendFrame ZoomFrame(std::int64_t from, std::int64_t to, std::int64_t localOffsetMs = 0);

class TrendData {
  public:
    // The longest window plus a minute, so a window of an hour is always full.
    static constexpr std::int64_t KeepMs = 61LL * 60 * 1000;
    // 50 readings a second for KeepMs is 183 000; far more means a faulty source.
    static constexpr std::size_t MaxSamples = 400'000;

    // Appends a reading. A time before the last one (which a steady clock never gives) is
    // taken as the last time, so the samples stay in time order.
    void Add(TrendSample s);
    void Clear() { samples_.clear(); }
    const std::deque<TrendSample>& Samples() const { return samples_; }
    long long Added() const { return added_; }

    // Indexes [first, last) of the samples with from <= atMs <= to.
    std::pair<std::size_t, std::size_t> Range(std::int64_t from, std::int64_t to) const;
    // The sample nearest in time to t among those with from <= atMs <= to.
    std::optional<TrendSample> Nearest(std::int64_t t, std::int64_t from, std::int64_t to) const;

    // The envelope (AppendEnvelopes) of each quantity, x, y and temperature, of the samples in
    // [from, min(to, until)] on `buckets` columns of [from, to].
    struct Envelope {
        TrendPoints x, y, temperature;
    };
    Envelope Draw(std::int64_t from, std::int64_t to, int buckets,
                  std::int64_t until = std::numeric_limits<std::int64_t>::max()) const;

  private:
    std::deque<TrendSample> samples_;
    long long added_ = 0;
};

template <std::size_t N, class It, class At, class Value>
void AppendEnvelopes(It first, It last, std::int64_t from, std::int64_t to, int buckets, At at,
                     Value value, const std::array<TrendPoints*, N>& outs) {
    const auto n = static_cast<std::size_t>(last - first);
    if (n == 0) return;
    buckets = std::max(1, buckets);
    std::array<std::size_t, N> starts{};
    for (std::size_t q = 0; q < N; ++q) starts[q] = outs[q]->size();
    auto put = [&](It i, std::size_t q) {
        outs[q]->emplace_back(static_cast<double>(at(*i)), value(*i, q));
    };
    if (n <= 2 * static_cast<std::size_t>(buckets)) {
        for (std::size_t q = 0; q < N; ++q) outs[q]->reserve(starts[q] + n);
        for (It i = first; i != last; ++i)
            for (std::size_t q = 0; q < N; ++q) put(i, q);
    } else {
        for (std::size_t q = 0; q < N; ++q)
            outs[q]->reserve(starts[q] + 2 * static_cast<std::size_t>(buckets) + 2);
        const double width = static_cast<double>(std::max<std::int64_t>(1, to - from)) / buckets;
        auto column = [&](It i) {
            return std::clamp(static_cast<int>(static_cast<double>(at(*i) - from) / width), 0,
                              buckets - 1);
        };
        for (std::size_t q = 0; q < N; ++q) put(first, q);
        It i = first;
        int c = column(i);
        while (i != last) {
            // A column's points are the run up to its end time: a comparison a point, and at
            // least one point a column, whatever the rounding at its edge.
            const double end =
                c == buckets - 1 ? INFINITY : static_cast<double>(from) + (c + 1) * width;
            std::array<It, N> lo, hi;
            lo.fill(i);
            hi.fill(i);
            It e = i;
            for (++e; e != last && static_cast<double>(at(*e)) < end; ++e)
                for (std::size_t q = 0; q < N; ++q) {
                    const double v = value(*e, q);
                    if (v < value(*lo[q], q)) lo[q] = e;
                    if (v > value(*hi[q], q)) hi[q] = e;
                }
            for (std::size_t q = 0; q < N; ++q) {
                const It a = lo[q] < hi[q] ? lo[q] : hi[q], b = lo[q] < hi[q] ? hi[q] : lo[q];
                if (a != first) put(a, q);
                if (b != a && b != first) put(b, q);
            }
            i = e;
            if (i != last) c = std::max(column(i), c + 1);
        }
        for (std::size_t q = 0; q < N; ++q) {
            const auto& back = outs[q]->back();
            if (back.first != static_cast<double>(at(*(last - 1))) ||
                back.second != value(*(last - 1), q))
                put(last - 1, q);
        }
    }
    for (std::size_t q = 0; q < N; ++q) DropInnerEqualPoints(*outs[q], starts[q]);
}

}  // namespace tiltlink

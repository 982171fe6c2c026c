/*
 * Keeps the live readings in time order within a time span and a count, finds ranges and nearest
 * readings in them by binary search, and thins them for drawing. The free functions below work out
 * the chart's time axis. The frame functions shift a time to the local clock, round it to whole
 * ticks and shift it back, so ticks fall on round local times while frames stay in epoch time.
 */
#include "TrendData.h"

#include <algorithm>
#include <cmath>

namespace tiltlink {

void TrendData::Add(TrendSample s) {
    if (!samples_.empty() && s.atMs < samples_.back().atMs) s.atMs = samples_.back().atMs;
    samples_.push_back(s);
    ++added_;
    // Age is measured from the newest reading, not from a clock: while none arrives, nothing is
    // dropped.
    const std::int64_t oldest = s.atMs - KeepMs;
    while (!samples_.empty() && samples_.front().atMs < oldest) samples_.pop_front();
    while (samples_.size() > MaxSamples) samples_.pop_front();
}

std::pair<std::size_t, std::size_t> TrendData::Range(std::int64_t from, std::int64_t to) const {
    const auto first =
        std::lower_bound(samples_.begin(), samples_.end(), from,
                         [](const TrendSample& s, std::int64_t t) { return s.atMs < t; });
    const auto last = std::upper_bound(
        first, samples_.end(), to, [](std::int64_t t, const TrendSample& s) { return t < s.atMs; });
    // The indexes hold only until the next Add, which may drop samples from the front and shift
    // them.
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
    if (it != begin && t - (it - 1)->atMs <= it->atMs - t) --it;
    return *it;
}

TrendData::Envelope TrendData::Draw(std::int64_t from, std::int64_t to, int buckets,
                                    std::int64_t until) const {
    Envelope out;
    const auto [first, last] = Range(from, std::min(to, until));
    const auto begin = samples_.begin() + static_cast<long>(first);
    const auto end = samples_.begin() + static_cast<long>(last);
    AppendEnvelopes<3>(
        begin, end, from, to, buckets, [](const TrendSample& s) { return s.atMs; },
        [](const TrendSample& s, std::size_t q) {
            // The order of q must match the order of the output lists passed below.
            return q == 0 ? s.x : q == 1 ? s.y : s.temperature;
        },
        std::array<TrendPoints*, 3>{&out.x, &out.y, &out.temperature});
    return out;
}

// Compacts in place: values 5, 5, 5, 7 become 5, 5, 7, the second 5 being the later end of the
// run. Points before begin belong to earlier calls and are left alone.
void DropInnerEqualPoints(TrendPoints& points, std::size_t begin) {
    if (points.size() < begin + 3) return;
    std::size_t kept = begin + 1;
    for (std::size_t i = begin + 1; i + 1 < points.size(); ++i) {
        const double v = points[i].second;
        // Dropped points equal the last kept one, so comparing with that is the same as comparing
        // with the neighbour.
        if (v == points[kept - 1].second && v == points[i + 1].second) continue;
        points[kept++] = points[i];
    }
    points[kept++] = points.back();
    points.resize(kept);
}

namespace {

std::int64_t FloorTo(std::int64_t t, std::int64_t step) {
    const std::int64_t q = t / step;
    // Division rounds towards zero, so a negative t needs one step more: -1500 by 1000 gives q =
    // -1, then -2, and the result -2000.
    return (q * step > t ? q - 1 : q) * step;
}

}  // namespace

std::int64_t WindowTickMs(int seconds) {
    seconds = std::max(1, seconds);
    static constexpr int round[] = {1,   2,   5,   10,  15,   20,   30,  60,
                                    120, 300, 600, 900, 1200, 1800, 3600};
    // The first divisor with at most six intervals wins: 60 s passes over 1, 2 and 5 and takes 10,
    // since 60 / 10 = 6.
    for (int d : round)
        if (seconds % d == 0 && seconds / d <= 6) return d * 1000LL;
    // Not a round length: the smallest whole divisor that gives at most six ticks.
    for (int d = (seconds + 5) / 6; d < seconds; ++d)
        if (seconds % d == 0) return d * 1000LL;
    // A length such as 7 s has no fitting divisor; the whole window is then one interval.
    return seconds * 1000LL;
}

TrendFrame LiveFrame(std::int64_t now, int seconds, std::int64_t localOffsetMs) {
    TrendFrame f;
    f.tickMs = WindowTickMs(seconds);
    // With now = 61'500, a 60 s window and no offset the tick is 10'000, so the frame is 10'000 to
    // 70'000. A now exactly on a tick still gets the following one as its end.
    f.to = FloorTo(now + localOffsetMs, f.tickMs) + f.tickMs - localOffsetMs;
    f.from = f.to - std::max(1, seconds) * 1000LL;
    return f;
}

TrendFrame RunFrame(std::int64_t start, std::int64_t now, std::int64_t localOffsetMs) {
    now = std::max(now, start);
    static constexpr std::int64_t minutes[] = {1, 2, 5, 10, 15, 30, 60, 120, 180, 360, 720, 1440};
    constexpr std::int64_t fewest = 4, most = 8;
    TrendFrame f;
    for (std::int64_t m : minutes) {
        f.tickMs = m * 60'000;
        f.from = FloorTo(start + localOffsetMs, f.tickMs) - localOffsetMs;
        // For start 90'000 and now 400'000 the frame begins at 60'000, and 340'000 / 60'000 + 1
        // gives 6 one-minute ticks, ending at 420'000.
        const std::int64_t ticks = (now - f.from) / f.tickMs + 1;  // so that now < to
        if (ticks > most) continue;
        f.to = f.from + std::max(ticks, fewest) * f.tickMs;
        return f;
    }
    // Longer than eight days: whole days.
    const std::int64_t day = 1440LL * 60'000;
    f.from = FloorTo(start + localOffsetMs, day) - localOffsetMs;
    // Whole-day ticks, enough of them to stay within eight: 20 days after from gives 20 / 8 + 1 =
    // 3 days a tick, and seven ticks.
    f.tickMs = ((now - f.from) / most / day + 1) * day;
    f.to = f.from + ((now - f.from) / f.tickMs + 1) * f.tickMs;
    return f;
}

TrendFrame ZoomFrame(std::int64_t from, std::int64_t to, std::int64_t localOffsetMs) {
    to = std::max(to, from + 1);
    static constexpr std::int64_t steps[] = {
        100,       200,       500,       1'000,      2'000,      5'000,      10'000,
        15'000,    30'000,    60'000,    120'000,    300'000,    600'000,    900'000,
        1'800'000, 3'600'000, 7'200'000, 10'800'000, 21'600'000, 43'200'000, 86'400'000};
    TrendFrame f;
    for (std::int64_t step : steps) {
        f.tickMs = step;
        f.from = FloorTo(from + localOffsetMs, step) - localOffsetMs;
        // Adding step - 1 before rounding down rounds up, and leaves an end already on a tick
        // where it is. For 1'234 to 2'900 the 200 ms step needs nine ticks, so 500 ms is taken,
        // from 1'000 to 3'000.
        f.to = FloorTo(to + localOffsetMs + step - 1, step) - localOffsetMs;
        if (f.to <= f.from) f.to = f.from + step;
        if ((f.to - f.from) / step <= 8) return f;
    }
    // A range too long for eight day ticks keeps the day tick and gets more of them.
    return f;
}

}  // namespace tiltlink

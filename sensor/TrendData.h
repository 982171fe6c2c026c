// The readings a trend chart draws: every HEX reading's time, X and Y angle and temperature,
// kept for the longest window the chart offers (an hour) and bounded in count whatever the
// rate. Pure: no window; the chart reads ranges of it and an envelope for drawing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace tiltlink {

struct TrendSample {
    std::int64_t atMs = 0;
    double x = 0, y = 0, temperature = 0;
};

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

    // What a chart of `buckets` columns needs to look the same as all the samples in
    // [from, to]: every sample when there are at most 2 x buckets of them, else per column of
    // time the first, smallest, largest and last sample of each quantity, in time order.
    // Each point is (time, value); one list per quantity: x, y, temperature.
    struct Envelope {
        std::vector<std::pair<double, double>> x, y, temperature;
    };
    Envelope Draw(std::int64_t from, std::int64_t to, int buckets) const;

  private:
    std::deque<TrendSample> samples_;
    long long added_ = 0;
};

}  // namespace tiltlink

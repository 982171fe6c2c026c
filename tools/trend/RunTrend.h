// The readings of a temperature calibration run for the trend chart: the chamber's temperature
// from every poll, and each address's readings from every sampling pass (the pass number, X and
// Y angle and temperature from the HEX reply, the chamber value read beside them). Pure data,
// bounded in count: the chart draws from it, the CSV export lists its rows.
#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "TrendData.h"

namespace tiltlink {

struct ChamberReading {
    std::int64_t atMs = 0;
    double celsius = 0;
};

// One address in one sampling pass. A reply that did not come is missing.
struct RunSample {
    std::int64_t atMs = 0;
    int pass = 0;
    std::optional<double> x, y, temperature;  // the HEX reply: degrees, degrees, ℃
    std::optional<double> chamber;            // the chamber value read for the record, ℃
};

class RunTrend {
  public:
    // A run of 50 hours polled twice a second; beyond that the oldest go.
    static constexpr std::size_t MaxChamberReadings = 360'000;
    // Twenty passes a soak for a programme of a hundred segments, several times over.
    static constexpr std::size_t MaxSamplesPerAddress = 20'000;

    // A new run: what an earlier one left is cleared.
    void Start(std::int64_t atMs);
    bool Started() const { return started_; }
    std::int64_t StartMs() const { return startMs_; }

    // A time before the last of its kind is taken as that last time, so each list stays in
    // time order.
    void AddChamber(std::int64_t atMs, double celsius);
    void AddSample(int address, RunSample s);

    // The addresses sampled so far, in increasing order.
    std::vector<int> Addresses() const;
    const std::deque<ChamberReading>& Chamber() const { return chamber_; }
    // The samples of an address (empty when it has none).
    const std::deque<RunSample>& Samples(int address) const;
    // Every reading added since the start; a chart redraws when it changes.
    long long Added() const { return added_; }
    // The time of the last reading of any kind; the start when there is none.
    std::int64_t LastMs() const { return lastMs_; }

    // The chamber temperature and one quantity of an address (0 X, 1 Y, 2 temperature) as
    // drawn on `buckets` columns of [from, to] (AppendEnvelope), up to `until`.
    static constexpr std::int64_t Always = std::numeric_limits<std::int64_t>::max();
    TrendPoints DrawChamber(std::int64_t from, std::int64_t to, int buckets,
                            std::int64_t until = Always) const;
    TrendPoints DrawSamples(int address, int quantity, std::int64_t from, std::int64_t to,
                            int buckets, std::int64_t until = Always) const;
    // The nearest chamber reading and the nearest sample of an address to t, within [from, to].
    std::optional<ChamberReading> NearestChamber(std::int64_t t, std::int64_t from,
                                                 std::int64_t to) const;
    std::optional<RunSample> NearestSample(int address, std::int64_t t, std::int64_t from,
                                           std::int64_t to) const;

    // The rows of [from, to] for an export, in time order (a poll before the samples at the
    // same time, the samples of one time by address): a chamber poll has no address.
    struct Row {
        std::int64_t atMs = 0;
        std::optional<int> address;
        RunSample sample;  // of an address; for a poll only `chamber` is set, to its value
    };
    std::vector<Row> Rows(std::int64_t from, std::int64_t to) const;

  private:
    void Stamp(std::int64_t atMs);
    bool started_ = false;
    std::int64_t startMs_ = 0, lastMs_ = 0;
    long long added_ = 0;
    std::deque<ChamberReading> chamber_;
    std::map<int, std::deque<RunSample>> samples_;
};

}  // namespace tiltlink

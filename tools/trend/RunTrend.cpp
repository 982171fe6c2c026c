/*
 * Stores a run's chamber readings and per-address samples as lists in time order, and answers
 * range, nearest, drawing and export queries from them. Both adding methods raise a time that lies
 * before the end of its own list, report it to one shared stamp (start, last time, count), then
 * append and drop the oldest beyond the limit. The queries find their range by binary search, so
 * they rely on that order. Starting a run empties the lists and resets the shared values.
 */
#include "RunTrend.h"

#include <algorithm>

namespace tiltlink {

namespace {

// Samples returns a reference, so an address without samples needs an object that outlives the
// call.
const std::deque<RunSample> NoSamples;

// [first, last) of a list in time order with from <= atMs <= to.
template <class List>
std::pair<typename List::const_iterator, typename List::const_iterator> Between(const List& list,
                                                                                std::int64_t from,
                                                                                std::int64_t to) {
    using T = typename List::value_type;
    // The lower bound here and the upper bound below take in both ends: of the times 10, 20, 20,
    // 30 the range [20, 20] gives both 20s.
    const auto first = std::lower_bound(list.begin(), list.end(), from,
                                        [](const T& s, std::int64_t t) { return s.atMs < t; });
    // Searching on from first keeps last from falling before it, so a range whose from is after
    // its to comes out empty.
    const auto last = std::upper_bound(first, list.end(), to,
                                       [](std::int64_t t, const T& s) { return t < s.atMs; });
    return {first, last};
}

template <class It>
std::optional<It> NearestIn(It first, It last, std::int64_t t) {
    if (first == last) return std::nullopt;
    auto it =
        std::lower_bound(first, last, t, [](const auto& s, std::int64_t v) { return s.atMs < v; });
    if (it == last) return last - 1;
    // Here it is the first entry at or after t. A tie goes to the earlier one: with times 100 and
    // 200 and t = 150 both are 50 away, and 100 is taken.
    if (it != first && t - (it - 1)->atMs <= it->atMs - t) --it;
    return it;
}

}  // namespace

void RunTrend::Start(std::int64_t atMs) {
    started_ = true;
    startMs_ = lastMs_ = atMs;
    added_ = 0;
    chamber_.clear();
    samples_.clear();
}

void RunTrend::Stamp(std::int64_t atMs) {
    if (!started_) {
        // Readings before any start (a run taken up by hand) start the run at the first one.
        started_ = true;
        startMs_ = atMs;
    }
    // The lists are in order only each for itself: a sample at 900 after a poll at 1000 leaves the
    // last time at 1000.
    lastMs_ = std::max(lastMs_, atMs);
    // Counts readings that are dropped later too, so it goes on changing when a full list keeps
    // its size.
    ++added_;
}

void RunTrend::AddChamber(std::int64_t atMs, double celsius) {
    if (!chamber_.empty()) atMs = std::max(atMs, chamber_.back().atMs);
    Stamp(atMs);
    chamber_.push_back({atMs, celsius});
    if (chamber_.size() > MaxChamberReadings) chamber_.pop_front();
}

void RunTrend::AddSample(int address, RunSample s) {
    auto& list = samples_[address];
    if (!list.empty()) s.atMs = std::max(s.atMs, list.back().atMs);
    Stamp(s.atMs);
    list.push_back(s);
    if (list.size() > MaxSamplesPerAddress) list.pop_front();
}

std::vector<int> RunTrend::Addresses() const {
    std::vector<int> out;
    out.reserve(samples_.size());
    for (const auto& [address, list] : samples_) out.push_back(address);
    return out;
}

const std::deque<RunSample>& RunTrend::Samples(int address) const {
    const auto it = samples_.find(address);
    // The reference to an address's list holds until Start clears the map; samples added for other
    // addresses do not move it.
    return it == samples_.end() ? NoSamples : it->second;
}

TrendPoints RunTrend::DrawChamber(std::int64_t from, std::int64_t to, int buckets,
                                  std::int64_t until) const {
    TrendPoints out;
    // Only the readings are cut at until; the columns below still divide the whole of [from, to],
    // so their width does not depend on it.
    const auto [first, last] = Between(chamber_, from, std::min(to, until));
    AppendEnvelope(
        first, last, from, to, buckets, [](const ChamberReading& r) { return r.atMs; },
        [](const ChamberReading& r) { return r.celsius; }, out);
    return out;
}

TrendPoints RunTrend::DrawSamples(int address, int quantity, std::int64_t from, std::int64_t to,
                                  int buckets, std::int64_t until) const {
    // Any quantity other than 0 and 1 reads the temperature.
    const auto member = quantity == 0   ? &RunSample::x
                        : quantity == 1 ? &RunSample::y
                                        : &RunSample::temperature;
    // Only the samples that have the quantity: a missing reply is a gap, not a zero.
    std::vector<std::pair<std::int64_t, double>> present;
    const auto& list = Samples(address);
    const auto [first, last] = Between(list, from, std::min(to, until));
    for (auto it = first; it != last; ++it)
        if (const auto& v = (*it).*member) present.emplace_back(it->atMs, *v);
    TrendPoints out;
    AppendEnvelope(
        present.begin(), present.end(), from, to, buckets, [](const auto& p) { return p.first; },
        [](const auto& p) { return p.second; }, out);
    return out;
}

std::optional<ChamberReading> RunTrend::NearestChamber(std::int64_t t, std::int64_t from,
                                                       std::int64_t to) const {
    const auto [first, last] = Between(chamber_, from, to);
    const auto it = NearestIn(first, last, t);
    return it ? std::optional<ChamberReading>(**it) : std::nullopt;
}

std::optional<RunSample> RunTrend::NearestSample(int address, std::int64_t t, std::int64_t from,
                                                 std::int64_t to) const {
    const auto& list = Samples(address);
    const auto [first, last] = Between(list, from, to);
    const auto it = NearestIn(first, last, t);
    return it ? std::optional<RunSample>(**it) : std::nullopt;
}

std::vector<RunTrend::Row> RunTrend::Rows(std::int64_t from, std::int64_t to) const {
    std::vector<Row> out;
    const auto [cFirst, cLast] = Between(chamber_, from, to);
    for (auto it = cFirst; it != cLast; ++it) {
        Row r;
        r.atMs = it->atMs;
        r.sample.atMs = it->atMs;
        r.sample.chamber = it->celsius;
        out.push_back(r);
    }
    for (const auto& [address, list] : samples_) {
        const auto [first, last] = Between(list, from, to);
        for (auto it = first; it != last; ++it) out.push_back({it->atMs, address, *it});
    }
    // Polls first at a time, then the addresses in order; stable keeps each list's order.
    std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) {
        if (a.atMs != b.atMs) return a.atMs < b.atMs;
        // A poll has no address and counts as -1, so at equal times it comes before address 0 and
        // up.
        return a.address.value_or(-1) < b.address.value_or(-1);
    });
    return out;
}

}  // namespace tiltlink

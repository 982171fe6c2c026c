// The trend chart's data: what it keeps, the ranges and nearest readings it finds, the envelope
// it draws from (which must look like all the readings at the plot's width), the time frames of
// its axis, the pace of its pictures, and the store of a chamber run.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>

#include "PicturePace.h"
#include "RunTrend.h"
#include "TrendData.h"

using namespace tiltlink;

TEST(TrendData, KeepsAnHourAndABoundedCountInTimeOrder) {
    TrendData d;
    for (int i = 0; i < 100; ++i) d.Add({i * 1000LL, double(i), 0, 20});
    d.Add({50'000, 1, 2, 3});  // earlier than the last: taken at the last time
    EXPECT_EQ(d.Samples().back().atMs, 99'000);
    EXPECT_EQ(d.Added(), 101);
    // A reading an hour and a minute later lets the oldest go.
    d.Add({TrendData::KeepMs + 10'500, 0, 0, 0});
    EXPECT_EQ(d.Samples().front().atMs, 11'000);
    EXPECT_EQ(d.Added(), 102);

    TrendData flood;  // far more readings than any sensor gives in the time kept
    for (std::size_t i = 0; i < TrendData::MaxSamples + 10; ++i)
        flood.Add({static_cast<std::int64_t>(i / 1000), double(i), 0, 0});
    EXPECT_EQ(flood.Samples().size(), TrendData::MaxSamples);
    EXPECT_EQ(flood.Samples().front().x, 10.0);
}

TEST(TrendData, RangesAndNearest) {
    TrendData d;
    for (int i = 0; i < 10; ++i) d.Add({i * 100LL, double(i), 0, 0});
    struct Case {
        std::int64_t from, to;
        std::size_t first, last;
    } cases[] = {
        {0, 900, 0, 10}, {150, 450, 2, 5}, {200, 200, 2, 3}, {950, 2000, 10, 10}, {-500, -1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(d.Range(c.from, c.to), std::make_pair(c.first, c.last));
    }
    struct Near {
        std::int64_t t, from, to;
        double x;
    } near[] = {{149, 0, 900, 1},  {150, 0, 900, 1},  {151, 0, 900, 2},   {-50, 0, 900, 0},
                {5000, 0, 900, 9}, {50, 300, 600, 3}, {5000, 300, 600, 6}};
    for (const auto& n : near) {
        SCOPED_TRACE(n.t);
        ASSERT_TRUE(d.Nearest(n.t, n.from, n.to));
        EXPECT_EQ(d.Nearest(n.t, n.from, n.to)->x, n.x);
    }
    EXPECT_FALSE(d.Nearest(100, 950, 2000));
}

TEST(TrendData, EnvelopeIsEverySampleWhenFewAndKeepsTheExtremesWhenMany) {
    TrendData few;
    for (int i = 0; i < 50; ++i) few.Add({i * 10LL, double(i), -double(i), 20});
    const auto all = few.Draw(0, 490, 100);
    ASSERT_EQ(all.x.size(), 50u);
    EXPECT_EQ(all.y[49], std::make_pair(490.0, -49.0));

    // An hour at 50 readings a second with one spike up and one down: 180 000 readings
    // drawn on 1000 columns.
    TrendData many;
    const std::int64_t n = 180'000;
    for (std::int64_t i = 0; i < n; ++i) {
        double x = (i % 100) / 100.0;
        if (i == 77'777) x = 9;
        if (i == 123'456) x = -9;
        many.Add({i * 20, x, 0.5, 25});
    }
    const auto e = many.Draw(0, (n - 1) * 20, 1000);
    // A smallest and a largest a column, and the first and last reading.
    EXPECT_LE(e.x.size(), 2002u);
    EXPECT_GE(e.x.size(), 1000u);
    EXPECT_TRUE(std::is_sorted(e.x.begin(), e.x.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    const auto [lo, hi] = std::minmax_element(
        e.x.begin(), e.x.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(*hi, std::make_pair(77'777.0 * 20, 9.0));
    EXPECT_EQ(*lo, std::make_pair(123'456.0 * 20, -9.0));
    EXPECT_EQ(e.x.front(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(e.x.back(), std::make_pair(double((n - 1) * 20), 0.99));
    // A steady quantity is a flat line of two points, whatever the count.
    EXPECT_EQ(e.temperature, (TrendPoints{{0.0, 25.0}, {double((n - 1) * 20), 25.0}}));
}

TEST(TrendData, EnvelopeKeepsTheEndsOfEqualRuns) {
    using P = TrendPoints;
    struct Case {
        const char* name;
        std::vector<double> values;  // one a second
        int buckets;
        P drawn;
    } cases[] = {
        {"few: every reading, a plateau by its ends",
         {1, 2, 2, 2, 2, 3},
         10,
         {{0, 1}, {1000, 2}, {4000, 2}, {5000, 3}}},
        {"few: steady", {5, 5, 5, 5}, 10, {{0, 5}, {3000, 5}}},
        {"two points stay two", {5, 5}, 10, {{0, 5}, {1000, 5}}},
        // Eight readings on two columns of four: each column's extremes in time order.
        {"many: extremes of each column",
         {0, 3, -1, 1, 2, 2, 7, 2},
         2,
         {{0, 0}, {1000, 3}, {2000, -1}, {4000, 2}, {6000, 7}, {7000, 2}}},
        {"many: steady columns are one flat line",
         {4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
         2,
         {{0, 4}, {9000, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrendData d;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            d.Add({static_cast<std::int64_t>(i) * 1000, c.values[i], 0, 0});
        const auto to = static_cast<std::int64_t>(c.values.size() - 1) * 1000;
        EXPECT_EQ(d.Draw(0, to, c.buckets).x, c.drawn);
    }
    TrendData none;
    EXPECT_TRUE(none.Draw(0, 1000, 10).x.empty());
}

TEST(TrendFrame, LiveWindowsMoveInWholeTicks) {
    const std::int64_t t0 = 1'772'359'200'000;  // a whole hour, 2026-03-01 10:00 UTC
    struct Case {
        int seconds;
        std::int64_t now, tick, from, to;
    } cases[] = {
        {10, t0 + 500, 2'000, t0 - 8'000, t0 + 2'000},
        {10, t0 + 1'999, 2'000, t0 - 8'000, t0 + 2'000},
        {10, t0 + 2'000, 2'000, t0 - 6'000, t0 + 4'000},  // on a tick: it is the frame's start
        {30, t0 + 12'345, 5'000, t0 - 15'000, t0 + 15'000},
        {60, t0 + 59'999, 10'000, t0, t0 + 60'000},
        {120, t0 + 1, 20'000, t0 - 100'000, t0 + 20'000},
        {300, t0 + 61'000, 60'000, t0 - 180'000, t0 + 120'000},
        {600, t0, 120'000, t0 - 480'000, t0 + 120'000},
        {1800, t0 + 1, 300'000, t0 - 1'500'000, t0 + 300'000},
        {3600, t0 + 1, 600'000, t0 - 3'000'000, t0 + 600'000},
        {45, t0 + 1, 15'000, t0 - 30'000, t0 + 15'000},  // not offered, still round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.now - t0);
        const TrendFrame f = LiveFrame(c.now, c.seconds);
        EXPECT_EQ(f.tickMs, c.tick);
        EXPECT_EQ(f.from, c.from);
        EXPECT_EQ(f.to, c.to);
        EXPECT_EQ(f.to - f.from, c.seconds * 1000LL);
        EXPECT_EQ(f.from % f.tickMs, 0);
        EXPECT_LT(c.now, f.to);
        EXPECT_GE(f.Ticks(), 2);
        EXPECT_LE(f.Ticks(), 8);
    }
    // On a clock 5 h 45 min ahead of UTC the ticks fall on its round times.
    const std::int64_t nepal = (5 * 60 + 45) * 60'000LL;
    const TrendFrame local = LiveFrame(t0 + 1, 3600, nepal);
    EXPECT_EQ((local.to + nepal) % 600'000, 0);
    EXPECT_EQ(local.to - local.from, 3'600'000);
    EXPECT_GT(local.to, t0 + 1);
    EXPECT_LE(local.to, t0 + 1 + 600'000);
    // A length without a round divisor: ticks of its whole length, still on multiples of it.
    const TrendFrame odd = LiveFrame(t0 + 1, 7);
    EXPECT_EQ(odd.tickMs, 7'000);
    EXPECT_EQ(odd.to % 7'000, 0);
    EXPECT_GT(odd.to, t0 + 1);
    EXPECT_LE(odd.to, t0 + 1 + 7'000);
}

TEST(TrendFrame, RunFrameHoldsTheWholeRunInFourToEightRoundTicks) {
    const std::int64_t t0 = 1'772'359'200'000;  // 2026-03-01 10:00 UTC
    const std::int64_t min = 60'000, hour = 60 * min, day = 24 * hour;
    struct Case {
        std::int64_t start, now, tick, from, to;
    } cases[] = {
        {t0 + 10'000, t0 + 20'000, min, t0, t0 + 4 * min},  // a run just begun: four ticks
        {t0 + 10'000, t0 + 8 * min - 1, min, t0, t0 + 8 * min},
        {t0 + 10'000, t0 + 8 * min, 2 * min, t0, t0 + 10 * min},  // now on the end: next size
        {t0 + 7 * min, t0 + 30 * min, 5 * min, t0 + 5 * min, t0 + 35 * min},
        {t0 + 3 * hour + 20 * min, t0 + 9 * hour, hour, t0 + 3 * hour, t0 + 10 * hour},
        {t0, t0 + 30 * hour, 6 * hour, t0 - 4 * hour, t0 + 32 * hour},  // from 06:00
        {t0, t0 + 10 * day, 2 * day, t0 - 10 * hour, t0 - 10 * hour + 12 * day},
        {t0 + 5'000, t0, min, t0, t0 + 4 * min},  // a clock behind the start: the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.now - c.start) / 1000 << " s");
        const TrendFrame f = RunFrame(c.start, c.now);
        // The same run on a clock 5 h 45 min ahead: its ticks on that clock's round times.
        const std::int64_t nepal = (5 * 60 + 45) * 60'000LL;
        const TrendFrame local = RunFrame(c.start, c.now, nepal);
        EXPECT_EQ(local.tickMs, c.tick);
        EXPECT_EQ((local.from + nepal) % std::min(c.tick, day), 0);  // long ticks start on a day
        EXPECT_LE(local.from, c.start);
        EXPECT_GT(local.to, std::max(c.now, c.start));
        EXPECT_EQ(f.tickMs, c.tick);
        EXPECT_EQ(f.from, c.from);
        EXPECT_EQ(f.to, c.to);
        EXPECT_GE(f.Ticks(), 5);
        EXPECT_LE(f.Ticks(), 9);
        EXPECT_LE(f.from, c.start);
        EXPECT_GT(f.to, std::max(c.now, c.start));
    }
}

TEST(PicturePace, UsefulPaceBudgetAndBounds) {
    const PicturePace pace{33, 333, 1000, 0.002};
    struct Case {
        double usefulMs, costMs;
        int interval;
    } cases[] = {
        {69, 0, 69},        // not measured yet: a picture per pixel
        {10, 0, 33},        // never faster than 30 a second
        {69, 0.1, 69},      // cheap: the pixel pace
        {69, 0.4, 200},     // 0.4 ms in 200 ms is the share
        {69, 5, 333},       // dear: still three a second
        {4137, 5, 1000},    // an hour's window: a second at the slowest
        {4137, 0.1, 1000},  // however cheap
        {500, 0.2, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usefulMs << " ms, cost " << c.costMs);
        EXPECT_EQ(pace.IntervalMs(c.usefulMs, c.costMs), c.interval);
    }
}

// The cost the pacer counts is a picture's making plus the paint that shows it: paints with no
// picture made since (an expose, a cursor move) are not counted, and the making is counted once.
// The timer is set only when the pace moves by more than a tenth, since setting it restarts it.
TEST(PicturePacer, CountsPicturesNotExposesAndSetsTheTimerOnRealChanges) {
    ui::PicturePacer pacer({33, 333, 1000, 0.002});
    QTimer timer;
    timer.setInterval(69);
    EXPECT_FALSE(pacer.Painted(50));  // an expose before any picture
    EXPECT_EQ(pacer.CostMs(), 0);
    pacer.Made(0.1);
    pacer.Made(0.1);  // two redraws before one paint
    EXPECT_TRUE(pacer.Painted(0.2));
    EXPECT_DOUBLE_EQ(pacer.CostMs(), 0.4);  // the first picture whole
    EXPECT_FALSE(pacer.Painted(30));        // its second paint is not another picture
    EXPECT_DOUBLE_EQ(pacer.CostMs(), 0.4);
    pacer.Pace(timer, 69);
    EXPECT_EQ(timer.interval(), 200);  // 0.4 ms at 0.2 % of a core
    pacer.Made(0.3);
    EXPECT_TRUE(pacer.Painted(0.2));
    EXPECT_DOUBLE_EQ(pacer.CostMs(), 0.8 * 0.4 + 0.2 * 0.5);  // averaged
    pacer.Pace(timer, 69);
    EXPECT_EQ(timer.interval(), 200);  // 210 is within a tenth: left as it is
    EXPECT_EQ(pacer.IntervalMs(69), 210);
}

TEST(RunTrend, SamplesPerAddressAndTheChamberAgainstTime) {
    RunTrend r;
    EXPECT_FALSE(r.Started());
    r.Start(1000);
    r.AddChamber(1000, 25.0);
    r.AddChamber(1500, 25.5);
    r.AddSample(7, {1600, 1, 0.5, -0.5, 24, 25.0});
    r.AddSample(3, {1700, 1, 0.1, 0.2, 23, 25.0});
    r.AddSample(3, {1650, 2, 0.2, std::nullopt, std::nullopt, std::nullopt});  // clock back
    r.AddChamber(1400, 26.0);                                                  // clock back
    EXPECT_TRUE(r.Started());
    EXPECT_EQ(r.StartMs(), 1000);
    EXPECT_EQ(r.LastMs(), 1700);
    EXPECT_EQ(r.Added(), 6);
    EXPECT_EQ(r.Addresses(), (std::vector<int>{3, 7}));
    ASSERT_EQ(r.Samples(3).size(), 2u);
    EXPECT_EQ(r.Samples(3)[1].atMs, 1700);
    EXPECT_EQ(r.Samples(3)[1].pass, 2);
    EXPECT_TRUE(r.Samples(99).empty());
    ASSERT_EQ(r.Chamber().size(), 3u);
    EXPECT_EQ(r.Chamber()[2].atMs, 1500);

    // Drawn: a missing value is a gap, not a zero.
    EXPECT_EQ(r.DrawSamples(3, 0, 0, 5000, 100), (TrendPoints{{1700, 0.1}, {1700, 0.2}}));
    EXPECT_EQ(r.DrawSamples(3, 1, 0, 5000, 100), (TrendPoints{{1700, 0.2}}));
    EXPECT_EQ(r.DrawSamples(7, 2, 0, 5000, 100), (TrendPoints{{1600, 24}}));
    EXPECT_EQ(r.DrawChamber(1200, 5000, 100), (TrendPoints{{1500, 25.5}, {1500, 26.0}}));

    struct Near {
        std::int64_t t;
        double celsius;
        int pass7;
    } near[] = {{0, 25.0, 1}, {1240, 25.0, 1}, {1260, 25.5, 1}, {9999, 26.0, 1}};
    for (const auto& n : near) {
        SCOPED_TRACE(n.t);
        ASSERT_TRUE(r.NearestChamber(n.t, 0, 5000));
        EXPECT_EQ(r.NearestChamber(n.t, 0, 5000)->celsius, n.celsius);
        ASSERT_TRUE(r.NearestSample(7, n.t, 0, 5000));
        EXPECT_EQ(r.NearestSample(7, n.t, 0, 5000)->pass, n.pass7);
    }
    EXPECT_FALSE(r.NearestSample(7, 1600, 1601, 5000));
    EXPECT_FALSE(r.NearestSample(4, 1600, 0, 5000));

    // A new run starts empty.
    r.Start(9000);
    EXPECT_TRUE(r.Addresses().empty() && r.Chamber().empty());
    EXPECT_EQ(r.Added(), 0);
    EXPECT_EQ(r.StartMs(), 9000);
}

TEST(RunTrend, ExportRowsInTimeOrder) {
    RunTrend r;
    r.Start(0);
    r.AddChamber(100, 20.0);
    r.AddSample(5, {200, 3, 1.0, 2.0, 21, 20.5});
    r.AddSample(2, {200, 3, -1.0, -2.0, 22, std::nullopt});
    r.AddChamber(200, 20.2);
    r.AddSample(2, {300, 4, std::nullopt, std::nullopt, std::nullopt, 20.6});
    struct Row {
        std::int64_t at;
        int address;  // -1: a poll
        std::optional<double> x, chamber;
    };
    const auto check = [&](std::int64_t from, std::int64_t to, std::vector<Row> want) {
        SCOPED_TRACE(testing::Message() << from << ".." << to);
        const auto rows = r.Rows(from, to);
        ASSERT_EQ(rows.size(), want.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].atMs, want[i].at);
            EXPECT_EQ(rows[i].address.value_or(-1), want[i].address);
            EXPECT_EQ(rows[i].sample.x, want[i].x);
            EXPECT_EQ(rows[i].sample.chamber, want[i].chamber);
        }
    };
    check(0, 1000,
          {{100, -1, std::nullopt, 20.0},
           {200, -1, std::nullopt, 20.2},
           {200, 2, -1.0, std::nullopt},
           {200, 5, 1.0, 20.5},
           {300, 2, std::nullopt, 20.6}});
    check(150, 250,
          {{200, -1, std::nullopt, 20.2}, {200, 2, -1.0, std::nullopt}, {200, 5, 1.0, 20.5}});
    check(301, 1000, {});
}

TEST(RunTrend, BoundedInCount) {
    RunTrend r;
    r.Start(0);
    for (std::size_t i = 0; i < RunTrend::MaxChamberReadings + 5; ++i)
        r.AddChamber(static_cast<std::int64_t>(i), static_cast<double>(i));
    for (std::size_t i = 0; i < RunTrend::MaxSamplesPerAddress + 5; ++i)
        r.AddSample(2, {static_cast<std::int64_t>(i), 1, 0.0, 0.0, 0.0, 0.0});
    EXPECT_EQ(r.Chamber().size(), RunTrend::MaxChamberReadings);
    EXPECT_EQ(r.Chamber().front().celsius, 5.0);
    EXPECT_EQ(r.Samples(2).size(), RunTrend::MaxSamplesPerAddress);
    EXPECT_EQ(r.Samples(2).front().atMs, 5);
}

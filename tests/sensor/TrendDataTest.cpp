// The trend chart's data: what it keeps, the ranges and nearest readings it finds, and the
// envelope it draws from, which must look like all the readings at the plot's width.
#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_LE(e.x.size(), 4000u);
    EXPECT_GE(e.x.size(), 2000u);
    EXPECT_TRUE(std::is_sorted(e.x.begin(), e.x.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    const auto [lo, hi] = std::minmax_element(
        e.x.begin(), e.x.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(*hi, std::make_pair(77'777.0 * 20, 9.0));
    EXPECT_EQ(*lo, std::make_pair(123'456.0 * 20, -9.0));
    EXPECT_EQ(e.x.front().first, 0.0);
    EXPECT_EQ(e.x.back().first, double((n - 1) * 20));
    // A flat quantity is one or two points a column, never more than the others.
    EXPECT_LE(e.temperature.size(), 2000u);
}

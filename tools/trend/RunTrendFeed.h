#pragma once
// The trend chart's run page is fed from a temperature run's signals; the run itself knows
// nothing of the chart.

#include <cstdint>
#include <functional>

class QObject;

namespace tiltlink {

class ChamberRun;
class RunTrend;

// Feeds what a run reads into the trend chart's store, stamped with `now`: a run that starts
// (from Idle or Finished) starts the store afresh; then the chamber's temperature of every poll
// and each address of every sampling pass (angles in degrees, temperatures in ℃) go in.
// The feeding ends with `context` (the owner of the store; the run itself when nullptr), so a
// store that goes before the run is not fed afterwards.
void FeedRunTrend(ChamberRun& run, RunTrend& store, std::function<std::int64_t()> now,
                  QObject* context = nullptr);

}  // namespace tiltlink

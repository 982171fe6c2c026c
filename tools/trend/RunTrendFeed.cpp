/*
 * Connects a run's signals to the trend store, turning the run's scaled integers into degrees and
 * ℃ and stamping each reading as its signal arrives.
 */
#include "RunTrendFeed.h"

#include <memory>

#include "ChamberRun.h"
#include "RunTrend.h"

namespace tiltlink {

void FeedRunTrend(ChamberRun& run, RunTrend& store, std::function<std::int64_t()> now,
                  QObject* context) {
    if (!context) context = &run;
    // The state at the last signal, shared with the handler below. It begins with the run's
    // present state, so connecting during a run does not clear the store at the next state change.
    auto running = std::make_shared<bool>(run.Running());
    QObject::connect(&run, &ChamberRun::StateChanged, context, [&run, &store, now, running] {
        if (run.Running() && !*running) store.Start(now());
        *running = run.Running();
    });
    QObject::connect(&run, &ChamberRun::ChamberRead, context,
                     [&store, now](int tenths) { store.AddChamber(now(), tenths / 10.0); });
    QObject::connect(&run, &ChamberRun::Sampled, context, [&store, now](const RunSampleRead& r) {
        RunSample s;
        s.atMs = now();
        s.pass = r.pass;
        // 1234 becomes 12.34; a missing value stays missing.
        if (r.x100) s.x = *r.x100 / 100.0;
        if (r.y100) s.y = *r.y100 / 100.0;
        if (r.temperature) s.temperature = *r.temperature;
        if (r.chamberTenths) s.chamber = *r.chamberTenths / 10.0;
        store.AddSample(r.address, s);
    });
}

}  // namespace tiltlink

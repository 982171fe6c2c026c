// A temperature that simulated devices can follow, read together with the clock it runs on,
// so a follower can apply its own lag in that clock's time (which may run faster than the
// wall clock).
#pragma once
#include <functional>

namespace tiltlink::sim {

struct TemperatureSample {
    double celsius = 25.0;
    double clockSeconds = 0.0;
};

using TemperatureSource = std::function<TemperatureSample()>;

}  // namespace tiltlink::sim

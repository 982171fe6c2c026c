// The sensor port as the work flows use it: the link, the waits on the window's clock and the
// command sender, always handed over together.
#pragma once
#include "Clock.h"
#include "Commands.h"
#include "SerialLink.h"

namespace tiltlink {

struct SensorConnection {
    SerialLink& link;
    Waits& waits;
    Commands& commands;
};

}  // namespace tiltlink

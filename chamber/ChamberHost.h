// The host of the chamber work flows: everything a calibration flow has, plus the chamber
// port with its timers and a way to tell the operator something without stopping a run.
#pragma once
#include "ChamberConnection.h"
#include "FlowHost.h"

namespace tiltlink {

class ChamberHost : public FlowHost {
  public:
    virtual ChamberConnection& Chamber() = 0;
    // A message that must be seen but must not hold the run (a record that was not written).
    virtual void Alert(const QString& text) = 0;
};

}  // namespace tiltlink

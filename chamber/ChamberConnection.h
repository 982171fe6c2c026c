// The chamber port with its two timers: the chamber poll (Timer6, 300 ms) and the sampling
// of the temperature run (Timer7, 50 ms). The link is read as text; requests go out as one
// write each. The timers' work is given by the run once it exists.
#pragma once
#include <QByteArray>
#include <functional>
#include <string>
#include <string_view>

#include "Clock.h"
#include "SerialLink.h"
#include "TickTimer.h"
#include "TimerTable.h"

namespace tiltlink {

class ChamberConnection {
  public:
    ChamberConnection(SerialLink& link, Waits& waits);

    SerialLink& Link() { return link_; }
    Waits& WaitsRef() { return waits_; }
    bool IsOpen() const { return link_.IsOpen(); }
    // One request frame in one write; false when the port is closed or the write failed.
    bool Send(std::string_view frame);
    int Waiting() const { return link_.BytesWaiting(); }
    std::string ReadAll();

    TickTimer& Poll() { return poll_; }          // Timer6
    TickTimer& Sampling() { return sampling_; }  // Timer7
    void RegisterTimers(TimerTable& table) {
        table.Register(6, poll_);
        table.Register(7, sampling_);
    }
    void SetTicks(std::function<void()> poll, std::function<void()> sampling);

  private:
    SerialLink& link_;
    Waits& waits_;
    std::function<void()> pollTick_, samplingTick_;
    TickTimer poll_, sampling_;
};

}  // namespace tiltlink

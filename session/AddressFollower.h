// The sensor address in use (SensorAddress) and Timer1, which copies the address box into it.
// Work flows stop the following while they address sensors themselves, so an edit of the box
// cannot redirect them half-way, and switch it on again when they are done.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "TickTimer.h"
#include "TimerTable.h"

namespace tiltlink {

// The address in a text box as a byte (number rule, halves to even); nullopt outside 0-255.
std::optional<std::uint8_t> AddressFromText(const QString& text);

class AddressFollower {
  public:
    // text: reads the address box. alsoOnTick: more work of the same timer tick (the window
    // title of the edition); it runs after the copy.
    AddressFollower(std::function<QString()> text, std::function<void()> alsoOnTick = {});

    std::uint8_t Address() const { return address_; }
    void SetAddress(std::uint8_t a) { address_ = a; }

    void Follow(bool on) { timer_.SetEnabled(on); }
    bool Following() const { return timer_.IsEnabled(); }
    // The box was edited: copy it at the next tick.
    void Wake() { timer_.Wake(); }
    TickTimer& Timer() { return timer_; }
    void RegisterTimers(TimerTable& table) { table.Register(1, timer_); }

  private:
    bool Tick();

    std::function<QString()> text_;
    std::function<void()> alsoOnTick_;
    std::uint8_t address_ = 0;
    TickTimer timer_;
};

}  // namespace tiltlink

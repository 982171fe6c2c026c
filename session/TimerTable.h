// The window's timers by number (Timer1, Timer2, ...). Each concern that owns a timer registers
// it under its number; the table knows no other number, and a number is given once.
#pragma once
#include <map>
#include <stdexcept>
#include <string>

#include "TickTimer.h"

namespace tiltlink {

class TimerTable {
  public:
    void Register(int number, TickTimer& timer) {
        if (!timers_.emplace(number, &timer).second)
            throw std::logic_error("Timer" + std::to_string(number) + " is registered twice");
    }
    // Throws std::out_of_range for a number no concern registered.
    TickTimer& At(int number) const {
        const auto it = timers_.find(number);
        if (it == timers_.end())
            throw std::out_of_range("the window has no Timer" + std::to_string(number));
        return *it->second;
    }

  private:
    std::map<int, TickTimer*> timers_;
};

}  // namespace tiltlink

// A simulated temperature-chamber controller on its own pseudo-terminal. It answers the
// controller's ASCII register protocol: reads of listed registers (RRD) and writes of listed
// (WRD) or consecutive (WSD) registers. This first version holds a constant temperature and
// does not run the written programme: registers 1 and 133 report the set temperature, the
// segment and time registers read 0, and written registers read back what was written.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PtyEndpoint.h"
#include "WorkerThread.h"

namespace tiltlink::sim {

struct ChamberRequest {
    std::string command;  // "RRD", "WRD" or "WSD"
    std::vector<std::string> fields;
};

class SimChamber {
  public:
    SimChamber() = default;
    ~SimChamber();
    SimChamber(const SimChamber&) = delete;
    SimChamber& operator=(const SimChamber&) = delete;

    bool Start(const std::string& linkPath = {}, std::string* error = nullptr);
    void Stop();
    bool Running() const { return worker_.Running(); }
    std::string DevicePath() const;

    void SetTemperature(double celsius);
    double Temperature() const;
    // The value of a register as the controller would report it.
    std::uint16_t Register(int number) const;
    std::uint64_t RequestsAnswered() const;

    // The reply to one request body (the text between STX and CR LF, sum included or not);
    // empty when the request is not understood.
    std::string Answer(const std::string& body);

    // Sum rule of the protocol: the character codes added, modulo 256, two hex digits.
    static std::string Sum(const std::string& text);

  private:
    void Run();
    std::uint16_t RegisterLocked(int number) const;

    mutable std::mutex mutex_;
    PtyEndpoint pty_;
    std::string pending_;
    double temperatureC_ = 25.0;
    std::map<int, std::uint16_t> written_;
    std::uint64_t answered_ = 0;
    WorkerThread worker_;
};

}  // namespace tiltlink::sim

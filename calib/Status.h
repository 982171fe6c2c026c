// The sensor's calibration marks: the status query, the preparation that every calibration
// runs before it computes new coefficients, and the cancel pairs.
#pragma once
#include <QCoreApplication>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Clock.h"
#include "Commands.h"
#include "FlowEnd.h"
#include "Operator.h"
#include "ReaderSwitch.h"
#include "TickTimer.h"

namespace tiltlink {

struct StatusReply {
    std::array<std::uint8_t, 4> bytes{};
    bool Precision() const { return bytes[0] == 0xAA; }
    bool Temperature() const { return bytes[1] == 0xBB; }
    bool Orthogonal() const { return bytes[2] == 0xCC; }
    bool Zero() const { return bytes[3] == 0xDD; }
};

// The reply bytes named, each as upper-case hex without leading zeros, joined.
QString ReadinessText(const StatusReply& reply, const std::vector<int>& byteIndexes);

// What a calibration work flow needs of the window to talk to sensors.
struct CalibrationPort {
    SerialLink& link;
    Waits& waits;
    Commands& commands;
    Operator& op;
    TickTimer& addressTimer;  // Timer1
    // Paused while a status query waits for its reply, so no reader takes a piece of it.
    ReaderSwitch& readers;
};

inline constexpr int StatusTimeoutMs = 200;

// Sends the status query and waits up to 200 ms for exactly 4 bytes. The readers are paused
// from the query until the reply is taken: a USB adapter may hand the reply over in two
// pieces, and a reader running meanwhile would take the first one.
std::optional<StatusReply> QueryStatus(CalibrationPort& port, std::uint8_t address);

struct PrepareSettings {
    bool restoreFactoryZero = true;
    // The address the factory zero goes to, when it is not the one being prepared.
    std::optional<std::uint8_t> factoryZeroAddress;
    bool offerTemperature = false, offerOrthogonal = false, offerZero = false;
    // Prompt texts; %1 stands for the decimal address.
    QString temperaturePrompt, orthogonalPrompt, zeroPrompt;
    std::vector<int> readinessBytes;
    QString readinessText;
    QString readyMessage;     // %1 for the address
    QString notReadyMessage;  // whole text; empty for none
    QString firstTimeoutMessage = QCoreApplication::translate("Status", "读状态错误!");
    // %1 for the address.
    QString secondTimeoutMessage = QCoreApplication::translate("Status", "%1号地址倾角读状态错误!");
};

PrepareSettings OrthogonalPrepareSettings();
PrepareSettings TemperaturePrepareSettings();

// Single output, factory zero, status, offer to cancel present marks, status again, readiness.
// Leaves the sensor in single output and the address timer stopped, whatever the outcome.
// With the port closed it says so and sends nothing (the address timer is stopped still).
// Done when the sensor is ready; refused with the port closed or without the precision mark,
// cancelled when the operator keeps a mark, failed when the sensor does not answer the status
// query or is not ready afterwards. The reason is what the operator was told.
FlowEnd PrepareCalibration(CalibrationPort& port, std::uint8_t address, const PrepareSettings& s);

void CancelTemperature(Commands& c, std::uint8_t address);
void CancelOrthogonal(Commands& c, std::uint8_t address);
void CancelZero(Commands& c, std::uint8_t address);

}  // namespace tiltlink

/*
 * Moves the program and a sensor between HEX, ASCII and acceleration output and keeps three things
 * in step: the tab shown, the reader timer that is enabled and the command pair sent. Arriving
 * bytes wake the timers, and the enabled flags decide which reader works on them. RestoreDelivery
 * undoes a flow's temporary change of single or continuous output. ReadersPaused saves the three
 * flags, clears them and writes them back at the end of its scope.
 */
#include "ReaderSwitch.h"

#include <QCoreApplication>
#include <QStringList>

#include "OpCodes.h"

namespace tiltlink {

ReaderSwitch::ReaderSwitch(SerialLink& link, Commands& commands, Ticks ticks,
                           std::function<void(int)> showTab)
    : commands_(commands),
      showTab_(std::move(showTab)),
      hex_(3, std::move(ticks.hex)),
      ascii_(8, std::move(ticks.ascii)),
      calib_(10, std::move(ticks.calib)) {
    // Each timer is connected once for good; switching readers changes only the enabled flags.
    for (TickTimer* t : {&hex_, &ascii_, &calib_})
        QObject::connect(&link, &SerialLink::BytesArrived, t, &TickTimer::Wake);
}

void ReaderSwitch::StartUp() {
    hex_.SetEnabled(true);
    ascii_.SetEnabled(false);
    calib_.SetEnabled(false);
}

void ReaderSwitch::SwitchToHex(std::uint8_t address) {
    showTab_(0);
    commands_.SendCommandPair(address, EnableOutputMode, OpHexOutput);
    StartUp();
}

void ReaderSwitch::SwitchToAscii(std::uint8_t address) {
    showTab_(1);
    hex_.SetEnabled(false);
    ascii_.SetEnabled(true);
    calib_.SetEnabled(false);
    commands_.SendCommandPair(address, EnableOutputMode, OpAsciiOutput);
}

void ReaderSwitch::SwitchToCalibOutput(std::uint8_t address) {
    showTab_(2);
    calib_.SetEnabled(true);
    if (hex_.IsEnabled())
        hex_.SetEnabled(false);
    else if (ascii_.IsEnabled())
        ascii_.SetEnabled(false);
    commands_.SendCommandPair(address, EnableOutputMode, OpAccelOutput);
}

std::optional<Delivery> ReaderSwitch::RestoreDelivery(std::uint8_t address,
                                                      std::optional<Delivery> found,
                                                      std::optional<Delivery> whenUnknown) {
    // With found empty and whenUnknown Continuous the target is Continuous; with both empty there
    // is no target and nothing is sent.
    const std::optional<Delivery> target = found ? found : whenUnknown;
    if (!target) return DeliveryOf(address);
    // Single output is not said twice: the sensor answers every such command with a reading.
    // Continuous output is always said again, as the flows always did.
    if (*target == Delivery::Single && DeliveryOf(address) == Delivery::Single)
        return Delivery::Single;
    commands_.SendCommand(address,
                          *target == Delivery::Single ? OpSingleOutput : OpContinuousOutput);
    // Read back from the record of sent commands, not copied from the target.
    return DeliveryOf(address);
}

QString ReaderSwitch::RunningText() const {
    QStringList on;
    if (hex_.IsEnabled()) on << QCoreApplication::translate("ReaderSwitch", "HEX输出");
    if (ascii_.IsEnabled()) on << QCoreApplication::translate("ReaderSwitch", "ASCII输出");
    if (calib_.IsEnabled()) on << QCoreApplication::translate("ReaderSwitch", "工厂标定输出");
    return on.isEmpty() ? QCoreApplication::translate("ReaderSwitch", "无")
                        : on.join(QCoreApplication::translate("ReaderSwitch", "、"));
}

ReadersPaused::ReadersPaused(ReaderSwitch& r)
    : readers_(r),
      hex_(r.Hex().IsEnabled()),
      ascii_(r.Ascii().IsEnabled()),
      calib_(r.Calib().IsEnabled()) {
    // The flags were copied in the initialiser list, before this loop clears them.
    for (TickTimer* t : {&r.Hex(), &r.Ascii(), &r.Calib()}) t->SetEnabled(false);
}

// A reader switch made during the pause is overwritten here.
ReadersPaused::~ReadersPaused() {
    readers_.Hex().SetEnabled(hex_);
    readers_.Ascii().SetEnabled(ascii_);
    readers_.Calib().SetEnabled(calib_);
}

}  // namespace tiltlink

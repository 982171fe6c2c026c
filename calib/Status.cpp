/*
 * Brings a sensor into a known state before a calibration and asks it what calibrations it already
 * holds. PrepareCalibration is the core: it sets single output, queries the status, offers to
 * cancel existing calibrations, then queries again and compares chosen reply bytes with an
 * expected text. The settings functions supply the prompts, bytes and text for each kind of
 * calibration. Callers go on only when the returned end is done.
 */
#include "Status.h"

#include <QCoreApplication>

#include "Frames.h"
#include "OpCodes.h"

namespace tiltlink {

QString ReadinessText(const StatusReply& reply, const std::vector<int>& byteIndexes) {
    QString out;
    // Digits are not padded, so a zero byte adds a single "0": bytes AA, 0, 0 read "AA00". The
    // expected texts are written in this form. An index outside the reply throws, because at()
    // checks the range.
    for (int i : byteIndexes)
        out += QString::number(reply.bytes.at(static_cast<std::size_t>(i)), 16).toUpper();
    return out;
}

std::optional<StatusReply> QueryStatus(CalibrationPort& port, std::uint8_t address) {
    // Held until the function returns, so sending, waiting and reading all happen while the
    // readers are paused.
    const ReadersPaused paused(port.readers);
    port.commands.SendCommand(address, OpStatusQuery);
    constexpr int length = ReplyLength(OpStatusQuery);
    // The copy loop below writes length bytes into the reply array; a mismatch between the two
    // stops the build.
    static_assert(length == std::tuple_size_v<decltype(StatusReply::bytes)>);
    const auto r =
        port.waits.ReplyWait([&] { return port.link.BytesWaiting(); }, length, StatusTimeoutMs);
    if (r == ReplyResult::TimedOut) return std::nullopt;
    const QByteArray b = port.link.ReadAll();
    if (b.size() != length) return std::nullopt;  // more arrived after the count was seen
    StatusReply s;
    for (int i = 0; i < length; ++i)
        s.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b[i]);
    return s;
}

PrepareSettings OrthogonalPrepareSettings() {
    PrepareSettings s;
    s.offerOrthogonal = s.offerZero = true;
    s.orthogonalPrompt = QCoreApplication::translate(
        "Status", "%1号地址倾角已做过正交标定,是否取消?警告:取消后需有原始数据才能恢复!");
    s.zeroPrompt = QCoreApplication::translate("Status", "%1号地址倾角已做过零点标定,是否取消?");
    // Byte 1 is left out of this check, so its value does not decide readiness here; the
    // temperature settings do include it, hence their one digit longer text.
    s.readinessBytes = {0, 2, 3};
    s.readinessText = QStringLiteral("AA00");
    s.readyMessage = QCoreApplication::translate("Status", "%1号倾角可以正交标定!");
    s.notReadyMessage = QCoreApplication::translate("Status", "开始正交标定失败,请重试!");
    return s;
}

PrepareSettings TemperaturePrepareSettings() {
    PrepareSettings s;
    s.offerTemperature = s.offerOrthogonal = s.offerZero = true;
    s.temperaturePrompt = QCoreApplication::translate(
        "Status", "%1号地址倾角已做过温度标定,是否取消?警告:取消后需有原始数据才能恢复!");
    s.orthogonalPrompt = QCoreApplication::translate(
        "Status", "%1号地址倾角已做过正交标定,是否取消?警告:取消后需有原始数据才能恢复!");
    s.zeroPrompt = QCoreApplication::translate("Status", "%1号地址倾角已做过零点标定,是否取消?");
    s.readinessBytes = {0, 1, 2, 3};
    s.readinessText = QStringLiteral("AA000");
    s.readyMessage = QCoreApplication::translate("Status", "%1号地址倾角可做温度标定!");
    s.notReadyMessage = QCoreApplication::translate("Status", "开始温度标定失败,请重试!");
    return s;
}

void CancelTemperature(Commands& c, std::uint8_t a) {
    c.SendCommandPair(a, EnableTemperature, OpCancelTemperature);
}
void CancelOrthogonal(Commands& c, std::uint8_t a) {
    c.SendCommandPair(a, EnableOrthogonal, OpCancelOrthogonal);
}
void CancelZero(Commands& c, std::uint8_t a) {
    // Zero has a cancel code of its own but is enabled with the precision code.
    c.SendCommandPair(a, EnablePrecision, OpCancelZero);
}

FlowEnd PrepareCalibration(CalibrationPort& port, std::uint8_t address, const PrepareSettings& s) {
    const QString a = QString::number(address);
    // Nothing in this function turns the timer on again, whichever way it returns; that is left to
    // the caller.
    port.addressTimer.SetEnabled(false);
    if (!port.link.IsOpen()) {
        // Nothing could be sent: say why instead of a status time-out.
        const QString why = QCoreApplication::translate("Status", "串口未打开,请先打开串口!");
        port.op.Message(why);
        return FlowEnd::Refused(why);
    }
    port.commands.SendCommand(address, OpSingleOutput);
    port.waits.WaitMs(200);
    if (s.restoreFactoryZero) {
        // The factory zero goes to its own address when the settings give one, otherwise to the
        // sensor being prepared.
        port.commands.SendCommand(s.factoryZeroAddress.value_or(address), OpFactoryZero);
        port.waits.WaitMs(200);
    }
    // QueryStatus accepts a reply of exactly the expected length, so leftover bytes from earlier
    // output would make a good answer look like none.
    port.link.ReadAll();
    const auto first = QueryStatus(port, address);
    if (!first) {
        port.op.Message(s.firstTimeoutMessage);
        return FlowEnd::Failed(s.firstTimeoutMessage);
    }
    // Checked before any offer, so a sensor without precision calibration is refused with its
    // other calibrations untouched.
    if (!first->Precision()) {
        const QString why =
            QCoreApplication::translate("Status", "%1号地址倾角请先做精度标定!").arg(a);
        port.op.Message(why);
        return FlowEnd::Refused(why);
    }
    struct Offer {
        bool offered, present;
        const QString& prompt;
        void (*cancel)(Commands&, std::uint8_t);
    };
    const Offer offers[] = {
        {s.offerTemperature, first->Temperature(), s.temperaturePrompt, CancelTemperature},
        {s.offerOrthogonal, first->Orthogonal(), s.orthogonalPrompt, CancelOrthogonal},
        {s.offerZero, first->Zero(), s.zeroPrompt, CancelZero}};
    // Runs in the order temperature, orthogonal, zero, and each cancel is sent as soon as its
    // question is confirmed. Declining a later question ends the preparation but does not bring
    // back what was cancelled before it.
    for (const Offer& o : offers) {
        if (!o.offered || !o.present) continue;
        if (!port.op.Question(o.prompt.arg(a)))
            return FlowEnd::Cancelled(
                QCoreApplication::translate("Status", "%1号地址倾角已有的标定没有取消").arg(a));
        o.cancel(port.commands, address);
    }
    port.link.ReadAll();
    const auto second = QueryStatus(port, address);
    if (!second) {
        const QString why = s.secondTimeoutMessage.arg(a);
        port.op.Message(why);
        return FlowEnd::Failed(why);
    }
    // Judged on the second reply, since the first was taken before the cancels and cannot show
    // their effect.
    if (ReadinessText(*second, s.readinessBytes) == s.readinessText) {
        port.op.Message(s.readyMessage.arg(a));
        return {};
    }
    // With no message set the operator sees no box, yet the end is still a failure, with a general
    // text naming the address.
    if (!s.notReadyMessage.isEmpty()) port.op.Message(s.notReadyMessage);
    return FlowEnd::Failed(
        s.notReadyMessage.isEmpty()
            ? QCoreApplication::translate("Status", "%1号地址倾角没有准备好").arg(a)
            : s.notReadyMessage);
}

}  // namespace tiltlink

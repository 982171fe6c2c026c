#include "FactoryInfoFlow.h"

#include <QCoreApplication>

#include "FactoryInfo.h"
#include "FlowBusy.h"
#include "OpCodes.h"
#include "StationLog.h"

namespace tiltlink {

void FactoryInfoFlow::ShowCode(const QString& text) {
    codeShown_ = text;
    emit CodeShownChanged(text);
}

void FactoryInfoFlow::OpenComposer() {
    composer_.OpenComposer();
    emit ComposerChanged();
}

void FactoryInfoFlow::LoadProductCode(const QString& text) {
    composer_.LoadProductCode(text);
    emit ComposerChanged();
}

void FactoryInfoFlow::ConfirmComposer() {
    if (!composer_.Loaded()) return;
    codeToWrite_ = composer_.Confirm();
    ShowCode(codeToWrite_);
    emit CodeOfAddress(host_.Address().Address(), codeToWrite_, ProductCodeOrigin::Composed);
    emit ComposerChanged();
}

void FactoryInfoFlow::CloseComposer() {
    if (!composer_.Loaded()) return;
    composer_.Close();
    emit ComposerChanged();
}

FactoryInfoFlow::Exchange FactoryInfoFlow::Request(std::uint8_t address) {
    Exchange x;
    SensorConnection& s = host_.Sensor();
    if (!s.commands.SendCommandPair(address, EnableFactoryInfo, OpReadFactoryInfo)) return x;
    x.sent = true;
    // Bytes already waiting come first, as they would in the receive buffer.
    const ReplyResult r = s.waits.ReplyWait(
        [&] {
            x.reply += s.link.ReadAll();
            return FactoryReplyComplete(x.reply) ? 1 : 0;
        },
        1, FactoryReadTimeoutMs);
    x.reply += s.link.ReadAll();
    x.complete = r != ReplyResult::TimedOut;
    return x;
}

void FactoryInfoFlow::RecordRead(std::uint8_t address, const Exchange& x, const QString& code) {
    auto* log = host_.StationLog();
    if (!log || !x.sent) return;
    record::RecordRow row;
    row.kind = QStringLiteral("factory_read");
    row.address = address;
    row.productCode = code;
    QJsonObject f;
    f.insert(QStringLiteral("complete"), x.complete);
    f.insert(QStringLiteral("bytes"), static_cast<int>(x.reply.size()));
    row.figures = rows::Json(f);
    row.payload = QString::fromLatin1(x.reply.toHex());
    // Only a code the sensor gave counts; a failed read does not borrow one known before.
    log->Write(row, false);
}

QString FactoryInfoFlow::NotSent() const {
    return host_.Sensor().link.IsOpen()
               ? QCoreApplication::translate("FactoryInfoFlow", "读工厂信息命令发送失败")
               : QCoreApplication::translate("FactoryInfoFlow", "串口未打开,没有读工厂信息");
}

FactoryReadOutcome FactoryInfoFlow::ReadFactoryInfo() {
    FactoryReadOutcome o;
    // The window keeps serving its buttons while the read waits; a second press then would
    // send a second request into the reply of the first.
    const FlowBusy reading(reading_);
    if (!reading.Entered()) {
        o.end = FlowEnd::Refused(QCoreApplication::translate("FactoryInfoFlow", "正在读工厂信息"));
        return o;
    }

    ShowCode(QString());
    // The read takes the reply as it arrives. Afterwards exactly the readers that ran before
    // run again (an ASCII reader switched on beside the HEX reader would only take the HEX
    // frames apart as text and starve the HEX reader).
    const ReadersPaused readers(host_.Readers());
    const Exchange x = Request(host_.Address().Address());
    if (!x.sent) {
        o.end = FlowEnd::NotSent(host_.Sensor().link.IsOpen(), NotSent());
        ShowCode(o.end.reason);
        return o;
    }
    o.sent = true;
    o.reply = x.reply;
    // What came is still shown and opened; the read itself did not get its whole answer.
    if (!x.complete)
        o.end = FlowEnd::Failed(
            QCoreApplication::translate("FactoryInfoFlow", "读工厂信息没有收到完整的回复"));
    if (!x.complete)
        host_.Status(QCoreApplication::translate(
                         "FactoryInfoFlow", "读工厂信息: %1 ms内没有收到完整的回复(收到%2字节)")
                         .arg(FactoryReadTimeoutMs)
                         .arg(x.reply.size()));

    const FactoryReply parsed = ParseFactoryReply(x.reply);
    RecordRead(host_.Address().Address(), x,
               parsed.noInfo || !x.complete ? QString() : parsed.text);
    if (parsed.noInfo) {
        // An answer that is not a product code.
        o.end = FlowEnd::Failed(QCoreApplication::translate("FactoryInfoFlow", "没有工厂信息"));
        ShowCode(o.end.reason);
        return o;
    }
    if (x.complete)
        emit CodeOfAddress(host_.Address().Address(), parsed.text, ProductCodeOrigin::Read);
    o.text = parsed.text;
    ShowCode(parsed.text);
    LoadProductCode(parsed.text);
    o.opened = true;
    return o;
}

ProductCodeRead FactoryInfoFlow::ReadProductCode(std::uint8_t address) {
    ProductCodeRead o;
    const FlowBusy reading(reading_);
    if (!reading.Entered()) {
        o.why = QCoreApplication::translate("FactoryInfoFlow", "正在读工厂信息");
        return o;
    }
    SensorConnection& s = host_.Sensor();
    if (!s.link.IsOpen()) {
        o.why = QCoreApplication::translate("FactoryInfoFlow", "串口未打开");
        return o;
    }
    // Single or continuous output as the program last set it: given back afterwards.
    const std::optional<Delivery> found = host_.Readers().DeliveryOf(address);

    {
        const ReadersPaused readers(host_.Readers());
        s.commands.SendCommand(address, OpSingleOutput);
        s.waits.WaitMs(200);
        s.link.ReadAll();
        const Exchange x = Request(address);
        const FactoryReply parsed = ParseFactoryReply(x.reply);
        RecordRead(address, x, parsed.noInfo || !x.complete ? QString() : parsed.text);
        if (!x.sent)
            o.why = NotSent();
        else if (x.reply.isEmpty())
            o.why = QCoreApplication::translate("FactoryInfoFlow", "%1号地址传感器%2 ms内没有回答")
                        .arg(address)
                        .arg(FactoryReadTimeoutMs);
        else if (parsed.noInfo)
            o.why =
                QCoreApplication::translate("FactoryInfoFlow", "%1号地址传感器的回答不是工厂信息")
                    .arg(address);
        else if (!x.complete)
            o.why = QCoreApplication::translate("FactoryInfoFlow",
                                                "%1号地址传感器的工厂信息不完整(收到%2字节)")
                        .arg(address)
                        .arg(x.reply.size());
        else {
            o.read = true;
            o.code = parsed.text;
            emit CodeOfAddress(address, o.code, ProductCodeOrigin::Read);
        }
    }
    // The readers run again before the sensor streams. A sensor the program had not set since
    // start stays in single output: continuous output started here could spoil the records of
    // another sensor on the bus. The caller tells the operator.
    o.leftIn = host_.Readers().RestoreDelivery(address, found, std::nullopt);
    o.foundUnknown = !found.has_value();
    return o;
}

FactoryWriteOutcome FactoryInfoFlow::WriteFactoryInfo() {
    FactoryWriteOutcome o;
    if (codeToWrite_.isEmpty()) {
        o.end = FlowEnd::Refused(QCoreApplication::translate("FactoryInfoFlow", "请输入工厂信息!"));
        ShowCode(o.end.reason);
        return o;
    }
    if (const QString why = ProductCodeRefusal(codeToWrite_); !why.isEmpty()) {
        o.end = FlowEnd::Refused(why);
        host_.Op().Message(why);
        return o;
    }
    const std::uint8_t address = host_.Address().Address();
    SensorConnection& s = host_.Sensor();
    const Bytes block = *FactoryWriteBlock(address, codeToWrite_);
    const bool sent = s.commands.SendBytes(block);
    if (auto* log = host_.StationLog()) {
        record::RecordRow row;
        row.kind = QStringLiteral("factory_write");
        row.address = address;
        row.productCode = codeToWrite_;
        row.figures = QStringLiteral("{}");
        row.payload = rows::Hex(block);
        row.acknowledged = sent;
        log->Write(row);
    }
    if (!sent) {
        const bool open = s.link.IsOpen();
        o.end = FlowEnd::NotSent(
            open,
            open ? QCoreApplication::translate("FactoryInfoFlow", "工厂信息发送失败,没有写入")
                 : QCoreApplication::translate("FactoryInfoFlow", "串口未打开,工厂信息没有写入"));
        host_.Op().Message(o.end.reason);
        return o;
    }
    o.sent = true;
    emit CodeOfAddress(address, codeToWrite_, ProductCodeOrigin::Written);
    host_.Status(QCoreApplication::translate("FactoryInfoFlow", "工厂信息已发送到%1号地址: %2")
                     .arg(address)
                     .arg(codeToWrite_));
    return o;
}

}  // namespace tiltlink

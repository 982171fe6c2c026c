/*
 * Builds command frames, sends them through the serial link and holds the table of simple user
 * commands. SendCommand and SendCommandPair both go through SendBytes, which checks the link,
 * writes the block in one call and then passes it to the output mode memory. A send that fails
 * leaves both the last address and the noted modes as they were.
 */
#include "Commands.h"

#include <QCoreApplication>

#include "OpCodes.h"

namespace tiltlink {

bool Commands::SendBytes(const Bytes& bytes) {
    // Checked apart from the write so that a closed port gets its own notice text; without a
    // notice callback the false result is the only sign.
    if (!link_.IsOpen()) {
        if (notice_) notice_(QCoreApplication::translate("Commands", "串口未打开,命令没有发送"));
        return false;
    }
    const QByteArray block(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<int>(bytes.size()));
    if (!link_.Write(block)) {
        if (notice_) notice_(QCoreApplication::translate("Commands", "命令发送失败"));
        return false;
    }
    // Only after the write: noting a refused block would record a mode the sensor was never told.
    modes_.NoteSent(bytes);
    return true;
}

bool Commands::SendCommand(std::uint8_t address, std::uint8_t code) {
    if (!SendBytes(CommandFrame(address, code))) return false;
    lastAddress_ = address;
    return true;
}

bool Commands::SendCommandPair(std::uint8_t address, std::uint8_t enableCode, std::uint8_t opCode) {
    // Both frames travel in one block, so they are written or refused together, and NoteSent sees
    // the pair whole, as it must to recognise a format change.
    if (!SendBytes(CommandPair(address, enableCode, opCode))) return false;
    lastAddress_ = address;
    return true;
}

// The last four rows carry an enable code and need the pair; the others are single frames.
// Captions are only marked for translation here, and their "UserCommand" context must match the
// one in UserCommandCaption or the lookup finds nothing.
const UserCommand UserCommandTable[] = {
    {"Command14", QT_TRANSLATE_NOOP("UserCommand", "速度1"), 0, OpSpeed1},
    {"Command15", QT_TRANSLATE_NOOP("UserCommand", "速度2"), 0, OpSpeed2},
    {"Command16", QT_TRANSLATE_NOOP("UserCommand", "速度3"), 0, OpSpeed3},
    {"Command17", QT_TRANSLATE_NOOP("UserCommand", "速度4"), 0, OpSpeed4},
    {"Command18", QT_TRANSLATE_NOOP("UserCommand", "速度5"), 0, OpSpeed5},
    {"Command25", QT_TRANSLATE_NOOP("UserCommand", "滤波1"), 0, OpFilter1},
    {"Command26", QT_TRANSLATE_NOOP("UserCommand", "滤波2"), 0, OpFilter2},
    {"Command27", QT_TRANSLATE_NOOP("UserCommand", "滤波3"), 0, OpFilter3},
    {"Command28", QT_TRANSLATE_NOOP("UserCommand", "滤波4"), 0, OpFilter4},
    {"Command29", QT_TRANSLATE_NOOP("UserCommand", "滤波5"), 0, OpFilter5},
    {"Command30", QT_TRANSLATE_NOOP("UserCommand", "滤波6"), 0, OpFilter6},
    {"Command31", QT_TRANSLATE_NOOP("UserCommand", "滤波7"), 0, OpFilter7},
    {"Command32", QT_TRANSLATE_NOOP("UserCommand", "滤波8"), 0, OpFilter8},
    {"Command33", QT_TRANSLATE_NOOP("UserCommand", "取消滤波"), 0, OpFilterOff},
    {"Command3", QT_TRANSLATE_NOOP("UserCommand", "上电延时1秒"), 0, OpPowerOnDelay1s},
    {"Command4", QT_TRANSLATE_NOOP("UserCommand", "上电延时3秒"), 0, OpPowerOnDelay3s},
    {"Command5", QT_TRANSLATE_NOOP("UserCommand", "上电延时5秒"), 0, OpPowerOnDelay5s},
    {"Command6", QT_TRANSLATE_NOOP("UserCommand", "取消上电延时"), 0, OpPowerOnDelayOff},
    {"Command34", QT_TRANSLATE_NOOP("UserCommand", "单次输出"), 0, OpSingleOutput},
    {"Command35", QT_TRANSLATE_NOOP("UserCommand", "连续输出"), 0, OpContinuousOutput},
    {"Command36", QT_TRANSLATE_NOOP("UserCommand", "X0+"), 0, OpX0Plus},
    {"Command37", QT_TRANSLATE_NOOP("UserCommand", "X0-"), 0, OpX0Minus},
    {"Command38", QT_TRANSLATE_NOOP("UserCommand", "Y0+"), 0, OpY0Plus},
    {"Command39", QT_TRANSLATE_NOOP("UserCommand", "Y0-"), 0, OpY0Minus},
    {"Command41", QT_TRANSLATE_NOOP("UserCommand", "X角度置零"), 0, OpZeroX},
    {"Command42", QT_TRANSLATE_NOOP("UserCommand", "Y角度置零"), 0, OpZeroY},
    {"Command43", QT_TRANSLATE_NOOP("UserCommand", "恢复工厂零点"), 0, OpFactoryZero},
    {"Command19", QT_TRANSLATE_NOOP("UserCommand", "设置X反向"), EnableXReverseOn, OpXReverseOn},
    {"Command20", QT_TRANSLATE_NOOP("UserCommand", "设置Y反向"), EnableYReverseOn, OpYReverseOn},
    {"Command21", QT_TRANSLATE_NOOP("UserCommand", "取消X反向"), EnableXReverseOff, OpXReverseOff},
    {"Command22", QT_TRANSLATE_NOOP("UserCommand", "取消Y反向"), EnableYReverseOff, OpYReverseOff},
};
// Counted here because the header declares the array without a size, so std::size cannot work on
// it elsewhere.
const int UserCommandCount = static_cast<int>(std::size(UserCommandTable));

QString UserCommandCaption(const UserCommand& command) {
    // Looked up at each call, so a translator installed later applies the next time a caption is
    // asked for.
    return QCoreApplication::translate("UserCommand", command.caption);
}

}  // namespace tiltlink

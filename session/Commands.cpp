#include "Commands.h"

#include "OpCodes.h"

namespace tiltlink {

bool Commands::SendBytes(const Bytes& bytes) {
    if (!link_.IsOpen()) {
        if (notice_) notice_(QStringLiteral("串口未打开,命令没有发送"));
        return false;
    }
    const QByteArray block(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<int>(bytes.size()));
    if (!link_.Write(block)) {
        if (notice_) notice_(QStringLiteral("命令发送失败"));
        return false;
    }
    modes_.NoteSent(bytes);
    return true;
}

bool Commands::SendCommand(std::uint8_t address, std::uint8_t code) {
    if (!SendBytes(CommandFrame(address, code))) return false;
    lastAddress_ = address;
    return true;
}

bool Commands::SendCommandPair(std::uint8_t address, std::uint8_t enableCode, std::uint8_t opCode) {
    if (!SendBytes(CommandPair(address, enableCode, opCode))) return false;
    lastAddress_ = address;
    return true;
}

const UserCommand UserCommandTable[] = {
    {"Command14", "速度1", 0, OpSpeed1},
    {"Command15", "速度2", 0, OpSpeed2},
    {"Command16", "速度3", 0, OpSpeed3},
    {"Command17", "速度4", 0, OpSpeed4},
    {"Command18", "速度5", 0, OpSpeed5},
    {"Command25", "滤波1", 0, OpFilter1},
    {"Command26", "滤波2", 0, OpFilter2},
    {"Command27", "滤波3", 0, OpFilter3},
    {"Command28", "滤波4", 0, OpFilter4},
    {"Command29", "滤波5", 0, OpFilter5},
    {"Command30", "滤波6", 0, OpFilter6},
    {"Command31", "滤波7", 0, OpFilter7},
    {"Command32", "滤波8", 0, OpFilter8},
    {"Command33", "取消滤波", 0, OpFilterOff},
    {"Command3", "上电延时1秒", 0, OpPowerOnDelay1s},
    {"Command4", "上电延时3秒", 0, OpPowerOnDelay3s},
    {"Command5", "上电延时5秒", 0, OpPowerOnDelay5s},
    {"Command6", "取消上电延时", 0, OpPowerOnDelayOff},
    {"Command34", "单次输出", 0, OpSingleOutput},
    {"Command35", "连续输出", 0, OpContinuousOutput},
    {"Command36", "X0+", 0, OpX0Plus},
    {"Command37", "X0-", 0, OpX0Minus},
    {"Command38", "Y0+", 0, OpY0Plus},
    {"Command39", "Y0-", 0, OpY0Minus},
    {"Command41", "X角度置零", 0, OpZeroX},
    {"Command42", "Y角度置零", 0, OpZeroY},
    {"Command43", "恢复工厂零点", 0, OpFactoryZero},
    {"Command19", "设置X反向", EnableXReverseOn, OpXReverseOn},
    {"Command20", "设置Y反向", EnableYReverseOn, OpYReverseOn},
    {"Command21", "取消X反向", EnableXReverseOff, OpXReverseOff},
    {"Command22", "取消Y反向", EnableYReverseOff, OpYReverseOff},
};
const int UserCommandCount = static_cast<int>(std::size(UserCommandTable));

}  // namespace tiltlink

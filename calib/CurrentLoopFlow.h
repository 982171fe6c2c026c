// The 4-20 mA calibration of the sensor's two current outputs: a data value per axis sent to
// the output's converter, the 4 mA and 20 mA points recorded from the value present, and the
// angle range of both axes. Every button sends at once; the sensor answers nothing.
#pragma once
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <optional>

#include "FlowHost.h"

namespace tiltlink {

enum class LoopAxis { X, Y };

// The message line of the data buttons (Label42) after a data value was sent or refused.
inline QString LoopDataError() {
    return QCoreApplication::translate("CurrentLoopFlow", "数据错误,请重新输入!");
}

class CurrentLoopFlow : public QObject {
    Q_OBJECT
  public:
    explicit CurrentLoopFlow(FlowHost& host) : host_(host) {}

    // "输入X轴数据" (Command59 with Text16) and "输入Y轴数据" (Command66 with Text18): returns
    // the text of Label42, " " when the value went out, else LoopDataError.
    QString SendData(LoopAxis axis, const QString& text);
    // "X轴4mA记录" .. "Y轴20mA记录" (Command60, Command61, Command62, Command63).
    void Record4mA(LoopAxis axis);
    void Record20mA(LoopAxis axis);
    // "写角度量程" (Command64 with Text17 and Text19): true when the block went out. A range
    // that is not a number from 0 to 255 sends nothing and leaves Label42 alone; the reason
    // goes to the status line.
    bool WriteRanges(const QString& textX, const QString& textY);

    // The data value of a box: a number rounded halves to even, 0 to 65535.
    static std::optional<std::uint16_t> DataValue(const QString& text);
    // The value block of a data value or of the two ranges.
    static Bytes DataBlock(std::uint8_t address, LoopAxis axis, std::uint16_t value);
    static Bytes RangeBlock(std::uint8_t address, std::uint8_t rangeX, std::uint8_t rangeY);

  private:
    FlowHost& host_;
};

}  // namespace tiltlink

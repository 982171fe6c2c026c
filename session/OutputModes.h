// What the program last told each sensor address about its output: single or continuous
// output, and the output format (HEX, ASCII or acceleration). It is filled from the command
// frames the program sends, so it knows only what it set itself since start; an address it has
// not set is unknown (the sensor keeps its own mode from before). A flow that must change a
// sensor's output reads what it finds here first and puts that back when it is done.
#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "Frames.h"

namespace tiltlink {

enum class Delivery { Single, Continuous };     // OpSingleOutput, OpContinuousOutput
enum class OutputFormat { Hex, Ascii, Accel };  // OpHexOutput, OpAsciiOutput, OpAccelOutput

struct OutputMode {
    std::optional<Delivery> delivery;
    std::optional<OutputFormat> format;
};

// "单次输出" / "连续输出"; "HEX输出" / "ASCII输出" / "加速度输出".
QString DeliveryText(Delivery d);
QString FormatText(OutputFormat f);

class OutputModeMemory {
  public:
    // One block the program sent: a single command frame, a command pair or an address write.
    // Anything else (download blocks, partial frames) changes nothing.
    void NoteSent(const Bytes& block);
    OutputMode Of(std::uint8_t address) const { return modes_[address]; }
    std::optional<Delivery> DeliveryOf(std::uint8_t address) const {
        return modes_[address].delivery;
    }

  private:
    std::array<OutputMode, 256> modes_{};
};

}  // namespace tiltlink

// Coefficient downloads: the rows a calculation returns, turned into a download block.
#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "Frames.h"

namespace tiltlink {

// Rows first..first+count-1 (1-based) of a result column as single-precision values in a
// download block. Fails (nullopt, with the reason) when rows are missing or a value is not a
// number or does not fit single precision: nothing half-made is ever sent.
std::optional<Bytes> CoefficientBlock(std::uint8_t address, std::uint8_t enableCode,
                                      std::uint8_t opCode, const std::vector<double>& rows,
                                      int first, int count, QString* error);

inline constexpr int PrecisionValues = 26, OrthogonalValues = 10, TemperatureValues = 18,
                     AntennaValues = 3;

}  // namespace tiltlink

// Plain-language lines for the blocks on the sensor port, for the protocol monitor: command
// frames with their address, name and sum check, address writes, download blocks with their
// length, sum and XOR, HEX readings with their values and sum check, value and status replies,
// text output. Pure: bytes in, text out; no window and no link.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiltlink {

// What a block decodes to. `fault` marks a wrong sum, a cut frame or bytes not understood.
struct DecodedBlock {
    QString text;
    bool fault = false;
};

// The Chinese name of an operation code ("速度5", "HEX输出"); empty when unknown.
QString OperationName(std::uint8_t code);
// The Chinese name of an enabling code ("使能输出方式"); empty when the code is not one.
QString EnablingName(std::uint8_t code);

// Decodes the blocks of one sensor port in the order they went. It remembers the last command
// sent, so a reply that only its command explains (the 4 status bytes, the factory
// information text) is named after it.
class SensorBlockDecoder {
  public:
    DecodedBlock Sent(const QByteArray& bytes);
    DecodedBlock Received(const QByteArray& bytes);
    void Reset() { lastCode_.reset(); }

  private:
    std::optional<std::uint8_t> lastCode_;
};

// Two hex digits per byte, upper case, separated by single spaces ("AA AA 05").
QString HexBytes(const QByteArray& bytes);

}  // namespace tiltlink

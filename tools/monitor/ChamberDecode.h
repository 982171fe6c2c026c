// Plain-language lines for the blocks on the chamber port, for the protocol monitor: requests
// with their registers and sum check, replies with their words and sum check. Pure: bytes in,
// text out; no window and no link.
#pragma once
#include <QByteArray>
#include <vector>

#include "FrameDecode.h"

namespace tiltlink {

// Decodes the blocks of the chamber port in the order they went. It remembers the registers
// of the last read request, so the words of its reply are named after them.
class ChamberBlockDecoder {
  public:
    DecodedBlock Sent(const QByteArray& bytes);
    DecodedBlock Received(const QByteArray& bytes);
    void Reset() { lastReads_.clear(); }

  private:
    std::vector<int> lastReads_;
};

}  // namespace tiltlink

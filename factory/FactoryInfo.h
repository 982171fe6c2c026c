// The factory information frames: the read request, the reply ("$", the code, "$") and the
// write block that carries a product code. Pure functions over bytes.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "Frames.h"

namespace tiltlink {

// The length byte of the write block holds n + 11, so at most 244 characters fit.
inline constexpr int MaxProductCodeLength = 255 - 11;

// How long a read waits for the reply, in milliseconds. The longest reply the firmware can
// send (a 244-character code between its two "$" and CR LF, 248 bytes) takes 2067 ms at
// 1200 baud, the slowest rate the port offers; the rest is the sensor's time to start
// answering and an output frame that may be on the line in front of the reply. The wait ends
// as soon as the reply is complete, so only a silent sensor makes the operator wait this long.
inline constexpr int FactoryReadTimeoutMs = 2500;

// The 14-byte read request: the pair (address, EnableFactoryInfo), (address, OpReadFactoryInfo).
Bytes FactoryReadRequest(std::uint8_t address);

// Why a code cannot be written, in the operator's words; empty when it can. A code longer than
// MaxProductCodeLength, with a character outside the single-byte range (U+0000 to U+00FF), or
// with a "$" (the reply's end mark, so the code could not be read back whole) is refused.
QString ProductCodeRefusal(const QString& code);

// The write block: BuildDownloadBlock(address, EnableFactoryInfo, OpWriteFactoryInfo, the
// characters of the code, one byte each), n + 20 bytes. nullopt for an empty code and for a
// code ProductCodeRefusal refuses.
std::optional<Bytes> FactoryWriteBlock(std::uint8_t address, const QString& code);

struct FactoryReply {
    bool noInfo = false;  // bytes came and the first is not "$"
    QString text;         // between the first "$" and the next; empty when there is none
};
// Reads the reply as a whole: nothing at all, or a "$" without a closing one, gives an empty
// text; bytes after the second "$" are ignored. Each byte is one character (U+0000-U+00FF).
FactoryReply ParseFactoryReply(const QByteArray& bytes);
// True once the bytes decide the reply: the first is not "$", or a second "$" has come.
bool FactoryReplyComplete(const QByteArray& bytes);

}  // namespace tiltlink

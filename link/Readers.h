// The readers of the sensor's output: the HEX frame reader with its stability test, and the
// two text readers (ASCII output, calibration output). Each Tick() is one timer tick; what it
// takes from the port comes back as a view for the window to show.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "Frames.h"
#include "SerialLink.h"

namespace tiltlink {

// Combined tilt of the two shown angles, as the sensor's users compute it, with pi taken as
// 3.1415926. `defined` is false when both angles are zero (the radicand s is exactly 1).
// A radicand below zero cannot come from a real tilt; it is taken as 0, i.e. 90 degrees.
struct CombinedTiltResult {
    bool defined = false;
    double theta = 0.0;
};
CombinedTiltResult CombinedTilt(double xd, double yd);
// The "0.000" text of Label31 and the free-format text of the tilt check (15 significant
// digits, a leading space when not negative).
QString FormatFixed(double v, int decimals);
QString FormatGeneral(double v);
// The general number format without the sign position: 15 significant digits, an upper-case
// exponent where one is needed (1.5E-05), as the calibration labels show their figures.
QString GeneralNumber(double v);

// Upper-case hex of each byte without leading zero, each followed by one space.
QString HexDump(const QByteArray& bytes);

// One HEX frame as every consumer takes it: the decoded numbers, and the texts made from them
// once (the window shows the QStrings, the record files hold the same texts as bytes).
struct HexView {
    QByteArray frame;
    HexReading reading;
    std::string xText, yText, temperatureText;  // "12.34", "-5.67", "25"
    QString dump, address, x, y, temperature;
    bool sumOk = false;
    double xd = 0.0, yd = 0.0;  // the shown angles: hundredths / 100
    CombinedTiltResult tilt;
};

// The HEX reader: takes waiting bytes once the count has held for a tick (the sender has
// paused), then judges them by their arrival times: bytes that arrived with a quiet pause
// between them are separate reads, so frames that came one by one are taken one by one even
// when the window was too busy to tick between them.
class HexReader {
  public:
    explicit HexReader(SerialLink& link) : link_(link) {}
    // The frames taken at this tick, oldest first; usually none or one.
    std::vector<HexView> Tick();
    // True when a tick would change nothing until new bytes arrive.
    bool Idle() const { return pendingCount_ == 0 && link_.BytesWaiting() == 0; }
    int PendingCount() const { return pendingCount_; }

    // Pieces of one frame that arrive at most this far apart (a USB adapter hands its bytes
    // over in chunks, up to 16 ms apart) are taken together when they make exactly one frame
    // with a correct sum.
    static constexpr int PieceGapMs = 20;

  private:
    // The reads the block gives, joined to the pieces before it: none while it is a piece
    // still waiting for the rest (or the pieces do not make a frame), one whole read, or the
    // frames the joined pieces hold one after another.
    std::vector<QByteArray> JoinPieces(const ArrivedBlock& block);

    SerialLink& link_;
    int pendingCount_ = 0;  // HexPendingCount
    QByteArray pieces_;     // blocks shorter than a frame, waiting for the rest
    qint64 lastPieceUs_ = 0;
};

// The view of one HEX read: nothing when the bytes are not exactly one frame.
std::optional<HexView> HexViewOf(const QByteArray& bytes);

// Text made of received bytes: bytes below 128 are their ASCII characters; the sensor sends
// ASCII, so a byte of 128 or more is shown as the replacement character U+FFFD.
QString BytesToText(const QByteArray& bytes);

// The most characters a text log shows.
inline constexpr int TextDisplayLimit = 64 * 1024;
// Waiting text of this many bytes is read even while it is still arriving in pieces.
inline constexpr int TextPieceLimit = 4096;

// State shared by the two text readers; kept across output-mode switches.
struct TextReaderState {
    int pendingCount = 0;  // TextPendingCount
    QString accumulator;   // TextAccumulator
    int readCounter = 0;   // TextReadCounter
    void Reset() { *this = {}; }
};

struct TextRead {
    QByteArray bytes;  // exactly as received
    QString display;   // what the text field shows now
};

struct AsciiView : TextRead {
    double x = 0.0, y = 0.0;
};

// Takes a read when the count is non-zero and unchanged since the previous tick; unlike the
// HEX reader it keeps the previous count when the buffer is empty.
std::optional<TextRead> TextTick(SerialLink& link, TextReaderState& state);
std::optional<AsciiView> AsciiTick(SerialLink& link, TextReaderState& state);
// X from characters 9-14, Y from 16-21 of one read (number rule; 0 when too short).
std::pair<double, double> AsciiFields(const QByteArray& read);

}  // namespace tiltlink

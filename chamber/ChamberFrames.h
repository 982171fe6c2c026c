// The chamber controller's ASCII register protocol as the program uses it: request frames with
// their sum, 16-bit register values as text, and the fixed character positions at which the
// program reads the words of a reply. Pure functions, shared by the program's chamber link and
// the simulated controller.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tiltlink {

inline constexpr char ChamberStx = '\x02';
inline constexpr std::string_view ChamberLineEnd = "\r\n";

// The fixed requests, as stored: the poll and the programme start carry their sums, the read
// of register 133 is sent without one.
inline constexpr std::string_view ChamberPollBody = "01RRD,05,1,26,27,28,398E";
inline constexpr std::string_view ChamberRecordReadBody = "01RRD,01,133";
inline constexpr std::string_view ChamberStartBody = "01WRD,03,100,0001,104,0000,101,0001DF";

// Registers of the controller that the program reads or writes.
struct ChamberRegister {
    static constexpr int Temperature = 1;          // signed, tenths of a degree
    static constexpr int Segment = 26;             // running programme segment, from 1
    static constexpr int HoursLeft = 27;           // in the running segment
    static constexpr int MinutesLeft = 28;         // in the running segment
    static constexpr int TotalTime = 39;           // shown as read
    static constexpr int RecordTemperature = 133;  // signed, tenths; the "TSP" of the records
    static constexpr int Mode = 100, Run = 101, StartSegment = 104;  // the start writes
    static constexpr int ProgrammeHeader = 1000;                     // 1000..1003
    // Slot i of the programme lives at these bases + i (slots 0..99).
    static constexpr int SlotTemperature = 1100, SlotTime = 1300, SlotThird = 1400,
                         SlotFourth = 1500;
};

// Replies are complete once this many characters are waiting.
inline constexpr int ChamberPollReplySize = 38;     // the five-register read
inline constexpr int ChamberOneWordReplySize = 18;  // a one-register read

// Sum rule: the character codes added, modulo 256, as two upper-case hexadecimal digits.
std::string ChamberSum(std::string_view text);
// STX, body, the body's sum, CR LF.
std::string ChamberFrame(std::string_view body);
// STX, text, CR LF: for the stored requests, whose sum (where they have one) is in the text.
std::string ChamberFrameAsStored(std::string_view text);

// A 16-bit value as four upper-case hexadecimal digits; negative values in two's complement
// (-400 gives FE70). The value is taken modulo 65536.
std::string ChamberWord(int value);
// Exactly four hexadecimal digits (either case) to their value; nullopt otherwise.
std::optional<std::uint16_t> ParseChamberWord(std::string_view text);

// Word n (from 0) of a read reply: characters 11+5n to 14+5n counted from 1, the first two
// digits the high byte, the last two the low byte. A two-digit group that is not hexadecimal
// reads as the value of its leading hexadecimal digits (0 when there are none); characters
// past the end of the text are missing, so a short reply reads as far as it goes.
std::uint16_t ChamberReplyWord(std::string_view reply, int n);
// Two's complement: word - 65536 from 32768 on.
int ChamberSigned(std::uint16_t word);

// The poll's reply: registers 1, 26, 27, 28, 39 in that order.
struct ChamberPollReading {
    int temperatureTenths = 0;  // signed
    int segment = 0;
    int hoursLeft = 0;
    int minutesLeft = 0;
    int totalTime = 0;
    int MinutesLeftInSegment() const { return hoursLeft * 60 + minutesLeft; }
};
// nullopt while fewer than ChamberPollReplySize characters have arrived.
std::optional<ChamberPollReading> DecodeChamberPoll(std::string_view reply);
// The one-register read (register 133), signed tenths; nullopt below ChamberOneWordReplySize.
std::optional<int> DecodeChamberOneWord(std::string_view reply);
// End of a soak segment: 0 or 1 minute left in a segment with an even number (soaks are the
// even segments; 0 means no programme).
bool ChamberSoakEnding(const ChamberPollReading& reading);

// The controller's answer to a write: OK, NG with its two-digit code, or nothing usable.
struct ChamberWriteReply {
    enum class Kind { Ok, Refused, None } kind = Kind::None;
    std::string code;  // the error code of a refusal
};
// Reads the first answer line in the text (STX "01", the command, ",OK" or ",NG," and a code,
// the sum, CR LF).
ChamberWriteReply DecodeChamberWriteReply(std::string_view reply);

// Tenths of a degree as text with only the decimals needed: 25.3, -40, 0.5, -3276.8.
std::string ChamberTenthsText(int tenths);
// As shown on the window: a leading blank before a non-negative number (" 25.3", "-40", " 90").
std::string ChamberShownTenths(int tenths);
std::string ChamberShownWhole(long value);

// What the poll shows: temperature, segment, minutes left (hours x 60 + minutes), total time.
struct ChamberPollTexts {
    std::string temperature, segment, minutesLeft, totalTime;
};
ChamberPollTexts ChamberShownTexts(const ChamberPollReading& reading);

}  // namespace tiltlink

/*
 * Builds the chamber controller's request frames and decodes its replies, without touching the
 * port or keeping state. Requests are a body wrapped in STX, sum and line end. Read replies are
 * taken apart by fixed character positions: the decoders check the length first, then
 * ChamberReplyWord picks out each word and ChamberSigned gives temperatures their sign. Write
 * replies are searched for their start character instead.
 */
#include "ChamberFrames.h"

#include <cstdio>
#include <cstdlib>

namespace tiltlink {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A two-character group read as hexadecimal as far as its leading digits go.
int GroupValue(std::string_view reply, std::size_t at) {
    int value = 0;
    for (std::size_t i = at; i < at + 2 && i < reply.size(); ++i) {
        const int d = HexDigit(reply[i]);
        // Example: "1G" reads as 1 and "G1" as 0.
        if (d < 0) break;
        value = value * 16 + d;
    }
    return value;
}

}  // namespace

std::string ChamberSum(std::string_view text) {
    unsigned sum = 0;
    // Read as unsigned char, codes above 127 add their full value. Example: "01" is 0x30 + 0x31,
    // giving "61".
    for (unsigned char c : text) sum += c;
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", sum % 256);
    return buf;
}

std::string ChamberFrame(std::string_view body) {
    std::string f(1, ChamberStx);
    f += body;
    f += ChamberSum(body);
    f += ChamberLineEnd;
    return f;
}

std::string ChamberFrameAsStored(std::string_view text) {
    std::string f(1, ChamberStx);
    f += text;
    f += ChamberLineEnd;
    return f;
}

std::string ChamberWord(int value) {
    char buf[5];
    // The mask keeps the text to four digits, which is all the buffer holds besides its
    // terminator; unmasked, -400 would print as FFFFFE70.
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
    return buf;
}

std::optional<std::uint16_t> ParseChamberWord(std::string_view text) {
    if (text.size() != 4) return std::nullopt;
    unsigned v = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return static_cast<std::uint16_t>(v);
}

std::uint16_t ChamberReplyWord(std::string_view reply, int n) {
    if (n < 0) return 0;
    // Each word takes four digits and a separator, so word 1 starts at index 15. Word 4 ends at
    // index 33 of the 38 characters of a poll reply.
    const std::size_t at = 10 + 5 * static_cast<std::size_t>(n);
    return static_cast<std::uint16_t>(GroupValue(reply, at) * 256 + GroupValue(reply, at + 2));
}

int ChamberSigned(std::uint16_t word) { return word >= 32768 ? word - 65536 : word; }

std::optional<ChamberPollReading> DecodeChamberPoll(std::string_view reply) {
    if (reply.size() < static_cast<std::size_t>(ChamberPollReplySize)) return std::nullopt;
    ChamberPollReading r;
    r.temperatureTenths = ChamberSigned(ChamberReplyWord(reply, 0));
    r.segment = ChamberReplyWord(reply, 1);
    r.hoursLeft = ChamberReplyWord(reply, 2);
    r.minutesLeft = ChamberReplyWord(reply, 3);
    r.totalTime = ChamberReplyWord(reply, 4);
    return r;
}

std::optional<int> DecodeChamberOneWord(std::string_view reply) {
    if (reply.size() < static_cast<std::size_t>(ChamberOneWordReplySize)) return std::nullopt;
    return ChamberSigned(ChamberReplyWord(reply, 0));
}

bool ChamberSoakEnding(const ChamberPollReading& r) {
    // Segment 0 is even too, so it needs its own test. Example: 0 h 1 min left in segment 4 is
    // true, in segment 3 false.
    return r.MinutesLeftInSegment() <= 1 && r.segment != 0 && r.segment % 2 == 0;
}

std::string ChamberTenthsText(int tenths) {
    // The sign is written separately because dividing first would lose it: -5 / 10 is 0, yet the
    // text must be "-0.5".
    const int a = std::abs(tenths);
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(a / 10);
    if (a % 10 != 0) {
        text += '.';
        text += std::to_string(a % 10);
    }
    return text;
}

std::string ChamberShownTenths(int tenths) {
    std::string text = tenths >= 0 ? " " : "";
    text += ChamberTenthsText(tenths);
    return text;
}

std::string ChamberShownWhole(long value) {
    std::string text = value >= 0 ? " " : "";
    text += std::to_string(value);
    return text;
}

ChamberPollTexts ChamberShownTexts(const ChamberPollReading& r) {
    return {ChamberShownTenths(r.temperatureTenths), ChamberShownWhole(r.segment),
            ChamberShownWhole(r.MinutesLeftInSegment()), ChamberShownWhole(r.totalTime)};
}

ChamberWriteReply DecodeChamberWriteReply(std::string_view reply) {
    ChamberWriteReply r;
    const auto start = reply.find(ChamberStx);
    if (start == std::string_view::npos) return r;
    // Without a CR the count becomes very large and substr stops at the end of the text, so an
    // unfinished line is still examined.
    const std::string_view line = reply.substr(start + 1, reply.find('\r', start) - start - 1);
    // "01" and three letters of the command come first.
    if (line.size() < 8 || line.substr(0, 2) != "01") return r;
    const std::string_view rest = line.substr(5);
    if (rest.substr(0, 3) == ",OK") {
        r.kind = ChamberWriteReply::Kind::Ok;
    } else if (rest.substr(0, 4) == ",NG," && rest.size() >= 6) {
        // Six characters are needed for ",NG," and its code: "01WRD,NG,05" gives code "05", while
        // a shorter refusal stays None.
        r.kind = ChamberWriteReply::Kind::Refused;
        r.code = std::string(rest.substr(4, 2));
    }
    return r;
}

}  // namespace tiltlink

// The program's readers of the chamber controller's replies on any text: the poll reply, the
// one-register read, the write reply, the words at their fixed positions and the word parser.
// The first byte also picks a word number, negative ones included.
#include <cctype>
#include <cmath>
#include <string>

#include "ChamberFrames.h"
#include "FuzzTarget.h"

using namespace tiltlink;

namespace {

bool AllHex(std::string_view s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

void CheckWord(std::string_view reply, int n) {
    const std::uint16_t w = ChamberReplyWord(reply, n);
    if (n < 0) {
        FUZZ_CHECK(w == 0);
        return;
    }
    const std::size_t at = 10 + 5 * static_cast<std::size_t>(n);
    // Where the four digits are all there and all hexadecimal, the word is their value.
    if (at + 4 <= reply.size() && AllHex(reply.substr(at, 4)))
        FUZZ_CHECK(ParseChamberWord(reply.substr(at, 4)) == w);
    if (at >= reply.size()) FUZZ_CHECK(w == 0);
}

void CheckParseWord(std::string_view text) {
    const auto w = ParseChamberWord(text);
    FUZZ_CHECK(w.has_value() == (text.size() == 4 && AllHex(text)));
    if (!w) return;
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    FUZZ_CHECK(ChamberWord(*w) == upper);
}

}  // namespace

int FuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);

    const auto poll = DecodeChamberPoll(reply);
    FUZZ_CHECK(poll.has_value() == (size >= static_cast<std::size_t>(ChamberPollReplySize)));
    if (poll) {
        FUZZ_CHECK(poll->temperatureTenths >= -32768 && poll->temperatureTenths <= 32767);
        FUZZ_CHECK(poll->segment == ChamberReplyWord(reply, 1));
        FUZZ_CHECK(poll->totalTime == ChamberReplyWord(reply, 4));
        const ChamberPollTexts texts = ChamberShownTexts(*poll);
        FUZZ_CHECK(!texts.temperature.empty() && !texts.segment.empty() &&
                   !texts.minutesLeft.empty() && !texts.totalTime.empty());
        // The shown temperature reads back as the register's tenths.
        FUZZ_CHECK(std::lround(std::stod(texts.temperature) * 10.0) == poll->temperatureTenths);
        ChamberSoakEnding(*poll);
    }
    const auto one = DecodeChamberOneWord(reply);
    FUZZ_CHECK(one.has_value() == (size >= static_cast<std::size_t>(ChamberOneWordReplySize)));
    if (one) FUZZ_CHECK(*one == ChamberSigned(ChamberReplyWord(reply, 0)));

    const ChamberWriteReply w = DecodeChamberWriteReply(reply);
    if (w.kind == ChamberWriteReply::Kind::Refused) FUZZ_CHECK(w.code.size() == 2);
    if (w.kind != ChamberWriteReply::Kind::Refused) FUZZ_CHECK(w.code.empty());
    if (w.kind != ChamberWriteReply::Kind::None) FUZZ_CHECK(reply.find(ChamberStx) != reply.npos);

    for (int n = 0; n < 7; ++n) CheckWord(reply, n);
    if (size > 0) CheckWord(reply, static_cast<std::int8_t>(data[0]));
    CheckParseWord(reply);
    CheckParseWord(reply.substr(0, 4));
    return 0;
}

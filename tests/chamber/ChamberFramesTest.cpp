// Chamber requests, sums, register words and the reply positions the program reads.
#include <gtest/gtest.h>

#include <string>

#include "ChamberFrames.h"

namespace tiltlink {
namespace {

// Checks the text frames exchanged with the chamber controller in both directions. A request is a
// body to which the builder adds STX, a two-digit sum and CR LF. A reply is read by character
// position, and its words become a temperature in tenths, a segment and the remaining time, then
// texts for the display and the record. The last tests cover characters that are not hex and the
// rule for the end of a soak.
TEST(ChamberFrames, SumsOfTheStoredRequestsAndTheHeader) {
    struct Case {
        const char* body;
        const char* sum;
    };
    // The sum is the low byte of the added character codes, without STX: the first body adds up to
    // 1166, 0x48E, which gives 8E. An empty body gives 00.
    for (const Case c :
         {Case{"01RRD,05,1,26,27,28,39", "8E"}, Case{"01WRD,03,100,0001,104,0000,101,0001", "DF"},
          Case{"01WSD,04,1000,0001,000E,0001,0000", "93"}, Case{"", "00"}})
        EXPECT_EQ(ChamberSum(c.body), c.sum) << c.body;
}

TEST(ChamberFrames, FixedRequestsGoOutAsStored) {
    // The stored sums are the ones the rule gives, so building and storing agree.
    EXPECT_EQ(ChamberFrameAsStored(ChamberPollBody), ChamberFrame("01RRD,05,1,26,27,28,39"));
    EXPECT_EQ(ChamberFrameAsStored(ChamberStartBody),
              ChamberFrame("01WRD,03,100,0001,104,0000,101,0001"));
    // STX stands in a literal of its own because a hex escape takes in all hex digits that follow
    // it; joined up, the 01 would become part of the escape.
    EXPECT_EQ(ChamberFrameAsStored(ChamberPollBody),
              "\x02"
              "01RRD,05,1,26,27,28,398E\r\n");
    // The final 33 is the sum: the codes of 01RRD,01,1 add up to 563, 0x233.
    EXPECT_EQ(ChamberFrameAsStored(ChamberRecordReadBody),
              "\x02"
              "01RRD,01,133\r\n");
    EXPECT_EQ(ChamberFrame("01WSD,04,1000,0001,000E,0001,0000"),
              "\x02"
              "01WSD,04,1000,0001,000E,0001,000093\r\n");
}

// Negative numbers are stored modulo 65536: -400 becomes 65136, FE70. So -1 and 65535 share FFFF,
// and the reader of a word has to know whether it is signed.
TEST(ChamberFrames, WordTextIsFourUpperCaseDigitsInTwosComplement) {
    struct Case {
        int value;
        const char* text;
    };
    for (const Case c :
         {Case{-400, "FE70"}, Case{800, "0320"}, Case{0, "0000"}, Case{-1, "FFFF"},
          Case{-32768, "8000"}, Case{32767, "7FFF"}, Case{65535, "FFFF"}, Case{14, "000E"}}) {
        EXPECT_EQ(ChamberWord(c.value), c.text) << c.value;
        // The parser returns the unsigned word, so the expected number is cut to 16 bits in the
        // same way.
        EXPECT_EQ(ParseChamberWord(c.text), static_cast<std::uint16_t>(c.value & 0xFFFF));
    }
    EXPECT_EQ(ParseChamberWord("fe70"), 0xFE70);
    // Exactly four hex digits are wanted; a sign or a blank is refused even where the length is
    // right.
    for (const char* bad : {"FE7", "FE70A", "FE7G", "", "-001", " 001"})
        EXPECT_FALSE(ParseChamberWord(bad).has_value()) << bad;
}

// A read reply as a controller lays it out: 10 characters, then the words 5 apart.
std::string Reply(const std::string& words) {
    // STX and the text up to the second comma make ten characters. XX fills the two places of the
    // sum to keep the length right.
    return "\x02"
           "01RRD,OK," +
           words + "XX\r\n";
}

TEST(ChamberFrames, PollReplyDecodesByPosition) {
    const std::string reply = Reply("FE70,0002,0001,001E,0123");
    // 10 for the head, 24 for five words with four commas, 4 for the sum and CR LF.
    ASSERT_EQ(reply.size(), 38u);
    const auto r = DecodeChamberPoll(reply);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->temperatureTenths, -400);
    EXPECT_EQ(r->segment, 2);
    EXPECT_EQ(r->MinutesLeftInSegment(), 90);  // 1 hour and 30 minutes
    EXPECT_EQ(r->totalTime, 0x123);
    // A number that is not negative keeps a blank in the sign's place, and the total time 0x123 is
    // shown in decimal as 291.
    const ChamberPollTexts t = ChamberShownTexts(*r);
    EXPECT_EQ(t.temperature, "-40");
    EXPECT_EQ(t.segment, " 2");
    EXPECT_EQ(t.minutesLeft, " 90");
    EXPECT_EQ(t.totalTime, " 291");

    // 37 characters are not a reply yet.
    EXPECT_FALSE(DecodeChamberPoll(std::string_view(reply).substr(0, 37)).has_value());
    // Whatever stands before position 11 and between the words is not looked at.
    EXPECT_EQ(DecodeChamberPoll("##########FE70|0002|0001|001E|0123||||")->segment, 2);
}

// A zero decimal is dropped, so 250 reads 25 while 253 reads 25.3. The display text keeps a blank
// for the sign and the record text does not.
TEST(ChamberFrames, TemperatureWordsAsShownAndAsRecorded) {
    struct Case {
        const char* word;
        int tenths;
        const char* shown;
        const char* recorded;
    };
    for (const Case c :
         {Case{"FE70", -400, "-40", "-40"}, Case{"0320", 800, " 80", "80"},
          Case{"8000", -32768, "-3276.8", "-3276.8"}, Case{"7FFF", 32767, " 3276.7", "3276.7"},
          Case{"00FD", 253, " 25.3", "25.3"}, Case{"00FA", 250, " 25", "25"},
          Case{"0005", 5, " 0.5", "0.5"}, Case{"FFFB", -5, "-0.5", "-0.5"},
          Case{"0000", 0, " 0", "0"}}) {
        const std::string reply = Reply(std::string(c.word));
        // 10 + 4 + 4 characters; one fewer is refused below.
        ASSERT_EQ(reply.size(), 18u);
        ASSERT_EQ(DecodeChamberOneWord(reply), c.tenths) << c.word;
        EXPECT_EQ(ChamberShownTenths(c.tenths), c.shown);
        EXPECT_EQ(ChamberTenthsText(c.tenths), c.recorded);
    }
    EXPECT_FALSE(DecodeChamberOneWord(Reply("00FA").substr(0, 17)).has_value());
}

// Two characters make a byte, and each pair is read on its own up to the first character that is
// not a hex digit: 1G2Z gives 01 and 02, while G1 gives 0. A sign is no digit, and a missing
// character ends the pair, so a lone F gives 0F00.
TEST(ChamberFrames, GroupsThatAreNotHexReadAsTheirLeadingDigits) {
    struct Case {
        const char* words;
        std::uint16_t word0;
    };
    for (const Case c : {Case{"1G2Z", 0x0102}, Case{"G1F0", 0x00F0}, Case{"  ,,", 0},
                         Case{"a5b6", 0xA5B6}, Case{"-1-1", 0}, Case{"F", 0x0F00}, Case{"", 0}})
        EXPECT_EQ(ChamberReplyWord("\x02"
                                   "01RRD,OK," +
                                       std::string(c.words),
                                   0),
                  c.word0)
            << c.words;
    // Word 3 lies beyond the end of an empty reply and must read as 0.
    EXPECT_EQ(ChamberReplyWord("", 3), 0);
}

// Even segments are soaks and odd ones ramps. Segment 0 is even too, but it must not count as a
// soak.
TEST(ChamberFrames, SoakEndIsTheLastMinuteOfAnEvenSegment) {
    struct Case {
        int segment, hours, minutes;
        bool ending;
    };
    // The last row has 0 minutes but a full hour left, so the hours have to be looked at as well.
    for (const Case c :
         {Case{2, 0, 1, true}, Case{2, 0, 0, true}, Case{14, 0, 1, true}, Case{2, 0, 2, false},
          Case{3, 0, 0, false}, Case{0, 0, 0, false}, Case{2, 1, 0, false}}) {
        ChamberPollReading r;
        r.segment = c.segment;
        r.hoursLeft = c.hours;
        r.minutesLeft = c.minutes;
        EXPECT_EQ(ChamberSoakEnding(r), c.ending)
            << c.segment << " " << c.hours << ":" << c.minutes;
    }
}

}  // namespace
}  // namespace tiltlink

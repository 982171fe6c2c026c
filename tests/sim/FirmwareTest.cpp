// The simulated sensor firmware driven byte by byte with a clock of the test's own: framing and
// resynchronisation, address filtering, output modes and rates, settings, replies, downloads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Correction.h"
#include "FrameParser.h"
#include "Frames.h"
#include "OpCodes.h"
#include "SimSensor.h"

namespace tiltlink::sim {
namespace {

using namespace std::chrono_literals;

// Joins byte strings in the order given, so that one Feed or Send sees them as a single burst with
// no time between the parts.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds a payload of equal values, zeros by default. The tests use it where the number of values
// decides whether a download fits and the values themselves do not matter.
Bytes FloatsPayload(int count, float value = 0.0f) {
    std::vector<double> v(static_cast<std::size_t>(count), value);
    return FloatPayload(v);
}

// ---------------------------------------------------------------- frame parser

struct ParseCase {
    const char* name;
    Bytes stream;
    // Codes and not whole frames are compared, so each case must use codes that tell its frames
    // apart.
    std::vector<std::uint8_t> codes;  // codes of the frames expected, in order
};

// Each stream goes in with one Feed at one instant, so the gap timeout cannot help: the parser has
// to find the next frame from the bytes alone. An empty buffer at the end shows that no rejected
// byte is still held back.
TEST(FrameParser, ResynchronisesOnNoise) {
    const Bytes speed = CommandFrame(2, OpSpeed1);
    Bytes badSum = CommandFrame(2, OpSpeed2);
    // The last byte of a command frame is the low byte of its sum. Flipping one bit there leaves
    // the header and length right, so the frame fails on the sum alone.
    badSum.back() ^= 0x01;
    // The block is two frames, a 7-byte enabling frame and then the coefficient frame. With the
    // guard broken just in the second, the enabling frame is still reported, which is why that
    // case expects two codes.
    Bytes badGuard = BuildDownloadBlock(2, EnableFactoryInfo, OpWriteFactoryInfo, Bytes{'A', 'B'});
    badGuard[7 + 6] ^= 0xFF;  // second guard byte of the coefficient frame
    const ParseCase cases[] = {
        {"clean frame", speed, {OpSpeed1}},
        {"garbage in front", Concat({{0x00, 0x13, 0xFF, 0x05}, speed}), {OpSpeed1}},
        {"stray start byte", Concat({{0xAA}, speed}), {OpSpeed1}},
        {"three start bytes", Concat({{0xAA, 0xAA}, speed}), {OpSpeed1}},
        {"bad sum is skipped", Concat({badSum, speed}), {OpSpeed1}},
        {"length byte of no frame", Concat({{0xAA, 0xAA, 0x08, 0x02}, speed}), {OpSpeed1}},
        {"long header with a wrong guard",
         Concat({{0xAA, 0xAA, 0x40, 0x02, 0xFE}, speed}),
         {OpSpeed1}},
        {"block with a wrong guard, then a frame",
         Concat({badGuard, speed}),
         {EnableFactoryInfo, OpSpeed1}},
        {"frame glued to frame", Concat({speed, CommandFrame(3, OpSpeed4)}), {OpSpeed1, OpSpeed4}},
        {"address frame", AddressFrame(9), {OpWriteAddress}},
    };
    for (const auto& c : cases) {
        // A new parser for each case, so bytes left over from one stream cannot affect the next.
        FrameParser p;
        std::vector<std::uint8_t> got;
        for (const auto& f : p.Feed(c.stream, TimePoint{})) got.push_back(f.code);
        EXPECT_EQ(got, c.codes) << c.name;
        EXPECT_EQ(p.Buffered(), 0u) << c.name;
    }
}

// Pieces of 5 bytes cut the 7-byte enabling frame after its fifth byte and put its end in the same
// read as the start of the coefficient frame. The parser must keep the unfinished part between
// calls.
TEST(FrameParser, FrameSplitAcrossReadsAndPayloadIsKept) {
    const Bytes block =
        BuildDownloadBlock(7, EnableFactoryInfo, OpWriteFactoryInfo, Bytes{'K', 'B', '-', '1'});
    FrameParser p;
    std::vector<ParsedFrame> frames;
    for (std::size_t i = 0; i < block.size(); i += 5) {
        // The last piece may be shorter than 5 bytes; the min keeps the span inside the block.
        const auto part = std::span(block).subspan(i, std::min<std::size_t>(5, block.size() - i));
        // The index doubles as the time in milliseconds, so reads come 5 ms apart. That has to
        // stay below the parser's gap timeout, or the half-read frame would be dropped.
        for (auto& f : p.Feed(part, TimePoint{} + std::chrono::milliseconds(i)))
            frames.push_back(f);
    }
    // The enabling frame and the coefficient frame come out separately; pairing them is left to
    // the firmware, not the parser.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].kind, ParsedFrame::Kind::Coefficient);
    EXPECT_EQ(frames[1].address, 7);
    EXPECT_EQ(frames[1].code, OpWriteFactoryInfo);
    EXPECT_EQ(frames[1].payload, (Bytes{'K', 'B', '-', '1'}));
}

TEST(FrameParser, IncompleteFrameIsGivenUpAfterTheGap) {
    FrameParser p;
    const TimePoint t0{};
    // A start of frame with its length byte and address, but no code or sum: nothing can be
    // reported yet and the four bytes have to wait.
    EXPECT_TRUE(p.Feed(Bytes{0xAA, 0xAA, 0x05, 0x02}, t0).empty());
    // Half the timeout must not discard anything, since the rest of the frame may still be on its
    // way.
    EXPECT_TRUE(p.Expire(t0 + FrameParser::GapTimeout / 2).empty());
    EXPECT_EQ(p.Buffered(), 4u);
    EXPECT_TRUE(p.Expire(t0 + FrameParser::GapTimeout + 1ms).empty());
    EXPECT_EQ(p.Buffered(), 0u);
    // After the give-up a new frame is read from its own first byte. Had the four old bytes
    // stayed, they would have been taken as the start of this one.
    const auto frames = p.Feed(CommandFrame(2, OpSpeed2), t0 + 30ms);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].code, OpSpeed2);
}

// ---------------------------------------------------------------- sensor firmware

class Firmware : public ::testing::Test {
  protected:
    // The test's own clock. It moves just in Advance or where a test adds to it, so several Sends
    // in a row happen at the same instant. It is declared before the sensor because the sensor's
    // initialiser reads it.
    TimePoint now = TimePoint{} + 1h;
    SimSensor sensor{2, 0, now};
    // Frames gathered from the sensor since the last Take, in the order they were produced.
    std::vector<OutputFrame> output;

    // Delivers the bytes at the present time and picks up any answer at once. No Tick runs here,
    // so what appears is the direct reaction to the command and not a streamed reading.
    void Send(const Bytes& bytes) {
        sensor.Receive(bytes, now);
        Collect();
    }
    // Ticks the sensor every millisecond up to the end time, so that sampling and streaming fall
    // due at their own moments instead of in one jump. With transmitting set, every tick tells the
    // sensor that the line is busy.
    void Advance(std::chrono::milliseconds d, bool transmitting = false) {
        const TimePoint end = now + d;
        while (now < end) {
            now += 1ms;
            sensor.Tick(now, transmitting);
            Collect();
        }
    }
    void Collect() {
        for (auto& f : sensor.TakeOutput()) output.push_back(std::move(f));
    }
    std::vector<OutputFrame> Take() {
        Collect();
        // A moved-from vector has no guaranteed content, so the clear is what makes the next Take
        // start from nothing.
        auto out = std::move(output);
        output.clear();
        return out;
    }
    // Puts the sensor into single output and forgets the reading that sends.
    void Quiet() {
        // The single-output command stops streaming but also sends one reading at once. Taking the
        // output afterwards drops that reading and anything streamed earlier, so a later Take
        // holds just what the test asked for.
        Send(CommandFrame(2, OpSingleOutput));
        Take();
    }
    // Asks for one reading and decodes it. It needs the sensor in HEX mode with no output pending,
    // and it leaves the sensor in single output.
    HexReading OneHexReading() {
        Send(CommandFrame(2, OpSingleOutput));
        auto frames = Take();
        EXPECT_EQ(frames.size(), 1u);
        // EXPECT does not end the function, so an empty result has to return here before the first
        // frame is read.
        if (frames.empty()) return {};
        auto r = DecodeHexFrame(frames[0].bytes);
        EXPECT_TRUE(r && r->sumOk);
        return r.value_or(HexReading{});
    }
    SensorState State() const { return sensor.State(); }
};

TEST_F(Firmware, PowersUpStreamingHexAtTheMiddleSpeed) {
    const SensorState s = State();
    EXPECT_EQ(s.mode, OutputMode::Hex);
    EXPECT_TRUE(s.continuous);
    EXPECT_EQ(s.speed, DefaultSpeed);
    EXPECT_EQ(s.baud, 9600);
    sensor.Model().SetTilt({12.34, -5.67});
    sensor.Model().SetAmbientTemperature(24.6);
    // The tilt and temperature are set before the first tick, so no sample of the former pose is
    // averaged into the reading.
    Advance(1000ms);
    const auto frames = Take();
    // The default speed is 10 readings a second, so one second gives ten.
    EXPECT_EQ(frames.size(), 10u);
    ASSERT_FALSE(frames.empty());
    const auto r = DecodeHexFrame(frames.back().bytes);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->sumOk);
    EXPECT_EQ(r->address, 2);
    // Angles travel as whole hundredths of a degree, 12.34 as 1234, while the temperature is
    // rounded to a whole degree, 24.6 to 25.
    EXPECT_EQ(r->x100, 1234);
    EXPECT_EQ(r->y100, -567);
    EXPECT_EQ(r->temperature, 25);
}

TEST_F(Firmware, SpeedsSetTheStreamingRate) {
    for (int speed = 1; speed <= 5; ++speed) {
        // The five speed codes follow one another, so speed n is OpSpeed1 + n - 1.
        Send(CommandFrame(2, static_cast<std::uint8_t>(OpSpeed1 + speed - 1)));
        Take();
        Advance(2000ms);
        const double expected = 2.0 * SpeedRatesHz[static_cast<std::size_t>(speed - 1)];
        // One reading of tolerance, because the first one may fall at either side of the edge of
        // the two seconds.
        EXPECT_NEAR(static_cast<double>(Take().size()), expected, 1.0) << "speed " << speed;
        EXPECT_EQ(State().speed, speed);
    }
}

TEST_F(Firmware, BusyLineSkipsStreamingReadings) {
    // The line is busy for the whole second, so each of the ten readings that fall due is dropped
    // and counted. None may be kept for later: a reading sent late would show an old angle.
    Advance(1000ms, true);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(State().counters.readingsSkipped, 10u);
}

TEST_F(Firmware, SingleOutputSendsExactlyOneReadingAndContinuousResumes) {
    Send(CommandFrame(2, OpSingleOutput));
    EXPECT_EQ(Take().size(), 1u);
    EXPECT_FALSE(State().continuous);
    // At the default speed 1.5 seconds would bring about 15 readings, so silence here means
    // streaming has really stopped.
    Advance(1500ms);
    EXPECT_TRUE(Take().empty());
    Send(CommandFrame(2, OpContinuousOutput));
    Advance(1000ms);
    EXPECT_NEAR(static_cast<double>(Take().size()), 10.0, 1.0);
}

TEST_F(Firmware, OnlyFramesForItsOwnAddressAreObeyed) {
    Send(CommandFrame(3, OpSingleOutput));
    Send(CommandPair(3, EnableXReverseOn, OpXReverseOn));
    // Address 0 is no broadcast address; a frame to it is ignored like one for any other sensor.
    Send(CommandFrame(0, OpSpeed5));
    EXPECT_TRUE(Take().empty());
    SensorState s = State();
    EXPECT_TRUE(s.continuous);
    EXPECT_FALSE(s.reverseX);
    EXPECT_EQ(s.speed, DefaultSpeed);
    // One command, the two frames of the pair and the one to address 0 make four. Frames for
    // others are counted apart from those received.
    EXPECT_EQ(s.counters.framesIgnored, 4u);
    EXPECT_EQ(s.counters.framesReceived, 0u);
    Send(CommandFrame(2, OpSpeed5));
    EXPECT_EQ(State().speed, 5);
}

TEST_F(Firmware, ModeSwitchSendsOneReadingInTheNewModeAtOnce) {
    sensor.Model().SetTilt({1.5, -2.25});
    // Two sampling periods at 100 Hz, enough for the new tilt to reach the readings before
    // streaming is switched off.
    Advance(20ms);
    Quiet();
    struct Case {
        std::uint8_t op;
        OutputMode mode;
    };
    // The sensor starts in HEX, so with HEX placed last each of the three steps is a real change
    // of mode.
    for (const Case c :
         {Case{OpAsciiOutput, OutputMode::Ascii}, Case{OpAccelOutput, OutputMode::Accel},
          Case{OpHexOutput, OutputMode::Hex}}) {
        Send(CommandPair(2, EnableOutputMode, c.op));
        auto frames = Take();
        ASSERT_EQ(frames.size(), 1u) << OutputModeName(c.mode);
        EXPECT_EQ(State().mode, c.mode);
        const Bytes& b = frames[0].bytes;
        switch (c.mode) {
            case OutputMode::Hex:
                ASSERT_EQ(b.size(), 12u);
                EXPECT_EQ(DecodeHexFrame(b)->x100, 150);
                break;
            case OutputMode::Ascii:
                // No time passes between the switch and this call, so the current reading is still
                // the one that was sent and the texts can be compared exactly.
                EXPECT_EQ(std::string(b.begin(), b.end()),
                          SimSensor::AsciiLine(2, sensor.CurrentReading()));
                break;
            case OutputMode::Accel:
                // More than 16 bytes is what the temperature run waits for.
                EXPECT_GT(b.size(), 16u);
                EXPECT_EQ(b[b.size() - 2], '\r');
                EXPECT_EQ(b.back(), '\n');
                break;
        }
        Advance(1000ms);  // still single output: nothing more
        EXPECT_TRUE(Take().empty());
    }
}

TEST_F(Firmware, AsciiLineKeepsItsFieldPositions) {
    struct Case {
        double x, y;
        const char* xField;
        const char* yField;
    };
    // The fields are rounded to two decimals and zero-padded. The sign is kept even when the value
    // rounds to zero, so -0.004 gives -00.00 and the width stays six.
    const Case cases[] = {
        {12.34, -5.67, "+12.34", "-05.67"},
        {0.0, 0.0, "+00.00", "+00.00"},
        {-89.995, 90.0, "-90.00", "+90.00"},
        {-0.004, 7.006, "-00.00", "+07.01"},
    };
    for (const auto& c : cases) {
        Reading r;
        r.xDeg = c.x;
        r.yDeg = c.y;
        r.temperatureC = 23.4;
        const std::string line = SimSensor::AsciiLine(2, r);
        // Characters 9-14 and 16-21, counted from 1.
        EXPECT_EQ(line.substr(8, 6), c.xField) << line;
        EXPECT_EQ(line.substr(15, 6), c.yField) << line;
        // The space between the fields is the fifteenth character; a field one character too long
        // would push the second angle out of its place.
        EXPECT_EQ(line[14], ' ');
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    }
    // Beyond 100 degrees (possible after a zero offset) the field keeps six characters.
    Reading wide;
    wide.xDeg = 123.456;
    wide.yDeg = -179.99;
    const std::string line = SimSensor::AsciiLine(2, wide);
    // Three digits before the point leave room for one decimal: 123.456 becomes +123.5 and -179.99
    // becomes -180.0. The second field therefore still starts at the same character.
    EXPECT_EQ(line.substr(8, 6), "+123.5");
    EXPECT_EQ(line.substr(15, 6), "-180.0");
}

TEST_F(Firmware, ZeroNudgeReversalAndFactoryZero) {
    sensor.Model().SetTilt({10.0, -5.0});
    Advance(20ms);
    Quiet();
    struct Step {
        Bytes command;
        // The reading expected after the command, in hundredths of a degree.
        int x100, y100;
    };
    // The steps build on each other, so their order matters. Zeroing X stores an offset of 10.00.
    // X0Plus raises the offset by 0.01, so the reading falls to -1; Y0Minus lowers its offset, so
    // that reading rises to 1. The factory zero clears both offsets and brings back 1000 and -500.
    const Step steps[] = {
        {CommandFrame(2, OpZeroX), 0, -500},
        {CommandFrame(2, OpZeroY), 0, 0},
        {CommandFrame(2, OpX0Plus), -1, 0},
        {CommandFrame(2, OpY0Minus), -1, 1},
        {CommandFrame(2, OpFactoryZero), 1000, -500},
        {CommandPair(2, EnableYReverseOn, OpYReverseOn), 1000, 500},
        {CommandPair(2, EnableXReverseOn, OpXReverseOn), -1000, 500},
        {CommandFrame(2, OpZeroX), 0, 500},  // zero while reversed still reads zero
        {CommandPair(2, EnableXReverseOff, OpXReverseOff), 0, 500},
        {CommandPair(2, EnableYReverseOff, OpYReverseOff), 0, -500},
        // A reversal behind the wrong enabling code does nothing.
        {CommandPair(2, EnableYReverseOn, OpXReverseOn), 0, -500},
    };
    int i = 0;
    for (const auto& s : steps) {
        Send(s.command);
        const HexReading r = OneHexReading();
        EXPECT_EQ(r.x100, s.x100) << "step " << i;
        EXPECT_EQ(r.y100, s.y100) << "step " << i;
        ++i;
    }
    // The offset is held in the unreversed direction: zeroing X at a reported -10 stored +10, not
    // -10. That is why X still read zero once the reversal was taken off.
    EXPECT_NEAR(State().zeroX, 10.0, 1e-9);
    EXPECT_NEAR(State().zeroY, 0.0, 1e-9);
}

TEST_F(Firmware, FilterAveragesOverTwoToTheNSamples) {
    Quiet();
    Send(CommandFrame(2, OpFilter4));  // 16 samples = 160 ms at 100 Hz
    EXPECT_EQ(State().filter, 4);
    // Longer than the 160 ms window, so every sample in it is from the old tilt.
    Advance(300ms);
    sensor.Model().SetTilt({10.0, 0.0});
    Advance(80ms);  // half of the window has seen the new tilt
    // Eight of 16 samples at 10 degrees average to 5.00. One sample is worth 62.5 hundredths, so a
    // tolerance of 40 accepts eight new samples but not seven (437.5) or nine (562.5).
    EXPECT_NEAR(OneHexReading().x100, 500, 40);
    Advance(200ms);
    EXPECT_EQ(OneHexReading().x100, 1000);
    Send(CommandFrame(2, OpFilterOff));
    sensor.Model().SetTilt({-3.0, 0.0});
    // With the filter off two sampling periods are enough; samples of the old 10 degrees must no
    // longer count.
    Advance(20ms);
    EXPECT_EQ(OneHexReading().x100, -300);
}

TEST_F(Firmware, AddressWriteMovesTheSensor) {
    Quiet();
    // An address frame without the enabling frame, or behind an enabling frame for another
    // sensor, changes nothing.
    Send(AddressFrame(7));
    Send(AddressWrite(3, 7));
    EXPECT_EQ(State().address, 2);
    Send(AddressWrite(2, 7));
    EXPECT_EQ(State().address, 7);
    // The change takes effect at once, so the old address is now that of a stranger and gets no
    // answer.
    Send(CommandFrame(2, OpSingleOutput));
    EXPECT_TRUE(Take().empty());
    Send(CommandFrame(7, OpSingleOutput));
    const auto frames = Take();
    ASSERT_EQ(frames.size(), 1u);
    // Readings carry the new address too, which is how a reader tells sensors apart.
    EXPECT_EQ(DecodeHexFrame(frames[0].bytes)->address, 7);
}

TEST_F(Firmware, PairNeedsItsOperationFrameInTheSameBurst) {
    Send(CommandFrame(2, EnableBaud));
    // The clock is moved without a tick, so the sensor has to judge the gap from the arrival time
    // of the second frame, not from a timeout seen while idle.
    now += PairGap + 5ms;
    Send(CommandFrame(2, OpBaud19200));
    EXPECT_EQ(State().baud, 9600);
    // A frame for another sensor in between breaks the pair as well.
    Send(Concat(
        {CommandFrame(2, EnableBaud), CommandFrame(3, OpSpeed1), CommandFrame(2, OpBaud19200)}));
    EXPECT_EQ(State().baud, 9600);
}

TEST_F(Firmware, BaudChangeAppliesToOutputAfterTheCommand) {
    Advance(100ms);  // one streaming frame queued at 9600
    Send(CommandPair(2, EnableBaud, OpBaud38400));
    Advance(100ms);
    const auto frames = Take();
    ASSERT_EQ(frames.size(), 2u);
    // Each output frame keeps the baud rate it was made at. The change applies from the next
    // reading on and does not alter the one produced before it.
    EXPECT_EQ(frames[0].baud, 9600);
    EXPECT_EQ(frames[1].baud, 38400);
    struct Case {
        std::uint8_t op;
        int baud;
    };
    // Each rate differs from the one before, so a pair that was ignored would show as the previous
    // rate.
    for (const Case c : {Case{OpBaud4800, 4800}, Case{OpBaud19200, 19200}, Case{OpBaud9600, 9600},
                         Case{OpBaud38400, 38400}}) {
        Send(CommandPair(2, EnableBaud, c.op));
        EXPECT_EQ(State().baud, c.baud);
    }
}

TEST_F(Firmware, StatusReplyAndCancelPairs) {
    Quiet();
    // Sends the query and returns the reply, four bare bytes without header or sum. An empty
    // result stands for no answer and fails the comparisons that follow.
    auto status = [&] {
        Send(CommandFrame(2, OpStatusQuery));
        auto frames = Take();
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() ? Bytes{} : frames[0].bytes;
    };
    EXPECT_EQ(status(), (Bytes{0x00, 0x00, 0x00, 0x00}));
    Send(BuildDownloadBlock(2, EnablePrecision, OpWritePrecision, FloatsPayload(PrecisionValues)));
    Send(BuildDownloadBlock(2, EnableTemperature, OpWriteTemperature,
                            FloatsPayload(TemperatureValues)));
    Send(BuildDownloadBlock(2, EnableOrthogonal, OpWriteOrthogonal,
                            FloatsPayload(OrthogonalValues)));
    EXPECT_EQ(State().counters.blocksAccepted, 3u);
    // Builds the reply expected for a set of marks. Each mark has its own position and its own
    // value there, and 00 when it is not set.
    auto marks = [&](const Marks& m) {
        return Bytes{static_cast<std::uint8_t>(m.precision ? 0xAA : 0),
                     static_cast<std::uint8_t>(m.temperature ? 0xBB : 0),
                     static_cast<std::uint8_t>(m.orthogonal ? 0xCC : 0),
                     static_cast<std::uint8_t>(m.zero ? 0xDD : 0)};
    };
    const Bytes full = status();
    EXPECT_EQ(full, marks(sensor.Model().GetMarks()));
    EXPECT_EQ(full[0], 0xAA);

    struct Cancel {
        Bytes pair;
        std::size_t byte;  // the reply byte that must drop to 00
    };
    // The zero mark is cancelled behind the precision enabling code; the other two go behind the
    // code of their own kind.
    const Cancel cancels[] = {
        {CommandPair(2, EnableTemperature, OpCancelTemperature), 1},
        {CommandPair(2, EnableOrthogonal, OpCancelOrthogonal), 2},
        {CommandPair(2, EnablePrecision, OpCancelZero), 3},
    };
    for (const auto& c : cancels) {
        // The cancel code behind another enabling code is not a cancel.
        Bytes wrong = c.pair;
        // Byte 4 is the code of the pair's first frame. The sum over the first five bytes is
        // worked out again, so the frame is valid and the cancel can be refused for its enabling
        // code alone.
        wrong[4] = EnableBaud;
        wrong[5] = static_cast<std::uint8_t>(ByteSum(std::span(wrong).first(5)) >> 8);
        wrong[6] = static_cast<std::uint8_t>(ByteSum(std::span(wrong).first(5)) & 0xFF);
        const Bytes before = status();
        Send(wrong);
        EXPECT_EQ(status(), before);
        Send(c.pair);
        const Bytes after = status();
        EXPECT_EQ(after[c.byte], 0x00) << "byte " << c.byte;
        EXPECT_EQ(after, marks(sensor.Model().GetMarks()));
    }
    // The precision mark has no cancel in the list, so it is the one left.
    EXPECT_EQ(status(), (Bytes{0xAA, 0x00, 0x00, 0x00}));
}

TEST_F(Firmware, ReadValuesReplyCarriesTheTwoValuesBigEndian) {
    Quiet();
    std::vector<double> precision(PrecisionValues, 0.0);
    // Before the double colon the name is looked up as a scope, so the namespace is found although
    // the local vector has the same name.
    precision[precision::ReferenceTemperature] = 25.5;
    precision[precision::Layout] = 1.0;
    Send(BuildDownloadBlock(2, EnablePrecision, OpWritePrecision, FloatPayload(precision)));
    Send(CommandFrame(2, OpReadValues));
    const auto frames = Take();
    ASSERT_EQ(frames.size(), 1u);
    const Bytes& b = frames[0].bytes;
    ASSERT_EQ(b.size(), 15u);
    // Joins four bytes, highest first. The bytes are widened before the shift because a byte
    // promoted to int could overflow when shifted by 24.
    auto u32 = [&](std::size_t i) {
        return std::uint32_t{b[i]} << 24 | std::uint32_t{b[i + 1]} << 16 |
               std::uint32_t{b[i + 2]} << 8 | b[i + 3];
    };
    const auto values = sensor.Model().ReadValues();
    EXPECT_EQ(u32(5), values[0]);
    EXPECT_EQ(u32(9), values[1]);
    // The reference temperature goes out multiplied by 10000: 25.5 becomes 255000.
    EXPECT_EQ(u32(5), 255000u);
    EXPECT_EQ(b[3], 2);
    // The two values fill bytes 5 to 12, and bytes 13 and 14 hold the sum of everything before
    // them, high byte first.
    EXPECT_EQ(std::uint32_t{b[13]} << 8 | b[14], ByteSum(std::span(b).first(13)));
}

TEST_F(Firmware, FactoryInfoIsStoredAndReadBack) {
    Quiet();
    auto read = [&] {
        Send(CommandPair(2, EnableFactoryInfo, OpReadFactoryInfo));
        auto frames = Take();
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() ? std::string{}
                              : std::string(frames[0].bytes.begin(), frames[0].bytes.end());
    };
    // With no code stored the answer is still sent, with nothing between its two dollar signs.
    EXPECT_EQ(read(), "$$\r\n");
    const std::string code = "TL200-ABCDEFGHIJ20260101001F";
    Send(BuildDownloadBlock(2, EnableFactoryInfo, OpWriteFactoryInfo,
                            Bytes(code.begin(), code.end())));
    EXPECT_EQ(read(), "$" + code + "$\r\n");
    EXPECT_EQ(State().productCode, code);
}

TEST_F(Firmware, BadBlocksAreRefusedAndChangeNothing) {
    Quiet();
    const std::string code = "GOOD-1";
    // A known code is stored first, so a bad block that got through would show as a changed
    // product code.
    Send(BuildDownloadBlock(2, EnableFactoryInfo, OpWriteFactoryInfo,
                            Bytes(code.begin(), code.end())));
    // This block is valid and is never sent as it stands; most cases below are copies with one
    // byte changed.
    const Bytes good =
        BuildDownloadBlock(2, EnableFactoryInfo, OpWriteFactoryInfo, Bytes{'B', 'A', 'D'});
    struct Case {
        const char* name;
        Bytes block;
    };
    // Returns a copy of the valid block with one byte moved by delta; the cast wraps it round
    // within a byte.
    auto modified = [&](std::size_t index, int delta) {
        Bytes b = good;
        b[index] = static_cast<std::uint8_t>(b[index] + delta);
        return b;
    };
    const std::size_t frame = 7;  // the coefficient frame starts after the enabling frame
    // The block ends with the high byte of the sum, the low byte and the xor, so these are reached
    // from the end. The length and guards are reached from the start of the coefficient frame.
    const Case cases[] = {
        {"length one short", modified(frame + 2, -1)},
        {"length one long", modified(frame + 2, +1)},
        {"sum high byte", modified(good.size() - 3, +1)},
        {"sum low byte", modified(good.size() - 2, +1)},
        {"xor", modified(good.size() - 1, +1)},
        {"write guard", modified(frame + 5, +1)},
        {"payload changed after the sums", modified(frame + 10, +1)},
        {"wrong enabling code",
         BuildDownloadBlock(2, EnableCurrentLoop, OpWriteFactoryInfo, Bytes{'B'})},
        {"no enabling frame", Bytes(good.begin() + frame, good.end())},
        {"empty code", BuildDownloadBlock(2, EnableFactoryInfo, OpWriteFactoryInfo, Bytes{})},
    };
    for (const auto& c : cases) {
        // Some faults are caught while the frame is parsed and others when the finished block is
        // checked, and each has its own counter. The test needs one of them to rise, so it
        // compares the total.
        const auto refusedBefore = State().counters.blocksRefused + State().counters.badFrames;
        Send(c.block);
        Advance(50ms);  // lets a frame left incomplete by a wrong length time out
        EXPECT_EQ(State().productCode, code) << c.name;
        EXPECT_GT(State().counters.blocksRefused + State().counters.badFrames, refusedBefore)
            << c.name;
    }
    // Coefficient downloads whose payload does not fit are refused by the correction firmware.
    Send(BuildDownloadBlock(2, EnablePrecision, OpWritePrecision,
                            FloatsPayload(PrecisionValues - 1)));
    EXPECT_FALSE(sensor.Model().GetMarks().precision);
    // And the sensor still obeys what follows.
    Send(CommandFrame(2, OpSpeed1));
    EXPECT_EQ(State().speed, 1);
}

TEST_F(Firmware, CurrentLoopValuesAndPoints) {
    Quiet();
    // A point is set in two steps: a data value first, then a command that stores the present data
    // value as the 4 mA or 20 mA point. Here 0x012C, or 300, becomes the 4 mA point of X, and the
    // later 0xFFFF its 20 mA point without disturbing the first.
    Send(BuildDownloadBlock(2, EnableCurrentLoop, OpLoopDataX, Bytes{0x01, 0x2C}));
    Send(CommandPair(2, EnableCurrentLoop, OpLoop4mAX));
    Send(BuildDownloadBlock(2, EnableCurrentLoop, OpLoopDataX, Bytes{0xFF, 0xFF}));
    Send(CommandPair(2, EnableCurrentLoop, OpLoop20mAX));
    Send(BuildDownloadBlock(2, EnableCurrentLoop, OpLoopDataY, Bytes{0x00, 0x10}));
    Send(CommandPair(2, EnableCurrentLoop, OpLoop20mAY));
    // One byte for each axis, in whole degrees: 0x0F is 15 for X and 0x1E is 30 for Y.
    Send(BuildDownloadBlock(2, EnableCurrentLoop, OpLoopRange, Bytes{0x0F, 0x1E}));
    // A value block of the wrong size is refused.
    Send(BuildDownloadBlock(2, EnableCurrentLoop, OpLoopDataY, Bytes{0x01, 0x02, 0x03}));
    const CurrentLoopState l = State().currentLoop;
    EXPECT_EQ(l.dataX, 0xFFFF);
    EXPECT_EQ(l.point4mAX, 300);
    EXPECT_EQ(l.point20mAX, 0xFFFF);
    EXPECT_EQ(l.dataY, 0x10);
    // Y was given a data value and a 20 mA point but no 4 mA point, which has to stay unset
    // instead of reading as 0.
    EXPECT_FALSE(l.point4mAY.has_value());
    EXPECT_EQ(l.point20mAY, 0x10);
    EXPECT_EQ(l.rangeX, 15);
    EXPECT_EQ(l.rangeY, 30);
    EXPECT_TRUE(l.rangeWritten);
    EXPECT_TRUE(Take().empty());  // none of these answer
}

// The current outputs: a data value drives its code until the ranges are written, then each
// output follows its angle between its 4 mA and 20 mA codes.
TEST_F(Firmware, CurrentOutputsFollowTheDataValueThenTheAngle) {
    Quiet();
    auto data = [&](std::uint8_t op, std::uint16_t v) {
        Send(BuildDownloadBlock(
            2, EnableCurrentLoop, op,
            Bytes{static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v & 0xFF)}));
    };
    auto tilt = [&](double x, double y) {
        sensor.Model().SetTilt({x, y});
        // The new tilt has to be sampled before it shows in the reported angle, and the current
        // follows that angle.
        Advance(30ms);
    };
    // A unit never calibrated follows its angle with the nominal codes over +-15 degrees.
    tilt(7.5, -15.0);
    // From -15 to 15 degrees, 7.5 lies at three quarters: 4 + 0.75 x 16 = 16 mA. The lower end
    // gives 4 mA.
    EXPECT_NEAR(State().currentXmA, 16.0, 1e-3);
    EXPECT_NEAR(State().currentYmA, 4.0, 1e-3);

    data(OpLoopDataX, 10000);
    EXPECT_TRUE(State().currentLoop.drivingDataX);
    EXPECT_NEAR(State().currentXmA, 4.0, 1e-9);  // the ideal converter: 0.0004 mA per code
    EXPECT_NEAR(State().currentYmA, 4.0, 1e-3);  // Y still follows its angle
    data(OpLoopDataX, 65535);
    // Code 65535 would come to 26.2 mA at 0.0004 mA a code, so the limit holds the output.
    EXPECT_DOUBLE_EQ(State().currentXmA, sim::LoopCurrentLimitmA);  // the driver's limit
    data(OpLoopDataX, 12000);
    Send(CommandPair(2, EnableCurrentLoop, OpLoop4mAX));
    data(OpLoopDataX, 52000);
    Send(CommandPair(2, EnableCurrentLoop, OpLoop20mAX));
    tilt(5.0, 0.0);
    // Storing both points does not hand X back to its angle; that waits for the ranges.
    EXPECT_NEAR(State().currentXmA, 52000 * 0.0004, 1e-9);  // still the data value
    // Sets X to 10 degrees and Y to 0. From here on both outputs follow their angles.
    Send(BuildDownloadBlock(2, EnableCurrentLoop, OpLoopRange, Bytes{10, 0}));
    // With X from -10 to 10 degrees the code is 12000 + (angle + 10) / 20 x 40000: -2.5 gives
    // 12000 + 0.375 x 40000 = 27000. Angles beyond the range stay at the end codes.
    const struct {
        double angle;
        double codeX;
    } cases[] = {{0.0, 32000},   {5.0, 42000},  {-10.0, 12000}, {10.0, 52000},
                 {-30.0, 12000}, {45.0, 52000}, {-2.5, 27000}};
    for (const auto& c : cases) {
        tilt(c.angle, c.angle);
        EXPECT_NEAR(State().currentXmA, c.codeX * 0.0004, 1e-9) << c.angle;
        // Y has the nominal codes and a range of 0: the middle of its codes at any angle.
        EXPECT_NEAR(State().currentYmA, 12.0, 1e-9) << c.angle;
    }
    // Zero offset and reversal act on the reported angle, and so on the current.
    tilt(5.0, 0.0);
    Send(CommandPair(2, EnableXReverseOn, OpXReverseOn));
    // Reversed, 5 degrees reports as -5, a quarter of the way up: 12000 + 10000 = 22000, or 8.8
    // mA. No time has to pass for this.
    EXPECT_NEAR(State().currentXmA, 22000 * 0.0004, 1e-9);
}

TEST(FirmwareCurrent, EachUnitHasItsOwnConverterError) {
    // A seeded unit's converter misses 4 and 20 mA at the nominal codes; the operator finds the
    // codes with the meter, and then the output is right to a fraction of a code.
    SensorModel unit(7), ideal(0);
    EXPECT_NEAR(ideal.LoopCurrentmA(0, NominalCode4mA), 4.0, 1e-12);
    for (int axis = 0; axis < 2; ++axis) {
        const double at4 = unit.LoopCurrentmA(axis, NominalCode4mA);
        const double at20 = unit.LoopCurrentmA(axis, NominalCode20mA);
        // The misses at both ends are added, so an error at either end is enough to show that this
        // unit differs from the ideal one.
        EXPECT_GT(std::abs(at4 - 4.0) + std::abs(at20 - 20.0), 0.02) << axis;
        // The slope of this unit's own line, in mA per code, measured between the two nominal
        // codes.
        const double perCode = (at20 - at4) / (NominalCode20mA - NominalCode4mA);
        // Solves that line for a current, as the operator does with the meter, and rounds to a
        // whole code.
        const auto code = [&](double mA) {
            return static_cast<std::uint16_t>(std::lround(NominalCode4mA + (mA - at4) / perCode));
        };
        // One code is about 0.0004 mA, so rounding costs at most about 0.0002 mA and the tolerance
        // leaves a little over that.
        EXPECT_NEAR(unit.LoopCurrentmA(axis, code(4.0)), 4.0, 0.0003) << axis;
        EXPECT_NEAR(unit.LoopCurrentmA(axis, code(20.0)), 20.0, 0.0003) << axis;
    }
    EXPECT_NE(unit.LoopCurrentmA(0, 30000), unit.LoopCurrentmA(1, 30000));
}

TEST_F(Firmware, PowerOnDelayKeepsTheSensorSilentAndDeaf) {
    Send(CommandFrame(2, OpPowerOnDelay1s));
    Send(CommandFrame(2, OpSingleOutput));
    // The delay and the output mode are stored and outlast the power cycle. Single output does
    // not: the sensor streams again afterwards.
    Send(CommandPair(2, EnableOutputMode, OpAsciiOutput));
    Take();
    sensor.PowerCycle(now);
    EXPECT_TRUE(State().starting);
    // Sent during the delay, so it has to be lost and not carried out later; the speed checked
    // below is still the default.
    Send(CommandFrame(2, OpSpeed5));
    Advance(900ms);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(State().speed, DefaultSpeed);
    // 1.2 seconds since power-on, past the one-second delay and long enough for a first reading at
    // ten a second.
    Advance(300ms);
    // After the delay: continuous output in the stored mode.
    const auto frames = Take();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].bytes.size(), SimSensor::AsciiLine(2, sensor.CurrentReading()).size());
    EXPECT_FALSE(State().starting);
    Send(CommandFrame(2, OpPowerOnDelayOff));
    // Without a delay the sensor is ready as soon as power returns, before any tick.
    sensor.PowerCycle(now);
    EXPECT_FALSE(State().starting);
}

}  // namespace
}  // namespace tiltlink::sim

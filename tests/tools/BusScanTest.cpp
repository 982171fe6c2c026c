// The bus scan on the host double: a small scripted bus behind the in-memory port, whose
// sensors each have an address, a rate and an output mode, answer the single-output command
// only at their own rate, collide when two share an address, and may stream until told to
// stop. The scan's outcomes as a table (found, silent, garbled, wrong rate, stopped, port
// closed or lost), the decoding of answers as a table, and the recovery of a forgotten rate
// and address.
#include <QtTest>

#include "BusScan.h"
#include "FlowTestHost.h"

using namespace tiltlink;
using testing::FlowTestHost;
using testing::Q;

namespace {

// One sensor on the scripted bus. The defaults are those of a quiet sensor at address 2 and 9600
// baud, so a test names only the fields that differ. x100 and y100 are hundredths of a degree: 123
// and -456 are expected back as "1.23" and "-4.56".
struct Unit {
    std::uint8_t address = 2;
    int baud = 9600;
    ReplyKind mode = ReplyKind::Hex;
    bool streaming = false;
    std::int16_t x100 = 123, y100 = -456;
    std::int8_t temperature = 25;

    // The answer in the unit's own output mode. Only the HEX frame carries x100, y100 and
    // temperature; the two text modes have fixed readings, and the acceleration line does not even
    // carry the address, so tests can check values of a Unit's fields on HEX answers alone.
    QByteArray Reading() const {
        switch (mode) {
            case ReplyKind::Ascii:
                // Three digits padded with zeros: address 7 is written "ADR=007".
                return QStringLiteral("ADR=%1 +01.23 -04.56 T=+25.0\r\n")
                    .arg(address, 3, 10, QLatin1Char('0'))
                    .toLatin1();
            case ReplyKind::Accel: {
                const QByteArray body = "ACC,+0.100000,-0.200000,+0.970000,+25.00";
                unsigned char x = 0;
                // The check is the XOR of the characters between "$" and "*", neither of them
                // included, written as two upper-case hex digits. The padding keeps it at two
                // digits when the value is below 0x10.
                for (char c : body) x ^= static_cast<unsigned char>(c);
                return "$" + body + "*" +
                       QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + "\r\n";
            }
            default:
                return Q(BuildHexFrame(address, x100, y100, temperature));
        }
    }
};

// What the scripted bus answers; it also streams the units in continuous output.
class FakeBus {
  public:
    // The responder and the timer both keep `this`, so a bus must stay where it was made. Tests
    // declare it after the host, so that it is destroyed first and the timer cannot fire into a
    // link that is gone.
    explicit FakeBus(FlowTestHost& h) : h_(h) {
        h.link.responder = [this](const QByteArray& w) { return Answer(w); };
        QObject::connect(&stream_, &QTimer::timeout, [this] { Stream(); });
        stream_.start(5);  // 100 ms of program time: 10 readings a second
    }
    // Filled by the test after construction. Commands change these units in place, so a test can
    // read the new rate or address here afterwards.
    std::vector<Unit> units;
    QList<std::uint8_t> noiseOnce;             // these addresses answer noise once
    QList<std::pair<std::uint8_t, int>> asks;  // (address, rate) of every single-output ask
    std::function<void(int asksSoFar)> onAsk;  // a test pulls the port or stops here

  private:
    // Read from the port afresh for each write and each stream tick, so a unit falls silent or is
    // heard as soon as the scan switches the rate.
    int Rate() const { return BaudOfSettings(h_.link.Settings()); }
    // The units that can hear a command: the address and the port's present rate must both match.
    // The pointers go into `units` and hold only until that vector is resized, so they are used at
    // once and not kept.
    std::vector<Unit*> At(std::uint8_t address) {
        std::vector<Unit*> out;
        for (auto& u : units)
            if (u.address == address && u.baud == Rate()) out.push_back(&u);
        return out;
    }
    // Answers one write as the bus would. A command is recognised by building the expected frame
    // and comparing all of it, so one wrong byte gets silence. Changes of rate and address take
    // effect without an answer; a test sees them only by asking again at the new rate or address.
    QByteArray Answer(const QByteArray& w) {
        // The address is read from byte 3 below, so shorter writes are turned away first.
        if (w.size() < 5) return {};
        const auto a = static_cast<std::uint8_t>(w[3]);
        if (w == Q(CommandFrame(a, OpSingleOutput))) {
            // The ask is recorded before the hook runs, so the hook's count includes it: the first
            // ask is number 1. The hook may stop the scan or unplug the port while this write is
            // still being answered.
            asks.append({a, Rate()});
            if (onAsk) onAsk(static_cast<int>(asks.size()));
            // removeOne is true once for each entry, so the address answers noise to the first ask
            // and behaves normally from the second on. It comes before the look-up of units, so an
            // address without a sensor can make noise too.
            if (noiseOnce.removeOne(a)) return QByteArray("\x13\x99\x02\xF0\x55", 5);
            const auto hearing = At(a);
            // The command quietens all units that hear it, also when two of them then collide.
            for (Unit* u : hearing) u->streaming = false;
            if (hearing.size() == 1) return hearing.front()->Reading();
            // As long as a HEX frame, but no frame: ten bytes of 0x5A add up to 900 = 0x0384,
            // while the last two bytes read 0x5A5A.
            if (hearing.size() > 1) return QByteArray(12, '\x5A');  // two at once: noise
            return {};
        }
        // Rates without a command code are passed over. The units are looked up at the old rate,
        // which the port still has, and listen only at the new one afterwards.
        for (int b : ScanBauds)
            if (const auto code = BaudOpCode(b); code && w == Q(CommandPair(a, EnableBaud, *code)))
                for (Unit* u : At(a)) u->baud = b;
        // The length is tested first because byte 10, the new address, is read next. The command
        // is then rebuilt from the old and new address and compared whole.
        if (w.size() == 15 && w == Q(AddressWrite(a, static_cast<std::uint8_t>(w[10]))))
            for (Unit* u : At(a)) u->address = static_cast<std::uint8_t>(w[10]);
        return {};
    }
    // Runs on the timer, independent of any ask. Readings arrive only while the port is open and
    // at the unit's rate, so they can land among the answers the scan is waiting for until the
    // unit is quietened.
    void Stream() {
        if (!h_.link.IsOpen()) return;
        for (const auto& u : units)
            if (u.streaming && u.baud == Rate()) h_.link.Inject(u.Reading());
    }

    FlowTestHost& h_;
    QTimer stream_;
};

// One find the scan should report. The flags are given by position in the table: {7, 19200, Ascii,
// false, true, true} means no collision, a rate other than the start rate, and streaming when it
// was found.
struct Expected {
    std::uint8_t address;
    int baud;
    ReplyKind kind;
    bool collision = false, wrongRate = false, streaming = false, shared = false;
};

// One row of the scan table. Asks are counted from 1, so a 0 in stopAtAsk or unplugAtAsk never
// matches and means that it does not happen. An `end` of {} stands for a scan that ran to its end.
struct Scenario {
    const char* name;
    std::vector<Unit> units;
    std::vector<int> bauds;
    int startBaud = 9600;
    std::vector<Expected> found;
    FlowEnd end;  // Done: ran to its end
    QList<std::uint8_t> noiseOnce = {};
    int stopAtAsk = 0;    // Stop() at this ask
    int unplugAtAsk = 0;  // the device goes away at this ask
    bool portClosed = false;
};

// Wide margins: the in-memory port answers a wall millisecond later, 20 program ms.
constexpr int Margin = 200;
// Ten addresses in each pass, both ends included. The ask numbers in the table rest on this:
// changing the range moves the point at which a row stops or loses its port.
constexpr int First = 0, Last = 9;

}  // namespace

class BusScanTest : public QObject {
    Q_OBJECT
  private slots:
    void classifiesAnswers() {
        struct Row {
            const char* name;
            QByteArray bytes;
            ReplyKind kind;
            QString x, y, t;
            std::optional<std::uint8_t> other;
            bool complete;  // a whole answer: no need to wait for the line to go quiet
        };
        // All rows are classified as answers to an ask of address 7, so a well-formed answer from
        // 8 or 9 counts as garbled, with the address it came from reported beside it.
        Unit ascii{.address = 7, .mode = ReplyKind::Ascii};
        Unit accel{.address = 7, .mode = ReplyKind::Accel};
        QByteArray badSum = Q(BuildHexFrame(7, 100, 200, 30));
        // One flipped bit in the low byte of the sum is enough to make the frame invalid.
        badSum[11] = static_cast<char>(badSum[11] ^ 1);
        // Another firmware's header (and byte 4), its sum made right: a frame all the same.
        QByteArray otherHeader = Q(BuildHexFrame(7, 123, -45, 25));
        otherHeader[0] = '\x55', otherHeader[1] = '\xAA', otherHeader[2] = '\x01',
        otherHeader[4] = '\x11';
        {
            // The sum covers bytes 0 to 9 and is stored high byte first in bytes 10 and 11. It has
            // to be worked out after the header bytes are changed, or the frame would fail for its
            // sum and not test the header.
            unsigned sum = 0;
            for (int i = 0; i < 10; ++i) sum += static_cast<unsigned char>(otherHeader[i]);
            otherHeader[10] = static_cast<char>(sum >> 8);
            otherHeader[11] = static_cast<char>(sum & 0xFF);
        }
        QByteArray otherHeaderBadSum = otherHeader;
        otherHeaderBadSum[11] = static_cast<char>(otherHeaderBadSum[11] ^ 1);
        QByteArray badXor = accel.Reading();
        // Byte 5 is the plus sign of the first value. Its check digits stay as they were, so the
        // line is whole but does not agree with its check.
        badXor[5] = '9';
        // Whole and valid are separate matters: the acceleration line with a wrong check is
        // complete because its line end has come, while a HEX frame with a wrong sum is not, as
        // more bytes may follow. HEX values are hundredths: -5 gives "-0.05" and 32767 gives
        // "327.67".
        const Row rows[] = {
            {"nothing", {}, ReplyKind::Silent, {}, {}, {}, {}, false},
            {"hex of the address",
             Q(BuildHexFrame(7, -5, 32767, -25)),
             ReplyKind::Hex,
             "-0.05",
             "327.67",
             "-25",
             {},
             true},
            {"hex of another address",
             Q(BuildHexFrame(8, 0, 0, 0)),
             ReplyKind::Garbled,
             {},
             {},
             {},
             8,
             true},
            {"hex with a wrong sum", badSum, ReplyKind::Garbled, {}, {}, {}, {}, false},
            {"hex with another header",
             otherHeader,
             ReplyKind::Hex,
             "1.23",
             "-0.45",
             "25",
             {},
             true},
            {"hex with another header and a wrong sum",
             otherHeaderBadSum,
             ReplyKind::Garbled,
             {},
             {},
             {},
             {},
             false},
            {"hex cut short",
             Q(BuildHexFrame(7, 0, 0, 0)).left(11),
             ReplyKind::Garbled,
             {},
             {},
             {},
             {},
             false},
            {"two frames run together",
             Q(BuildHexFrame(7, 0, 0, 0)).repeated(2),
             ReplyKind::Garbled,
             {},
             {},
             {},
             {},
             false},
            {"ascii of the address",
             ascii.Reading(),
             ReplyKind::Ascii,
             "+01.23",
             "-04.56",
             "+25.0",
             {},
             true},
            {"ascii of another address",
             Unit{.address = 9, .mode = ReplyKind::Ascii}.Reading(),
             ReplyKind::Garbled,
             {},
             {},
             {},
             9,
             true},
            {"acceleration line", accel.Reading(), ReplyKind::Accel, {}, {}, {}, {}, true},
            {"acceleration line with a wrong check",
             badXor,
             ReplyKind::Garbled,
             {},
             {},
             {},
             {},
             true},
            {"text without its line end",
             "ADR=007 +01.23 -04.56 T=+25.0",
             ReplyKind::Garbled,
             {},
             {},
             {},
             {},
             false},
            {"noise",
             QByteArray("\xFF\x00\x68\x0C\x9A", 5),
             ReplyKind::Garbled,
             {},
             {},
             {},
             {},
             false},
        };
        // A row's {} for a text is a null QString, which compares equal to an empty one, so such
        // rows demand that no value is reported.
        for (const Row& r : rows) {
            const ScanReply got = ClassifyReply(7, r.bytes);
            QVERIFY2(got.kind == r.kind, r.name);
            QCOMPARE(got.x, r.x);
            QCOMPARE(got.y, r.y);
            QCOMPARE(got.temperature, r.t);
            QVERIFY2(got.otherAddress == r.other, r.name);
            // ReplyComplete is not told the address, so a frame from another sensor also ends the
            // wait.
            QVERIFY2(ReplyComplete(r.bytes) == r.complete, r.name);
        }
        // An acceleration line gives no angles, so its text is what the find has to show.
        QVERIFY(ClassifyReply(7, accel.Reading()).text.startsWith("$ACC,"));
    }

    void hearsTheAddressesOfAStream() {
        // Streams from two sensors with noise and a cut frame between: each address once.
        const QByteArray stream = QByteArray("\x01\x68", 2) + Q(BuildHexFrame(5, 1, 2, 3)) +
                                  Unit{.address = 9, .mode = ReplyKind::Ascii}.Reading() +
                                  Q(BuildHexFrame(6, 0, 0, 0)).left(7) +
                                  Q(BuildHexFrame(5, 4, 5, 6)) + "ADR=xyz\r\n";
        // Address 5 streams twice and is listed once. The seven bytes of address 6 and the
        // "ADR=xyz" line yield nothing, and the cut frame runs straight into the next whole one.
        QCOMPARE(HeardAddresses(stream), (std::vector<std::uint8_t>{5, 9}));
        // A frame is heard by its sum, whatever its header.
        QByteArray other = Q(BuildHexFrame(4, 0, 0, 0));
        other[0] = '\x00', other[1] = '\x00', other[2] = '\x00';
        // Clearing the header takes 0x68 + 0x0C = 0x74 off the sum, so the low sum byte drops by
        // as much. Changing that byte alone is right only while no borrow from the high byte is
        // needed.
        other[11] = static_cast<char>(other[11] - (0x68 + 0x0C));
        QCOMPARE(HeardAddresses(QByteArray("\x01", 1) + other + Q(BuildHexFrame(5, 1, 2, 3))),
                 (std::vector<std::uint8_t>{4, 5}));
        // A run of one byte value must not pass for frames: ten times 0x68 is 0x0410, but the sum
        // bytes read 0x6868 at every offset.
        QVERIFY(HeardAddresses(QByteArray(300, '\x68')).empty());
    }

    // Runs each row on a fresh host and bus, then checks the finds in order, the state the port
    // and readers are left in, and how often each address was asked.
    void scansTheBus() {
        // Finds are listed pass by pass, the start rate's first, then by address. In "stopped",
        // the ten addresses at 4800 take asks 1 to 10, so ask 13 falls early in the 19200 pass and
        // the sensor at address 9 is not expected. In "port lost", address 1 was heard before ask
        // 4 and is still reported.
        const std::vector<Scenario> table = {
            {"found", {{.address = 2}}, {9600}, 9600, {{2, 9600, ReplyKind::Hex}}, {}},
            {"silent", {}, {9600}, 9600, {}, {}},
            {"garbled: two sensors at one address",
             {{.address = 3}, {.address = 3}, {.address = 4}},
             {9600},
             9600,
             {{3, 9600, ReplyKind::Garbled, true}, {4, 9600, ReplyKind::Hex}},
             {}},
            {"noise once at a silent address", {}, {9600}, 9600, {}, {}, {4}},
            {"noise once at a sensor",
             {{.address = 4}},
             {9600},
             9600,
             {{4, 9600, ReplyKind::Hex}},
             {},
             {4}},
            {"wrong rate",
             {{.address = 5, .baud = 19200}, {.address = 1}},
             {9600, 19200},
             9600,
             {{1, 9600, ReplyKind::Hex}, {5, 19200, ReplyKind::Hex, false, true}},
             {}},
            {"start rate first, every output mode",
             {{.address = 1, .baud = 4800, .mode = ReplyKind::Ascii},
              {.address = 6, .baud = 38400, .mode = ReplyKind::Accel}},
             {4800, 38400},
             38400,
             {{6, 38400, ReplyKind::Accel}, {1, 4800, ReplyKind::Ascii, false, true}},
             {}},
            {"streaming sensors are quietened first",
             {{.address = 8, .streaming = true},
              {.address = 2},
              {.address = 7, .baud = 19200, .mode = ReplyKind::Ascii, .streaming = true}},
             {9600, 19200},
             9600,
             {{2, 9600, ReplyKind::Hex},
              {8, 9600, ReplyKind::Hex, false, false, true},
              {7, 19200, ReplyKind::Ascii, false, true, true}},
             {}},
            {"one address at two rates",
             {{.address = 3}, {.address = 3, .baud = 4800}},
             {4800, 9600},
             9600,
             {{3, 9600, ReplyKind::Hex, false, false, false, true},
              {3, 4800, ReplyKind::Hex, false, true, false, true}},
             {}},
            {"stopped",
             {{.address = 1, .baud = 4800}, {.address = 9, .baud = 19200}},
             {4800, 19200},
             4800,
             {{1, 4800, ReplyKind::Hex}},
             FlowEnd::Cancelled(QStringLiteral("扫描已停止")),
             {},
             13},
            {"port lost",
             {{.address = 1}},
             {9600},
             9600,
             {{1, 9600, ReplyKind::Hex}},
             FlowEnd::Failed(QStringLiteral("串口已断开,扫描停止")),
             {},
             0,
             4},
            {"port closed",
             {{.address = 1}},
             {9600},
             9600,
             {},
             FlowEnd::Refused(QStringLiteral("串口未打开,请先打开串口!")),
             {},
             0,
             0,
             true},
        };
        for (const Scenario& s : table) {
            const QByteArray name(s.name);
            FlowTestHost h;
            FakeBus bus(h);
            bus.units = s.units;
            bus.noiseOnce = s.noiseOnce;
            h.link.SetSettings(SettingsForBaud(QString::number(s.startBaud)));
            // Set so that the check after the scan can tell whether asking ten addresses disturbed
            // it.
            h.commands.SetLastAddress(2);
            if (s.portClosed) h.link.Close();
            BusScan scan(h);
            // Set only now because it needs the scan. It runs inside the scan's own write, so Stop
            // and Unplug hit the scan in the middle of an ask.
            bus.onAsk = [&](int n) {
                if (n == s.stopAtAsk) scan.Stop();
                if (n == s.unplugAtAsk) h.link.Unplug();
            };
            QList<ScanProgress> progress;
            int foundSignals = 0;
            QObject::connect(&scan, &BusScan::Progressed,
                             [&](const ScanProgress& p) { progress.append(p); });
            QObject::connect(&scan, &BusScan::Found, [&] { ++foundSignals; });
            ScanPlan plan;
            plan.bauds = s.bauds;
            plan.first = First;
            plan.last = Last;
            plan.marginMs = Margin;
            // Returns when the scan has ended; the hook and both signals run in the meantime, so
            // the lists they fill are complete from here on.
            const ScanOutcome o = scan.Run(plan);

            QVERIFY2(o.end == s.end, name + ": " + FlowEndKindName(o.end.kind) + " " +
                                         o.end.reason.toUtf8());
            // Checked before the loop: a failed QVERIFY2 leaves the test, so o.found[i] is never
            // read past its end.
            QVERIFY2(o.found.size() == s.found.size(), name);
            for (std::size_t i = 0; i < s.found.size(); ++i) {
                const ScanFind& f = o.found[i];
                const Expected& e = s.found[i];
                const QByteArray row = name + " #" + QByteArray::number(static_cast<int>(i));
                QVERIFY2(f.address == e.address && f.baud == e.baud, row);
                QVERIFY2(f.kind == e.kind, row);
                QVERIFY2(f.collision == e.collision && f.wrongRate == e.wrongRate, row);
                QVERIFY2(f.wasStreaming == e.streaming && f.sharedAddress == e.shared, row);
                // The rows leave readings at Unit's defaults, so all HEX finds must show the same
                // three values.
                if (e.kind == ReplyKind::Hex) {
                    QCOMPARE(f.x, QStringLiteral("1.23"));
                    QCOMPARE(f.y, QStringLiteral("-4.56"));
                    QCOMPARE(f.temperature, QStringLiteral("25"));
                }
            }
            // Found may be emitted more than once for the same find, but not less than once.
            QVERIFY2(foundSignals >= static_cast<int>(o.found.size()), name);
            // A refused scan must not write a byte and must tell the operator once. The row ends
            // here because the checks below expect at least one ask.
            if (s.portClosed) {
                QVERIFY(h.link.Writes().isEmpty());
                QCOMPARE(h.op.Messages(), QStringList{s.end.reason});
                continue;
            }
            // Whatever happened, the port is back at its rate, the readers as they were and
            // the address the program last talked to unchanged.
            QVERIFY2(h.link.Settings() == SettingsForBaud(QString::number(s.startBaud)), name);
            QVERIFY2(h.readers.Hex().IsEnabled(), name);
            QVERIFY2(!h.readers.Ascii().IsEnabled() && !h.readers.Calib().IsEnabled(), name);
            QVERIFY2(h.commands.LastAddress() == 2, name);
            QVERIFY2(!scan.Running(), name);
            // Every ask went out at the rate being scanned; the start rate is scanned first.
            QVERIFY2(!bus.asks.isEmpty(), name);
            if (std::find(s.bauds.begin(), s.bauds.end(), s.startBaud) != s.bauds.end())
                QVERIFY2(bus.asks.front().second == s.startBaud, name);
            QVERIFY2(!progress.isEmpty(), name);
            // The counts hold only for a scan that went through all passes; one that stopped or
            // lost its port leaves addresses unasked.
            if (s.end.IsDone()) {
                // A silent address is asked once, a garbled one three times, each pass once.
                for (int b : s.bauds)
                    for (int a = First; a <= Last; ++a) {
                        const auto n = bus.asks.count({static_cast<std::uint8_t>(a), b});
                        // Counted from the row's units, at this rate only: two sensors with
                        // address 3 at different rates do not collide and are asked once in each
                        // pass.
                        const bool twoHere =
                            std::count_if(s.units.begin(), s.units.end(), [&](const Unit& u) {
                                return u.address == a && u.baud == b;
                            }) > 1;
                        // A sensor or silent address with one noisy answer is asked again, but how
                        // often is left open here.
                        const bool noise = s.noiseOnce.contains(static_cast<std::uint8_t>(a));
                        QVERIFY2(n >= 1, name);
                        if (twoHere) QVERIFY2(n == 3, name);
                        if (!twoHere && !noise && n != 1) {
                            // Only a streaming sensor is asked more: once when it is quietened.
                            const bool streamed =
                                std::any_of(s.found.begin(), s.found.end(), [&](auto& e) {
                                    return e.address == a && e.baud == b && e.streaming;
                                });
                            QVERIFY2(streamed && n == 2, name);
                        }
                    }
                // Progress counts addresses, not asks: two rates give 2 * 10 = 20, and repeated
                // asks of a garbled address do not raise it.
                QCOMPARE(progress.back().done, progress.back().total);
                QCOMPARE(progress.back().total,
                         static_cast<int>(s.bauds.size()) * (Last - First + 1));
                QCOMPARE(progress.back().leftWallMs, 0LL);
                QVERIFY2(progress.front().leftWallMs > 0, name);
                QCOMPARE(static_cast<int>(o.passes.size()), static_cast<int>(s.bauds.size()));
            }
            // No ask may follow the one during which Stop was called.
            if (s.stopAtAsk) QCOMPARE(static_cast<int>(bus.asks.size()), s.stopAtAsk);
        }
    }

    // The second Run is called from inside the first, in the answer to ask 2. It must be refused
    // without disturbing the first, which goes on to ask 3 and ends there by its own Stop. The bus
    // has no units, so each address is silent.
    void refusesASecondScanWhileOneRuns() {
        FlowTestHost h;
        FakeBus bus(h);
        BusScan scan(h);
        std::optional<ScanOutcome> inner;
        bus.onAsk = [&](int n) {
            if (n == 2) inner = scan.Run({});
            if (n == 3) scan.Stop();
        };
        ScanPlan plan;
        plan.bauds = {9600};
        plan.marginMs = Margin;
        const ScanOutcome outer = scan.Run(plan);
        // Ask 2 must have been reached, or there is no inner outcome to read.
        QVERIFY(inner);
        QCOMPARE(inner->end, FlowEnd::Refused(QStringLiteral("扫描正在进行")));
        QCOMPARE(outer.end, FlowEnd::Cancelled(QStringLiteral("扫描已停止")));
    }

    // A sensor set to 19200 while the program works at 9600: Recheck finds it, and SetBaud works
    // from that find.
    void recoversAForgottenRate() {
        FlowTestHost h;
        FakeBus bus(h);
        bus.units = {{.address = 5, .baud = 19200}};
        BusScan scan(h);
        const auto found = scan.Recheck(5, 19200, Margin);
        QVERIFY(found);
        // Recheck went to 19200 for its ask and has to bring the port back.
        QCOMPARE(h.link.Settings(), QStringLiteral("9600,N,8,1"));

        // A rate the sensor has no command for is turned down with a text for the operator.
        const Recovery refused = scan.SetBaud(*found, 2400, Margin);
        QVERIFY(!refused.done);
        QCOMPARE(refused.text, QStringLiteral("传感器不能设为2400波特率"));

        // Clears away the writes made so far, so that the search below sees only those of the
        // second SetBaud.
        h.link.TakeWrites();
        const Recovery r = scan.SetBaud(*found, 9600, Margin);
        QVERIFY2(r.done, qPrintable(r.text));
        QCOMPARE(r.text, QStringLiteral("5号地址传感器已改为9600波特率"));
        // The scripted sensor takes the command only at its old rate, so this also shows that the
        // port was at 19200 when it was sent.
        QCOMPARE(bus.units[0].baud, 9600);
        QVERIFY(r.find && r.find->baud == 9600 && r.find->kind == ReplyKind::Hex);
        // The command left at the rate the sensor listened at; the check at the new one.
        const auto& w = h.link.Writes();
        const auto& at = h.link.WriteSettings();
        // The two lists run in step: at[i] is the port's setting when w[i] was written. A command
        // that was never written gives -1, which must be caught before it is used as an index.
        const int pair = static_cast<int>(w.indexOf(Q(CommandPair(5, EnableBaud, OpBaud9600))));
        QVERIFY(pair >= 0);
        QCOMPARE(at[pair], QStringLiteral("19200,N,8,1"));
        QCOMPARE(at.back(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(h.link.Settings(), QStringLiteral("9600,N,8,1"));
        QVERIFY(h.readers.Hex().IsEnabled());
    }

    // Writes a new address to a sensor found at 40. `taken` holds the addresses known to be in
    // use, `answers` what the operator replies, and `questions` how often he should be asked.
    void recoversAnUnknownAddress() {
        struct Row {
            const char* name;
            std::vector<Unit> units;
            std::uint8_t to;
            std::vector<std::uint8_t> taken;
            std::deque<bool> answers;
            bool done;
            int questions;
            QString text;
        };
        // A target in `taken` or a collision at the old address leads to one question, and a no
        // sends nothing and leaves the text empty. With the sensor gone there is nothing to ask
        // about: the command goes out, and the missing answer at 41 is what reports the failure.
        const Row rows[] = {
            {"new address",
             {{.address = 40, .baud = 4800}},
             41,
             {2},
             {},
             true,
             0,
             "40号地址传感器已改为地址41"},
            {"address taken, cancelled",
             {{.address = 40}, {.address = 2}},
             2,
             {2},
             {false},
             false,
             1,
             ""},
            {"two sensors at the address, cancelled",
             {{.address = 40}, {.address = 40}},
             41,
             {},
             {false},
             false,
             1,
             ""},
            {"sensor gone", {}, 41, {}, {}, false, 0, "40号地址传感器写地址后在地址41没有正确应答"},
        };
        for (const Row& row : rows) {
            FlowTestHost h;
            FakeBus bus(h);
            bus.units = row.units;
            h.op.answers = row.answers;
            BusScan scan(h);
            // The find is made by hand rather than by a scan, so that a row can offer one for a
            // sensor that is no longer on the bus.
            ScanFind f;
            f.address = 40;
            f.baud = row.units.empty() ? 9600 : row.units[0].baud;
            f.kind = ReplyKind::Hex;
            // True only for the row with both units at 40; in the "address taken" row the second
            // unit is at 2.
            f.collision = row.units.size() == 2 && row.units[1].address == 40;
            h.link.TakeWrites();
            const Recovery r = scan.WriteAddress(f, row.to, Margin, row.taken);
            QVERIFY2(r.done == row.done, row.name);
            QVERIFY2(r.text == row.text, qPrintable(r.text));
            QVERIFY2(h.op.asked.size() == row.questions, row.name);
            const bool sent = h.link.Writes().contains(Q(AddressWrite(40, row.to)));
            // Holds because the table's operator answers no to each question: a row that asks must
            // not write. A row with a yes would need its own expectation here.
            QVERIFY2(sent == (row.questions == 0), row.name);
            if (row.done) {
                QCOMPARE(bus.units[0].address, row.to);
                QVERIFY(r.find && r.find->address == row.to && r.find->baud == f.baud);
            }
            // Also after the first row, where the write and its check had to be made at 4800.
            QCOMPARE(h.link.Settings(), QStringLiteral("9600,N,8,1"));
        }
    }
};

// Makes a QCoreApplication without a GUI: enough for the event loop that the stream timer needs,
// and no display is required.
QTEST_GUILESS_MAIN(BusScanTest)
#include "BusScanTest.moc"

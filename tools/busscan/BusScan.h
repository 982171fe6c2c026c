// Bus commissioning ("总线扫描"): finds every sensor on the line. For each chosen line rate it
// asks every address of a range for one reading (the single-output command, which every
// sensor answers with one reading in its output mode) and lists who answered: address, rate,
// output mode, values. An address whose every answer comes out garbled has two sensors
// answering at once; a sensor that answers at a rate other than the port's at the start has a
// forgotten rate. Such a sensor can be set to a chosen rate, or given a new address, and is
// then checked again.
//
// Before asking, the flow listens at every chosen rate: a sensor in continuous output would
// talk over the answers of the others, so each one heard (its address is in its HEX frames
// and ASCII lines) is sent the single-output command first. The scan therefore leaves every
// sensor it reached in single output: the recovery steps that follow need the line quiet. The
// main window's status line then says so (ScanEndHint).
#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "FlowEnd.h"
#include "FlowHost.h"

namespace tiltlink {

// The line rates the program can set on its port, slowest first.
inline constexpr std::array<int, 6> ScanBauds = {1200, 2400, 4800, 9600, 19200, 38400};
// The operation code of the baud command for a rate; nullopt for a rate a sensor cannot be
// told to take (1200, 2400 and anything else).
std::optional<std::uint8_t> BaudOpCode(int baud);

// Wire times, program milliseconds: 10 bits per byte.
double ByteMs(int baud);
// How long one ask may take before the address counts as silent: the 7-byte command and a
// 12-byte HEX answer on the wire, plus the margin (adapter and operating-system latency).
int AskTimeoutMs(int baud, int marginMs);
// What one address may cost in a scan, the figure the scan is held to: the ask time-out plus
// a fixed allowance for the program's own work per address and the rare repeated ask.
inline constexpr int ScanAllowanceMs = 5;
int AddressBudgetMs(int baud, int marginMs);
// How long the flow listens at each rate for sensors in continuous output: longer than the
// slowest output period (2 readings a second) plus one frame at the slowest rate.
inline constexpr int ListenMs = 700;

struct ScanPlan {
    std::vector<int> bauds{ScanBauds.begin(), ScanBauds.end()};
    int first = 0, last = 255;  // address range, both included
    int marginMs = 20;
};

enum class ReplyKind { Hex, Ascii, Accel, Garbled, Silent };
// "HEX", "ASCII", "加速度", "乱码", "无应答".
QString ReplyKindText(ReplyKind kind);

// One answer to an ask, decoded.
struct ScanReply {
    ReplyKind kind = ReplyKind::Silent;
    QString x, y, temperature;  // as shown: "0.00" angles, whole degrees (HEX) or as sent
    QString text;               // the acceleration line, or what was wrong with a garbled one
    // A valid frame or line from another address: a sensor still in continuous output.
    std::optional<std::uint8_t> otherAddress;
};
// Decodes what came back for an ask of the address. Pure; any bytes are safe.
ScanReply ClassifyReply(std::uint8_t address, const QByteArray& bytes);
// True when the bytes are a whole answer (a valid HEX frame, or a text line with its CR LF),
// so the ask need not wait for the line to go quiet.
bool ReplyComplete(const QByteArray& bytes);
// Addresses of the valid HEX frames and ASCII lines anywhere in a stream, each once, in the
// order first heard.
std::vector<std::uint8_t> HeardAddresses(const QByteArray& bytes);

struct ScanFind {
    std::uint8_t address = 0;
    int baud = 0;
    ReplyKind kind = ReplyKind::Silent;  // the output mode, Garbled when never understood
    QString x, y, temperature, text;
    QByteArray bytes;            // the last answer as received
    int asks = 0;                // how often the address was asked
    int garbled = 0;             // how many answers came out garbled
    bool collision = false;      // every answer garbled: two sensors answer at once
    bool sharedAddress = false;  // the same address also answers at another rate
    bool wrongRate = false;      // answers at a rate other than the port's at the start
    bool wasStreaming = false;   // was heard in continuous output before the scan
    bool Conflict() const { return collision || sharedAddress; }
};

struct RatePass {
    int baud = 0;
    int asked = 0;           // addresses asked
    bool quiet = true;       // nothing on the line after the quietening
    long long wallMs = 0;    // the asks of this rate, wall time
    long long budgetMs = 0;  // asked x AddressBudgetMs, program time
};

struct ScanOutcome {
    std::vector<ScanFind> found;
    std::vector<RatePass> passes;
    int startBaud = 0;
    // Done when it ran to its end; refused (closed port, no rate, a scan already going),
    // cancelled ("停止扫描") or failed (the port lost) with the reason otherwise.
    FlowEnd end;
    long long wallMs = 0;
};

// What the scan left on the line and how to go on, for the main window's status line: the
// rate of the port, the readers that run, which addresses were streaming before and now stand
// in single output, and how to get their output back. `readers`: the readers running, as
// ReaderSwitch::RunningText gives them.
QString ScanEndHint(const ScanOutcome& outcome, const QString& readers);

struct ScanProgress {
    int done = 0, total = 0;  // asks
    int baud = 0;
    int address = -1;  // being asked; -1 while listening
    int found = 0;
    long long elapsedWallMs = 0, leftWallMs = 0;  // the estimate of the time left
};

// What a recovery step did.
struct Recovery {
    bool done = false;
    QString text;                  // what to tell the operator
    std::optional<ScanFind> find;  // the sensor as checked afterwards
};

class BusScan : public QObject {
    Q_OBJECT
  public:
    explicit BusScan(FlowHost& host) : host_(host) {}

    // "开始扫描". The readers are paused and the port leaves its rate meanwhile; both are back
    // as they were when it returns, also after Stop() or a lost port.
    ScanOutcome Run(const ScanPlan& plan);
    // "停止": the scan ends after the ask under way.
    void Stop();
    bool Running() const { return running_; }

    // Asks one address at one rate again (with repeats on a garbled answer); the port is
    // back at its rate afterwards.
    std::optional<ScanFind> Recheck(std::uint8_t address, int baud, int marginMs);
    // Sends the baud command at the rate the sensor answers, then checks it at the new rate.
    Recovery SetBaud(const ScanFind& find, int targetBaud, int marginMs);
    // Sends the address write at the rate the sensor answers, then checks the new address.
    // `taken`: addresses already answering, so a clash is asked about first.
    Recovery WriteAddress(const ScanFind& find, std::uint8_t newAddress, int marginMs,
                          const std::vector<std::uint8_t>& taken = {});

  signals:
    void Progressed(const tiltlink::ScanProgress& progress);
    void Found(const tiltlink::ScanFind& find);

  private:
    struct Session;
    struct Rate;
    class Tally;
    // Why a scan or a recovery step cannot start now (a scan under way, the port closed);
    // empty when it can.
    QString Refusal() const;
    // The steps of a scan: every rate listened to and quietened, then every address asked at
    // each rate.
    std::vector<Rate> ListenEveryRate(const std::vector<int>& bauds, int marginMs, int startBaud,
                                      Tally& tally, const ScanOutcome& o);
    void AskEveryAddress(const Rate& rate, int first, int last, Tally& tally, ScanOutcome& o);
    // One address asked at a rate of the scan, the find marked as that rate marks it.
    std::optional<ScanFind> AskAt(std::uint8_t address, const Rate& rate);
    QByteArray Ask(std::uint8_t address, int baud, int marginMs);
    std::optional<ScanFind> AskAddress(std::uint8_t address, int baud, int marginMs);
    bool SetRate(int baud);
    void Quieten(const std::vector<std::uint8_t>& addresses, int baud, int marginMs);
    bool ListenAndQuieten(int baud, int marginMs, std::vector<std::uint8_t>* streaming);
    QByteArray Listen(int ms);
    bool LinkUp() const;
    // Neither stopped nor the port lost.
    bool Going() const;

    FlowHost& host_;
    bool running_ = false;
    bool stop_ = false;
    bool lost_ = false;
};

}  // namespace tiltlink

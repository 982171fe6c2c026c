// The antenna pitch adjustment: a pitch data file, one pitch line per press while the antenna
// is swept, the first adjustment that computes and downloads the three adjustment values, the
// second adjustment that replaces the installation deviation angle, and the cancel.
#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "FlowHost.h"

namespace tiltlink {

struct AntennaOutcome {
    // Label46: "转动控件版本号:" and the version once the calculation returned; empty when the
    // label keeps its text.
    QString version;
    std::array<float, 3> values{};  // the three values of the block, when one was built
    bool downloaded = false;
    FlowEnd end;  // how the flow ended: Done when the block went out
};

class AntennaFlow : public QObject {
    Q_OBJECT
  public:
    explicit AntennaFlow(FlowHost& host) : host_(host) {}

    // "创建文件" (Command69; the path as typed in Text21): the pitch data file, made anew with
    // its empty line, becomes the file of the pitch lines. A path without a folder or a file
    // name, or one that cannot be made, is told to the operator and leaves no file for the
    // pitch lines.
    bool CreateFile(const QString& pitchPath);
    // "天线俯仰记录" (Command67): arms the next HEX frame; without a file it says so instead.
    bool RecordPitch();
    // "初次调整" (Command68 with the pitch data path of Text21).
    AntennaOutcome FirstAdjustment(const QString& pitchPath);
    // "再次调整" (Command72 with the installation deviation angle typed in Text20): values 1
    // and 3 of the last first adjustment, the typed angle as value 2.
    AntennaOutcome SecondAdjustment(const QString& angleText);
    // "取消调整" (Command70).
    void CancelAdjustment();

    float AdjustParam1() const { return adjustParam1_; }
    float AdjustParam3() const { return adjustParam3_; }

    // The adjustment block of three values; nullopt when a value is not a finite single.
    static std::optional<Bytes> AdjustmentBlock(std::uint8_t address,
                                                const std::array<double, 3>& values,
                                                QString* error);

  private:
    AntennaOutcome Stop(AntennaOutcome o, FlowEnd end);
    // Sends a block and records it: the adjustment's row, then the download's. recordFile:
    // the pitch data of the first adjustment; empty for the second.
    bool Send(AntennaOutcome& o, const Bytes& block, const QString& recordFile);

    FlowHost& host_;
    float adjustParam1_ = 0.0f, adjustParam3_ = 0.0f;
};

}  // namespace tiltlink

// Recording of readings: the continuous record and the four one-shot record lines that the
// calibrations arm. Every line is written by opening, appending and closing the file, so a
// file is never held open and lines already written survive any later failure.
#pragma once
#include <QString>
#include <QStringList>

#include "DialogMemory.h"
#include "HexFeed.h"
#include "Readers.h"
#include "UserPaths.h"

namespace tiltlink {

struct RecordState {
    bool ContinuousRecordOn = false;
    QString ContinuousRecordPath;  // as typed in Text14
    bool OrthoRecordPending = false;
    int OrthoFaceIndex = 0;
    QString OrthoRecordPath;
    bool AntennaRecordPending = false;
    QString AntennaRecordPath;
    bool AccelRecordPending = false;
    int AccelRecordNumber = 1;
    QString AccelRecordPath;
};

struct RecordOutcome {
    QString file;          // where the line really went (native path)
    QString error;         // empty on success
    bool resumed = false;  // the first line written after the file could not be written
    bool ok() const { return error.isEmpty(); }
};

class Recorder {
  public:
    // The orthogonal hook writes to the file last chosen in the orthogonal tab's dialog at the
    // moment of writing; without dialogs it writes to the path it was armed with.
    explicit Recorder(const UserPaths& paths, const DialogMemory* dialogs = nullptr)
        : paths_(paths), dialogs_(dialogs) {}
    RecordState& State() { return state_; }
    const RecordState& State() const { return state_; }
    const UserPaths& Paths() const { return paths_; }

    // Starts continuous recording into the file of the path as typed (in Text14): the folder
    // is created when missing, the file emptied, one empty line written. On failure recording
    // stays off.
    RecordOutcome StartContinuous(const QString& typedPath);
    void StopContinuous() {
        state_.ContinuousRecordOn = false;
        continuousFailing_ = false;
    }

    // One-shot records: each is armed by its button and served by the next reading.
    // ArmOrthoRecord advances the face counter first and returns it.
    int ArmOrthoRecord();
    void ResetOrthoFaces() { state_.OrthoFaceIndex = 0; }
    // The antenna pitch record: its file is set by "创建文件" and "初次调整"; arming without a
    // file arms nothing and returns false, so the button can say so.
    void SetAntennaRecordPath(const QString& path) { state_.AntennaRecordPath = path; }
    bool ArmAntennaRecord();
    void ArmAccelRecord(const QString& path);

    // The hooks of a HEX frame taken, in the order orthogonal, continuous, antenna; each
    // returns what it wrote, nothing when it was not armed. A failed continuous record stops
    // continuous recording so the user is told once, not at every frame.
    using HexHook = std::function<std::optional<RecordOutcome>(const HexView&)>;
    std::vector<std::pair<QString, HexHook>> HexHooks();
    // All hooks of one frame, in order.
    QList<RecordOutcome> OnHexFrame(const HexView& view);
    // The hook of a calibration-output read.
    std::optional<RecordOutcome> OnCalibRead(const QByteArray& read);

  private:
    RecordOutcome Append(const QString& typedPath, const std::string& line);

    std::optional<RecordOutcome> OrthoHook(const HexView& v);
    std::optional<RecordOutcome> ContinuousHook(const HexView& v);
    std::optional<RecordOutcome> AntennaHook(const HexView& v);

    const UserPaths& paths_;
    const DialogMemory* dialogs_;
    bool continuousFailing_ = false;  // the last continuous line could not be written
    RecordState state_;
};

// Adds the record hooks to a HEX reading as sinks, in their order; report gets every line
// written or failed.
void AddRecordSinks(HexFeed& reading, Recorder& recorder,
                    std::function<void(const RecordOutcome&)> report);

}  // namespace tiltlink

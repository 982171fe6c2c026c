// Recording of readings: the continuous record and the four one-shot record lines that the
// calibrations arm. Every line is written by opening, appending and closing the file, so a
// file is never held open and lines already written survive any later failure.
#pragma once
#include <QString>
#include <QStringList>

#include "Readers.h"
#include "UserPaths.h"

namespace tiltlink {

struct RecordState {
    bool ContinuousRecordOn = false;
    QString ContinuousRecordPath;  // as typed in Text14
    bool OrthoRecordPending = false;
    int OrthoFaceIndex = 0;
    QString OrthoRecordPath;
    QString OrthoDialogFileName;  // the file last chosen in the orthogonal panel's dialog
    bool AntennaRecordPending = false;
    QString AntennaRecordPath;
    bool AccelRecordPending = false;
    int AccelRecordNumber = 1;
    QString AccelRecordPath;
};

struct RecordOutcome {
    QString file;   // where the line really went (native path)
    QString error;  // empty on success
    bool ok() const { return error.isEmpty(); }
};

class Recorder {
  public:
    explicit Recorder(const UserPaths& paths) : paths_(paths) {}
    RecordState& State() { return state_; }
    const RecordState& State() const { return state_; }
    const UserPaths& Paths() const { return paths_; }

    // Starts continuous recording into the file named by text14 (the folder is created when
    // missing, the file emptied, one empty line written). On failure recording stays off.
    RecordOutcome StartContinuous(const QString& text14);
    void StopContinuous() { state_.ContinuousRecordOn = false; }

    // The hooks of a HEX frame taken, in the order orthogonal, continuous, antenna. A hook
    // that cannot write reports it; a failed continuous record stops continuous recording so
    // the user is told once, not at every frame.
    QList<RecordOutcome> OnHexFrame(const HexView& view);
    // The hook of a calibration-output read.
    std::optional<RecordOutcome> OnCalibRead(const QByteArray& read);

  private:
    RecordOutcome Append(const QString& typedPath, const std::string& line);

    const UserPaths& paths_;
    RecordState state_;
};

}  // namespace tiltlink

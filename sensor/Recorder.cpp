/*
 * Writes readings to files as flags in the shared RecordState ask for them. Callers arm a one-shot
 * flag through State(); the next HEX frame or calibration read then formats its line and passes it
 * to Append. One-shot flags drop after one attempt, while the continuous flag stays up until a
 * write fails or recording is stopped or restarted.
 */
#include "Recorder.h"

#include "RecordFormats.h"

namespace tiltlink {

RecordOutcome Recorder::Append(const QString& typedPath, const std::string& line) {
    RecordOutcome r;
    r.file = paths_.Resolve(typedPath);
    if (r.file.isEmpty()) {
        r.error = QStringLiteral("没有记录文件");
        return r;
    }
    r.error = AppendToFile(r.file, QByteArray::fromStdString(line));
    return r;
}

RecordOutcome Recorder::StartContinuous(const QString& text14) {
    RecordOutcome r;
    r.file = paths_.Resolve(text14);
    // Cleared before the checks, so a failed restart also ends a recording that was already
    // running.
    state_.ContinuousRecordOn = false;
    if (UserPaths::FileNamePart(text14).trimmed().isEmpty()) {
        r.error = QStringLiteral("请在路径后写上文件名");
        return r;
    }
    const QString folder = UserPaths::FolderPart(text14);
    if (!folder.isEmpty()) {
        r.error = EnsureFolder(paths_.Resolve(folder));
        if (!r.ok()) return r;
    }
    r.error = CreateFileWith(r.file, QByteArray::fromStdString(RecordFileHead()));
    if (!r.ok()) return r;
    state_.ContinuousRecordOn = true;
    // Kept as typed, since Append resolves it again for each line.
    state_.ContinuousRecordPath = text14;
    return r;
}

QList<RecordOutcome> Recorder::OnHexFrame(const HexView& v) {
    QList<RecordOutcome> out;
    const std::string x = v.x.toStdString(), y = v.y.toStdString(), t = v.temperature.toStdString();
    if (state_.OrthoRecordPending) {
        // The dialog's file is taken when the frame arrives, so a choice made after arming still
        // counts.
        state_.OrthoRecordPath = state_.OrthoDialogFileName;
        out.append(Append(state_.OrthoRecordPath, OrthoRecordLine(state_.OrthoFaceIndex, x, y)));
        state_.OrthoRecordPending = false;
    }
    if (state_.ContinuousRecordOn) {
        auto r = Append(state_.ContinuousRecordPath, ContinuousRecordLine(x, y, t));
        if (!r.ok()) state_.ContinuousRecordOn = false;
        out.append(r);
    }
    if (state_.AntennaRecordPending) {
        out.append(Append(state_.AntennaRecordPath, AntennaRecordLine(x, y)));
        state_.AntennaRecordPending = false;
    }
    return out;
}

std::optional<RecordOutcome> Recorder::OnCalibRead(const QByteArray& read) {
    // Nothing armed gives nullopt, unlike an outcome with an empty error, which means a line was
    // written.
    if (!state_.AccelRecordPending) return std::nullopt;
    auto r = Append(state_.AccelRecordPath,
                    AccelRecordLine(state_.AccelRecordNumber, read.toStdString()));
    state_.AccelRecordPending = false;
    // A line that could not be written keeps its number for the next try, so numbers stay
    // consecutive in the file.
    if (r.ok()) ++state_.AccelRecordNumber;
    return r;
}

}  // namespace tiltlink

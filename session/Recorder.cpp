/*
 * Turns readings into lines of text files. A record is first armed or switched on, which sets a
 * flag and a path in the shared RecordState; the next HEX frame or calibration read finds the flag
 * in its hook, builds the line and hands it to Append. The one-shot hooks clear their flag, while
 * the continuous one stays set until recording is stopped or started anew. Failures come back as
 * text in RecordOutcome, and an empty optional means there is nothing to report.
 */
#include "Recorder.h"

#include <QCoreApplication>

#include "RecordFormats.h"

namespace tiltlink {

RecordOutcome Recorder::Append(const QString& typedPath, const std::string& line) {
    RecordOutcome r;
    r.file = paths_.Resolve(typedPath);
    if (r.file.isEmpty()) {
        r.error = QCoreApplication::translate("Recorder", "没有记录文件");
        return r;
    }
    r.error = AppendToFile(r.file, QByteArray::fromStdString(line));
    return r;
}

RecordOutcome Recorder::StartContinuous(const QString& typedPath) {
    RecordOutcome r;
    r.file = paths_.Resolve(typedPath);
    // Switched off before the checks, so every early return leaves recording off, even when an
    // earlier one was running.
    state_.ContinuousRecordOn = false;
    continuousFailing_ = false;
    if (UserPaths::FileNamePart(typedPath).trimmed().isEmpty()) {
        r.error = QCoreApplication::translate("Recorder", "请在路径后写上文件名");
        return r;
    }
    const QString folder = UserPaths::FolderPart(typedPath);
    if (!folder.isEmpty()) {
        r.error = EnsureFolder(paths_.Resolve(folder));
        if (!r.ok()) return r;
    }
    r.error = CreateFileWith(r.file, QByteArray::fromStdString(RecordFileHead()));
    if (!r.ok()) return r;
    state_.ContinuousRecordOn = true;
    // The typed path is kept, because Append resolves it again for each line.
    state_.ContinuousRecordPath = typedPath;
    return r;
}

int Recorder::ArmOrthoRecord() {
    state_.OrthoRecordPending = true;
    if (dialogs_) state_.OrthoRecordPath = dialogs_->File(CommonDialog::Orthogonal);
    // After ResetOrthoFaces the first call stores and returns 1.
    state_.OrthoFaceIndex = static_cast<std::int16_t>(state_.OrthoFaceIndex + 1);
    return state_.OrthoFaceIndex;
}

bool Recorder::ArmAntennaRecord() {
    if (state_.AntennaRecordPath.trimmed().isEmpty()) return false;
    state_.AntennaRecordPending = true;
    return true;
}

void Recorder::ArmAccelRecord(const QString& path) {
    state_.AccelRecordPending = true;
    state_.AccelRecordPath = path;
}

std::optional<RecordOutcome> Recorder::OrthoHook(const HexView& v) {
    if (!state_.OrthoRecordPending) return std::nullopt;
    if (dialogs_) state_.OrthoRecordPath = dialogs_->File(CommonDialog::Orthogonal);
    // Cleared before the write, so a line that fails is reported once and not tried again at the
    // next frame.
    state_.OrthoRecordPending = false;
    return Append(state_.OrthoRecordPath, OrthoRecordLine(state_.OrthoFaceIndex, v.xText, v.yText));
}

std::optional<RecordOutcome> Recorder::ContinuousHook(const HexView& v) {
    if (!state_.ContinuousRecordOn) return std::nullopt;
    auto r = Append(state_.ContinuousRecordPath,
                    ContinuousRecordLine(v.xText, v.yText, v.temperatureText));
    // Recording goes on through a failure (a full disk, a folder gone): the lines of the
    // outage are absent, the file holds whole lines only, and the first line that can be
    // written again goes on after the last one. The operator is told once when it starts
    // failing and once when it writes again.
    if (!r.ok()) {
        // If frames 2 and 3 of 4 fail, frame 2 returns the error, frame 3 returns nothing and
        // frame 4 returns with resumed set.
        if (continuousFailing_) return std::nullopt;
        continuousFailing_ = true;
        return r;
    }
    r.resumed = continuousFailing_;
    continuousFailing_ = false;
    return r;
}

std::optional<RecordOutcome> Recorder::AntennaHook(const HexView& v) {
    if (!state_.AntennaRecordPending) return std::nullopt;
    state_.AntennaRecordPending = false;
    // SetAntennaRecordPath can change the path between arming and this frame, so it is tested
    // again.
    if (state_.AntennaRecordPath.trimmed().isEmpty())
        return RecordOutcome{
            {}, QCoreApplication::translate("Recorder", "还没有俯仰数据文件,请先按\"创建文件\"")};
    return Append(state_.AntennaRecordPath, AntennaRecordLine(v.xText, v.yText));
}

std::vector<std::pair<QString, Recorder::HexHook>> Recorder::HexHooks() {
    return {
        {QStringLiteral("orthogonal record"), [this](const HexView& v) { return OrthoHook(v); }},
        {QStringLiteral("continuous record"),
         [this](const HexView& v) { return ContinuousHook(v); }},
        {QStringLiteral("antenna record"), [this](const HexView& v) { return AntennaHook(v); }}};
}

QList<RecordOutcome> Recorder::OnHexFrame(const HexView& v) {
    QList<RecordOutcome> out;
    for (const auto& hook : HexHooks())
        if (auto r = hook.second(v)) out.append(*r);
    return out;
}

void AddRecordSinks(HexFeed& reading, Recorder& recorder,
                    std::function<void(const RecordOutcome&)> report) {
    for (auto& [name, hook] : recorder.HexHooks())
        reading.AddSink(name, [hook = hook, report](const HexView& v) {
            if (auto r = hook(v)) report(*r);
        });
}

std::optional<RecordOutcome> Recorder::OnCalibRead(const QByteArray& read) {
    if (!state_.AccelRecordPending) return std::nullopt;
    auto r = Append(state_.AccelRecordPath,
                    AccelRecordLine(state_.AccelRecordNumber, read.toStdString()));
    // A failure disarms the record too, so another try needs ArmAccelRecord again.
    state_.AccelRecordPending = false;
    // A line that could not be written keeps its number for the next try, so numbers stay
    // consecutive in the file.
    if (r.ok()) ++state_.AccelRecordNumber;
    return r;
}

}  // namespace tiltlink

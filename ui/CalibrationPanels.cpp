#include "CalibrationPanels.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

#include "Calc.h"
#include "CommandPanel.h"
#include "Downloads.h"
#include "FigureWindow.h"
#include "Form1Layout.h"
#include "NumberRule.h"
#include "OpCodes.h"
#include "RecordFormats.h"
#include "Status.h"

namespace tiltlink::ui {

static const QString TextFilter = QStringLiteral("文本文件(*.txt)|*.txt");
static const QString ComponentError = QStringLiteral("调用控件错误,请检查数据!");

CalibrationPanels::CalibrationPanels(WindowContext& ctx) : ctx_(ctx) {
    auto& ui = ctx_.ui;
    connect(ui.Command51, &QPushButton::clicked, this, &CalibrationPanels::OnCreatePrecisionFile);
    connect(ui.Command57, &QPushButton::clicked, this, &CalibrationPanels::OnAccelOutput);
    connect(ui.Command49, &QPushButton::clicked, this, &CalibrationPanels::OnRecordAccel);
    connect(ui.Command45, &QPushButton::clicked, this, &CalibrationPanels::OnAngleCompensation);
    connect(ui.Command56, &QPushButton::clicked, this, &CalibrationPanels::OnCreateOrthoFile);
    connect(ui.Command54, &QPushButton::clicked, this, &CalibrationPanels::OnRecordFace);
    connect(ui.Command55, &QPushButton::clicked, this, &CalibrationPanels::OnOrthoCompensation);
    connect(ui.Command65, &QPushButton::clicked, this,
            [this] { CancelOrthogonal(ctx_.commands, ctx_.state.SensorAddress); });
    connect(ui.Command73, &QPushButton::clicked, this,
            [this] { CancelZero(ctx_.commands, ctx_.state.SensorAddress); });
    connect(ui.Command79, &QPushButton::clicked, this,
            [this] { ctx_.state.TiltCheckPending = true; });
    for (QPushButton* b : ui.Command81)
        connect(b, &QPushButton::clicked, this, &CalibrationPanels::OnCloseFigure);
    ctx_.closeFigures = [this] {
        const auto open = figures_;
        figures_.clear();  // closing a figure calls back here; the list is already empty then
        for (const auto& f : open)
            if (f) f->close();
    };
}

CalibrationPort CalibrationPanels::Port() {
    return {ctx_.link, ctx_.waits, ctx_.commands, *ctx_.op, ctx_.Timer1};
}

QList<FigureWindow*> CalibrationPanels::Figures() const {
    QList<FigureWindow*> out;
    for (const auto& f : figures_)
        if (f) out.append(f);
    return out;
}

QString CalibrationPanels::FaceCaption(int i) {
    switch (i) {
        case 1:
            return QStringLiteral("记录零面数据2");
        case 2:
            return QStringLiteral("记录左侧面数据1");
        case 3:
            return QStringLiteral("记录左侧面数据2");
        default:
            return QStringLiteral("记录斜面数据%1").arg(i - 3);
    }
}

bool CalibrationPanels::CreateRecordFile(const QString& file) {
    const QString error = CreateFileWith(file, QByteArray::fromStdString(RecordFileHead()));
    if (error.isEmpty()) return true;
    // The file was not made: say so, or every record after this would go nowhere.
    ctx_.op->Message(
        QStringLiteral("无法创建文件 %1: %2").arg(QDir::toNativeSeparators(file), error));
    return false;
}

// ---- precision ----

void CalibrationPanels::OnCreatePrecisionFile() {
    // Replacing an existing record file asks first: a finished calibration's data is precious.
    const auto file =
        ctx_.op->SaveFile(QStringLiteral("KB417精度标定文件保存为"), TextFilter, true);
    if (!file) return;
    dialog1File_ = *file;
    ctx_.recorder.State().AccelRecordPath = *file;
    if (!CreateRecordFile(*file)) return;
    accelRecordCount_ = 0;
    ctx_.status(QStringLiteral("精度标定文件: %1").arg(*file));
}

void CalibrationPanels::OnAccelOutput() {
    ctx_.ui.SSTab1->setCurrentIndex(2);
    ctx_.Timer4.SetEnabled(true);
    if (ctx_.Timer2.IsEnabled())
        ctx_.Timer2.SetEnabled(false);
    else if (ctx_.Timer3.IsEnabled())
        ctx_.Timer3.SetEnabled(false);
    ctx_.commands.SendCommandPair(ctx_.state.SensorAddress, EnableOutputMode, OpAccelOutput);
}

void CalibrationPanels::OnRecordAccel() {
    auto& rec = ctx_.recorder.State();
    rec.AccelRecordPending = true;
    rec.AccelRecordPath = dialog1File_;
    ++accelRecordCount_;
    ctx_.ui.Command49->setText(QStringLiteral("记录加速度%1").arg(accelRecordCount_));
}

void CalibrationPanels::OnAngleCompensation() {
    auto& ui = ctx_.ui;
    ui.Label35->setText(QStringLiteral(" "));
    const auto file = ctx_.op->OpenFile(QStringLiteral("KB417精度标定文件为"), TextFilter);
    if (!file) return;
    dialog1File_ = *file;
    ctx_.recorder.State().AccelRecordPath = *file;
    SwitchToHexOutput(ctx_);
    // A short pause without events, so the sensor has switched before anything else runs.
    QThread::msleep(100);
    const double start = NumberValue(ui.Text6->text().toStdString());
    const double end = NumberValue(ui.Text7->text().toStdString());
    const double interval = NumberValue(ui.Text8->text().toStdString());
    const std::uint8_t address = ctx_.state.SensorAddress;
    const calc::Result result =
        calc::Precision(QFile::encodeName(*file).toStdString(), start, end, interval);
    if (!result.ok) {
        // The sensor is already back in HEX output: without a message the operator would
        // believe the calibration was downloaded.
        ctx_.op->Message(QStringLiteral("精度标定计算失败,没有下载系数:\n%1")
                             .arg(QString::fromStdString(result.error)));
        return;
    }
    ui.Label35->setText(QStringLiteral("精度控件版本号:") + QString::fromStdString(result.version));
    QString why;
    const auto block = CoefficientBlock(address, EnablePrecision, OpWritePrecision, result.rows, 1,
                                        PrecisionValues, &why);
    if (!block) {
        ctx_.op->Message(QStringLiteral("精度标定结果无效,没有下载系数: %1").arg(why));
        return;
    }
    if (!ctx_.commands.SendBytes(*block)) {
        ctx_.op->Message(QStringLiteral("串口未打开,精度标定系数没有下载"));
        return;
    }
    if (result.rows.size() < 28) return;
    ui.Label21->setText(QString::number(result.rows[26], 'g', 15));
    ui.Label22->setText(QString::number(result.rows[27], 'g', 15));
    ShowFigureAndWait(QStringLiteral("精度标定结果"), result);
}

// ---- orthogonal ----

void CalibrationPanels::OnCreateOrthoFile() {
    auto port = Port();
    const std::uint8_t address = ctx_.state.SensorAddress;
    if (PrepareCalibration(port, address, OrthogonalPrepareSettings()) != Prepared::Ready) return;
    const auto file =
        ctx_.op->SaveFile(QStringLiteral("KB417正交标定文件保存为"), TextFilter, true);
    if (!file) return;
    auto& rec = ctx_.recorder.State();
    rec.OrthoDialogFileName = *file;
    rec.OrthoRecordPath = *file;
    rec.OrthoFaceIndex = 0;
    if (!CreateRecordFile(*file)) return;
    ctx_.op->Message(QStringLiteral(" 正交文件") + QDir::toNativeSeparators(*file) +
                     QStringLiteral("创建成功!"));
    ctx_.commands.SendCommand(address, OpContinuousOutput);
    ctx_.Timer1.SetEnabled(true);
}

void CalibrationPanels::OnRecordFace() {
    auto& rec = ctx_.recorder.State();
    rec.OrthoRecordPending = true;
    rec.OrthoRecordPath = rec.OrthoDialogFileName;
    rec.OrthoFaceIndex = static_cast<std::int16_t>(rec.OrthoFaceIndex + 1);
    ctx_.ui.Command54->setText(FaceCaption(rec.OrthoFaceIndex));
}

void CalibrationPanels::OnOrthoCompensation() {
    auto& ui = ctx_.ui;
    for (QLabel* l : {ui.Label36, ui.Label37, ui.Label38, ui.Label39, ui.Label40})
        l->setText(QString());
    auto port = Port();
    const std::uint8_t address = ctx_.state.SensorAddress;
    if (PrepareCalibration(port, address, OrthogonalPrepareSettings()) != Prepared::Ready) {
        ui.Label36->setText(ComponentError);
        return;
    }
    ui.Label36->setText(QStringLiteral(" "));
    // The dialog only picks the file to read: no question about replacing it.
    const auto file = ctx_.op->SaveFile(QStringLiteral("KB417正交标定文件为"), TextFilter, false);
    if (!file) {
        ui.Label36->setText(ComponentError);
        return;
    }
    ctx_.recorder.State().OrthoRecordPath = *file;
    const calc::Result result = calc::Orthogonal(QFile::encodeName(*file).toStdString());
    QString why;
    std::optional<Bytes> block;
    if (result.ok && result.rows.size() >= 14)
        block = CoefficientBlock(address, EnableOrthogonal, OpWriteOrthogonal, result.rows, 1,
                                 OrthogonalValues, &why);
    if (!block) {
        ui.Label36->setText(ComponentError);
        ui.Label36->setToolTip(result.ok ? why : QString::fromStdString(result.error));
        ctx_.status(QStringLiteral("正交标定计算失败: %1")
                        .arg(result.ok ? why : QString::fromStdString(result.error)));
        return;
    }
    ui.Label36->setToolTip(QString());
    ui.Label36->setText(QStringLiteral("正交控件版本号") + QString::fromStdString(result.version));
    const std::pair<QLabel*, const char*> merits[] = {{ui.Label37, "补偿前最大值"},
                                                      {ui.Label38, "补偿前最小值"},
                                                      {ui.Label39, "补偿后最大值"},
                                                      {ui.Label40, "补偿后最小值"}};
    for (int i = 0; i < 4; ++i)
        merits[i].first->setText(QString::fromUtf8(merits[i].second) +
                                 FormatFixed(result.rows[static_cast<std::size_t>(10 + i)], 3));
    ctx_.commands.SendBytes(*block);
    ShowFigureAndWait(QStringLiteral("正交标定结果"), result);
    ctx_.Timer1.SetEnabled(true);
    ctx_.waits.WaitMs(1600);
    ctx_.commands.SendCommand(address, OpContinuousOutput);
}

// ---- figure ----

void CalibrationPanels::ShowFigureAndWait(const QString& title, const calc::Result& result) {
    auto* figure = new FigureWindow(title, result);
    figure->setAttribute(Qt::WA_DeleteOnClose);
    figures_.append(figure);
    connect(figure, &FigureWindow::Closed, this, [this] { OnCloseFigure(); });
    ctx_.state.FigureOpen = true;
    figure->show();
    ctx_.waits.WaitUntil([this] { return !ctx_.state.FigureOpen; });
}

void CalibrationPanels::OnCloseFigure() {
    ctx_.state.FigureOpen = false;
    ctx_.waits.Wake();
    if (ctx_.closeFigures) ctx_.closeFigures();
}

}  // namespace tiltlink::ui

/*
 * Shows a StationSettings in editable fields and builds a new one from them on request. The
 * constructor fills the widgets and keeps no copy of what it was given, so Settings reads only
 * what the fields hold at that moment. Problem is handed to the buttons as their check and judges
 * the room temperature, the one free text with a required form. Settings applies no range of its
 * own, so its temperature is known to be in range only once Problem has returned empty.
 */
#include "StationSettingsDialog.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "Accessible.h"
#include "CheckedButtons.h"
#include "OnScreen.h"

namespace tiltlink::ui {

namespace {
// A date edit's lowest date stands for "not entered".
const QDate NoDate(2000, 1, 1);
}  // namespace

StationSettingsDialog::StationSettingsDialog(const StationSettings& s, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("StationSettingsDialog"));
    setWindowTitle(tr("站点设置"));
    KeepOnScreen(this);
    auto* layout = new QVBoxLayout(this);

    auto* station = NameControl(new QGroupBox(tr("工位"), this), QStringLiteral("StationFrame"));
    auto* form = new QFormLayout(station);
    // Adds one labelled row and returns its edit. The caption doubles as the accessible name, and
    // the label's object name is the edit's with "Label" appended.
    const auto field = [&](const QString& caption, const QString& name, const QString& text,
                           const QString& hint) {
        auto* edit = NameControl(new QLineEdit(text, station), name);
        edit->setPlaceholderText(hint);
        edit->setAccessibleName(caption);
        auto* label = NameControl(new QLabel(caption, station), name + QStringLiteral("Label"));
        label->setBuddy(edit);
        form->addRow(label, edit);
        return edit;
    };
    // Default settings have an empty station name, so StationName({}) yields the host name: the
    // hint shows exactly what a blank field will lead to. The operator's hint works the same way.
    station_ = field(tr("工位名称:"), QStringLiteral("StationName"), s.station,
                     tr("不填为计算机名 %1").arg(StationName({})));
    operator_ = field(tr("操作员:"), QStringLiteral("StationOperator"), s.operatorName,
                      tr("不填为登录用户 %1").arg(OperatorName({})));
    // QString::number writes a decimal point whatever the system's language, which is the form
    // Problem and Settings read back.
    room_ = field(tr("室温(℃):"), QStringLiteral("StationRoomTemperature"),
                  s.roomTemperatureC ? QString::number(*s.roomTemperatureC) : QString(),
                  tr("例如 23.5"));
    layout->addWidget(station);

    auto* refs = NameControl(new QGroupBox(tr("参考设备"), this), QStringLiteral("ReferenceFrame"));
    auto* grid = new QGridLayout(refs);
    const QStringList heads{tr("设备"), tr("名称"), tr("编号"), tr("校准有效期至")};
    const QStringList headNames{
        QStringLiteral("ReferenceRoleHead"), QStringLiteral("ReferenceNameHead"),
        QStringLiteral("ReferenceSerialHead"), QStringLiteral("ReferenceDueHead")};
    for (int c = 0; c < heads.size(); ++c)
        grid->addWidget(NameControl(new QLabel(heads[c], refs), headNames[c]), 0, c);
    // Row 0 holds the column heads.
    int row = 1;
    for (ReferenceRole role :
         {ReferenceRole::Turntable, ReferenceRole::Chamber, ReferenceRole::Meter}) {
        const ReferenceEquipment& r = s.Reference(role);
        // Turntable, Chamber, Meter: ReferenceTurntableName, ...
        QString key = ReferenceRoleKey(role);
        // Needs a key that is not empty, which ReferenceRoleKey gives for each role in this loop.
        key[0] = key[0].toUpper();
        const QString base = QStringLiteral("Reference") + key;
        // The role's number is the index here as in StationSettings::references. Settings copies
        // the two arrays index by index, so both must keep the order of the enum.
        ReferenceFields& f = references_[static_cast<int>(role)];
        auto* caption = NameControl(new QLabel(ReferenceRoleCaption(role), refs),
                                    base + QStringLiteral("Label"));
        f.name = NameControl(new QLineEdit(r.name, refs), base + QStringLiteral("Name"));
        f.serial = NameControl(new QLineEdit(r.serial, refs), base + QStringLiteral("Serial"));
        f.due = NameControl(new QDateEdit(refs), base + QStringLiteral("Due"));
        f.name->setAccessibleName(tr("%1名称").arg(ReferenceRoleCaption(role)));
        f.serial->setAccessibleName(tr("%1编号").arg(ReferenceRoleCaption(role)));
        f.due->setAccessibleName(tr("%1校准有效期至").arg(ReferenceRoleCaption(role)));
        f.name->setMinimumWidth(220);
        f.due->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        f.due->setCalendarPopup(true);
        // QDateEdit shows its special text in place of the date only while the date equals the
        // minimum, so NoDate has to be the minimum for "未填写" to appear.
        f.due->setMinimumDate(NoDate);
        f.due->setSpecialValueText(tr("未填写"));
        // An invalid date, or one not later than NoDate, is shown as not entered, and Settings
        // then returns it as an invalid date.
        f.due->setDate(r.due.isValid() && r.due > NoDate ? r.due : NoDate);
        grid->addWidget(caption, row, 0);
        grid->addWidget(f.name, row, 1);
        grid->addWidget(f.serial, row, 2);
        grid->addWidget(f.due, row, 3);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(refs);

    // The check is passed as a function and not as a result, so it reads the room field as it
    // stands whenever it runs. The fields it reads have been created by this point.
    problem_ = AddCheckedButtons(this, layout, QStringLiteral("Station"), [this] {
                   return Problem();
               }).problem;
}

// An empty room field is accepted, since the temperature is optional. The names and serial numbers
// are free text, and a date edit cannot hold an invalid date.
QString StationSettingsDialog::Problem() const {
    const QString room = room_->text().trimmed();
    if (room.isEmpty()) return {};
    bool ok = false;
    const double v = QLocale::c().toDouble(room, &ok);
    // Both limits are included: -50 and 80 pass, 80.1 does not. NaN would slip through the two
    // comparisons, as both are false for it, so the finite test is needed.
    if (!ok || !std::isfinite(v) || v < -50 || v > 80)
        return tr("室温应是-50到80之间的数(摄氏度),例如 23.5;不知道就空着");
    return {};
}

StationSettings StationSettingsDialog::Settings() const {
    StationSettings s;
    s.station = station_->text().trimmed();
    s.operatorName = operator_->text().trimmed();
    bool ok = false;
    const double room = QLocale::c().toDouble(room_->text().trimmed(), &ok);
    // Empty or unreadable text leaves the temperature unset.
    if (ok && std::isfinite(room)) s.roomTemperatureC = room;
    for (int i = 0; i < 3; ++i) {
        const ReferenceFields& f = references_[static_cast<std::size_t>(i)];
        ReferenceEquipment& r = s.references[static_cast<std::size_t>(i)];
        r.name = f.name->text().trimmed();
        r.serial = f.serial->text().trimmed();
        // At NoDate the due date keeps its default, invalid; the earliest date that can be
        // returned is the day after NoDate.
        if (f.due->date() > NoDate) r.due = f.due->date();
    }
    return s;
}

}  // namespace tiltlink::ui

/*
 * Lets the user edit a table that pairs port numbers with device paths. The cell widgets are the
 * only store: AddRow puts a spin box and an editable combo box into a row, and Problem and Mapping
 * read them back at each call. Problem is given to the checked buttons as their test, while
 * Mapping hands the rows out as a map. Mapping passes over a bad path without a word, so its
 * result matches the table only when Problem has nothing to say.
 */
#include "PortSettingsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "Accessible.h"
#include "CheckedButtons.h"
#include "OnScreen.h"
#include "PortSettings.h"

namespace tiltlink::ui {

PortSettingsDialog::PortSettingsDialog(const QMap<int, QString>& remembered, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PortSettingsDialog"));
    setWindowTitle(tr("串口设置"));
    KeepOnScreen(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NameControl(
        new QLabel(tr("串口号对应的设备(USB转串口按固定名称列出)。命令行的 --port 优先。"), this),
        QStringLiteral("PortHint")));
    table_ = NameControl(new QTableWidget(0, 2, this), QStringLiteral("PortTable"), true);
    table_->setHorizontalHeaderLabels({tr("串口号"), tr("设备")});
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setMinimumSize(560, 200);
    layout->addWidget(table_);
    for (auto it = remembered.begin(); it != remembered.end(); ++it) AddRow(it.key(), it.value());
    auto* add = NameControl(new QPushButton(tr("添加"), this), QStringLiteral("PortAdd"));
    auto* remove = NameControl(new QPushButton(tr("删除"), this), QStringLiteral("PortRemove"));
    // A new row takes the first port number no row has yet.
    connect(add, &QPushButton::clicked, this, [this] {
        // UsedInTable is needed beside Mapping because a row whose device is still empty is absent
        // from the mapping. With rows 1, 2 and 4 the new row gets 3.
        int port = 1;
        while (Mapping().contains(port) || UsedInTable(port)) ++port;
        // When all 255 numbers are taken the search ends at 256, which is brought back to 255;
        // Problem then names the duplicate once the row has a device.
        AddRow(std::min(port, 255), {});
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // The current row is -1 when no cell is current.
        if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
    });
    // A row that cannot be kept is named instead of being dropped without a word.
    const CheckedButtons row =
        AddCheckedButtons(this, layout, QStringLiteral("Port"), [this] { return Problem(); });
    problem_ = row.problem;
    row.buttons->addButton(add, QDialogButtonBox::ActionRole);
    row.buttons->addButton(remove, QDialogButtonBox::ActionRole);
}

void PortSettingsDialog::AddRow(int port, const QString& device) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* number = NameControl(new QSpinBox(table_), QStringLiteral("PortNumber"), true);
    // The range comes before the value: a new spin box stops at 99, so a remembered port 200 would
    // be cut down to 99.
    number->setRange(1, 255);
    number->setValue(port);
    table_->setCellWidget(row, 0, number);
    auto* devices = NameControl(new QComboBox(table_), QStringLiteral("PortDevice"), true);
    devices->setEditable(true);
    // The devices are listed again for each row, so one plugged in later shows up in rows added
    // after it, not in the older ones.
    for (const SerialDevice& d : ListSerialDevices()) devices->addItem(d.label, d.path);
    // Filling the box selects its first item; this replaces that text, so a remembered path that
    // is not plugged in now stays visible and a new row starts empty.
    devices->setEditText(device);
    // Choosing a listed device puts its path in the box; a path can also be typed.
    connect(devices, &QComboBox::activated, devices,
            [devices](int i) { devices->setEditText(devices->itemData(i).toString()); });
    table_->setCellWidget(row, 1, devices);
}

bool PortSettingsDialog::UsedInTable(int port) const {
    for (int row = 0; row < table_->rowCount(); ++row)
        if (const auto* n = qobject_cast<QSpinBox*>(table_->cellWidget(row, 0));
            n && n->value() == port)
            return true;
    return false;
}

// Reports the first fault from the top down. Rows are counted from zero inside and from one in the
// messages.
QString PortSettingsDialog::Problem() const {
    QMap<int, int> rowOfPort;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto* number = qobject_cast<QSpinBox*>(table_->cellWidget(row, 0));
        const auto* device = qobject_cast<QComboBox*>(table_->cellWidget(row, 1));
        if (!number || !device) continue;
        const QString path = device->currentText().trimmed();
        if (path.isEmpty()) continue;  // an empty row keeps nothing
        if (!path.startsWith(QLatin1String("/dev/")))
            return tr("第%1行: 设备应是 /dev/ 下的串口设备,例如 /dev/ttyUSB0").arg(row + 1);
        if (rowOfPort.contains(number->value()))
            return tr("第%1行和第%2行: 串口号%3重复")
                .arg(rowOfPort[number->value()] + 1)
                .arg(row + 1)
                .arg(number->value());
        // Only rows with a usable path are entered here, so an empty row never counts as a
        // duplicate.
        rowOfPort[number->value()] = row;
    }
    return {};
}

// When two rows carry the same number the lower one wins, since it is written into the map last.
QMap<int, QString> PortSettingsDialog::Mapping() const {
    QMap<int, QString> out;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto* number = qobject_cast<QSpinBox*>(table_->cellWidget(row, 0));
        const auto* device = qobject_cast<QComboBox*>(table_->cellWidget(row, 1));
        const QString path = device ? device->currentText().trimmed() : QString();
        if (number && path.startsWith(QLatin1String("/dev/"))) out[number->value()] = path;
    }
    return out;
}

}  // namespace tiltlink::ui

/*
 * Edits the table of port numbers and their devices. Each remembered pair becomes a row holding a
 * spin box and an editable combo box, and the table's cell widgets are the only store while the
 * dialog is open. Nothing is saved here: the caller reads Mapping, which rebuilds the pairs from
 * those widgets.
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

#include "PortSettings.h"

namespace tiltlink::ui {

PortSettingsDialog::PortSettingsDialog(const QMap<int, QString>& remembered, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PortSettingsDialog"));
    setWindowTitle(QStringLiteral("串口设置"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("串口号对应的设备(USB转串口按固定名称列出)。命令行的 --port 优先。"), this));
    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName(QStringLiteral("PortTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("串口号"), QStringLiteral("设备")});
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->verticalHeader()->hide();
    table_->setMinimumSize(560, 200);
    layout->addWidget(table_);
    for (auto it = remembered.begin(); it != remembered.end(); ++it) AddRow(it.key(), it.value());
    auto* add = new QPushButton(QStringLiteral("添加"), this);
    auto* remove = new QPushButton(QStringLiteral("删除"), this);
    // Suggests the number after the row count, so a table of two rows offers 3; after a deletion
    // it may repeat a number still listed.
    connect(add, &QPushButton::clicked, this, [this] { AddRow(table_->rowCount() + 1, {}); });
    connect(remove, &QPushButton::clicked, this, [this] {
        // The current row is -1 when none is chosen, and then nothing is removed.
        if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // The action role keeps the dialog open on a click; only the accept and reject roles end it.
    buttons->addButton(add, QDialogButtonBox::ActionRole);
    buttons->addButton(remove, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void PortSettingsDialog::AddRow(int port, const QString& device) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* number = new QSpinBox(table_);
    // A remembered number outside 1 to 255 is pulled to the nearer end when it is set.
    number->setRange(1, 255);
    number->setValue(port);
    table_->setCellWidget(row, 0, number);
    auto* devices = new QComboBox(table_);
    devices->setEditable(true);
    for (const SerialDevice& d : ListSerialDevices()) devices->addItem(d.label, d.path);
    // Must follow the filling: the first item added to an empty combo box becomes current and puts
    // its label in the box. Setting the text afterwards restores the row's own device, or an empty
    // box for a new row.
    devices->setEditText(device);
    // Choosing a listed device puts its path in the box; a path can also be typed.
    connect(devices, &QComboBox::activated, devices,
            [devices](int i) { devices->setEditText(devices->itemData(i).toString()); });
    table_->setCellWidget(row, 1, devices);
}

QMap<int, QString> PortSettingsDialog::Mapping() const {
    QMap<int, QString> out;
    for (int row = 0; row < table_->rowCount(); ++row) {
        const auto* number = qobject_cast<QSpinBox*>(table_->cellWidget(row, 0));
        const auto* device = qobject_cast<QComboBox*>(table_->cellWidget(row, 1));
        const QString path = device ? device->currentText().trimmed() : QString();
        // Rows without a /dev/ path, such as a new one left empty, are dropped. If two rows carry
        // the same number, the lower one wins.
        if (number && path.startsWith(QLatin1String("/dev/"))) out[number->value()] = path;
    }
    return out;
}

}  // namespace tiltlink::ui

// "标定记录": the station record searched by product code, address, date range, station,
// operator, kind and verdict; the matches in a table; one row's fields and figures below it;
// the selected rows (or all matches when none is selected) exported as CSV.
#pragma once
#include <QWidget>
#include <vector>

#include "Operator.h"
#include "RecordRow.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tiltlink {
class StationLog;
namespace record {
class StationRecord;
}

class RecordsWindow : public QWidget {
    Q_OBJECT
  public:
    // record may be nullptr (the record could not be opened): the window says so.
    RecordsWindow(record::StationRecord* record, Operator& op, QWidget* parent = nullptr);

    // The window of the station record under parent (made at the first call), shown and raised.
    static RecordsWindow* Open(QWidget* parent, StationLog* log, Operator& op);
    static RecordsWindow* Find(QWidget* parent);

    // Chinese name of a row kind ("precision": "精度标定").
    static QString KindCaption(const QString& kind);

    void Search();
    // Writes the selected rows, or every match when none is selected, to a CSV file the
    // operator names; false when nothing was written.
    bool ExportCsv();
    const std::vector<record::RecordRow>& Matches() const { return matches_; }

  private:
    void ShowDetail();
    std::vector<record::RecordRow> Selected() const;

    record::StationRecord* record_;
    Operator& op_;
    std::vector<record::RecordRow> matches_;
    QLineEdit* code_;
    QLineEdit* address_;
    QCheckBox* byDate_;
    QDateEdit* from_;
    QDateEdit* until_;
    QLineEdit* station_;
    QLineEdit* operator_;
    QComboBox* kind_;
    QComboBox* verdict_;
    QPushButton* search_;
    QPushButton* export_;
    QTableWidget* table_;
    QPlainTextEdit* detail_;
    QLabel* count_;
};

}  // namespace tiltlink

// "标定记录": the station record searched by product code, address, date range, station,
// operator, kind and verdict; the matches in a table; one row's fields and figures below it;
// the selected rows (or all matches when none is selected) exported as CSV; the selected
// calibration's result computed again from its record file and shown in the figure window;
// its certificate opened.
#pragma once
#include <QUrl>
#include <QWidget>
#include <functional>
#include <vector>

#include "Calc.h"
#include "Operator.h"
#include "RecordRow.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace tiltlink {
class StationLog;
namespace record {
class StationRecord;
}
class RecordTableModel;

// What the window needs of the program around it.
struct RecordsHooks {
    // Shows a result in the figure window the calibrations show. Empty: "打开结果" is greyed.
    std::function<void(const QString& title, const calc::Result& result)> showFigure;
    // Opens a file in the desktop's viewer; empty: QDesktopServices::openUrl.
    std::function<bool(const QUrl& url)> openUrl;
    // The folders the record files and certificates are looked for in, each with its
    // subfolders, in this order (the data folder, the folders the dialogs last chose).
    std::function<QStringList()> recordFolders;
};

class RecordsWindow : public QWidget {
    Q_OBJECT
  public:
    // record may be nullptr (the record could not be opened): the window says so.
    RecordsWindow(record::StationRecord* record, Operator& op, RecordsHooks hooks = {},
                  QWidget* parent = nullptr);
    ~RecordsWindow() override;

    // The window of the station record under parent (made at the first call), shown and raised.
    static RecordsWindow* Open(QWidget* parent, StationLog* log, Operator& op,
                               const RecordsHooks& hooks = {});
    static RecordsWindow* Find(QWidget* parent);

    // Chinese name of a row kind ("precision": "精度标定").
    static QString KindCaption(const QString& kind);

    void Search();
    // Writes the selected rows, or every match when none is selected, to a CSV file the
    // operator names; false when nothing was written.
    bool ExportCsv();
    const std::vector<record::RecordRow>& Matches() const { return matches_; }
    // The selected row's result computed again from its record file, once the file is found
    // with the row's SHA-256, shown through the figure hook; false (and why in the window)
    // otherwise.
    bool OpenResult();
    // The selected certificate row's PDF, or the newest certificate showing the selected
    // row, once its SHA-256 is the row's; false (and why in the window) otherwise.
    bool OpenCertificate();

  private:
    void ShowDetail();
    void UpdateButtons();
    void Note(const QString& text, const QString& detail = {});
    QStringList Folders() const;
    std::vector<record::RecordRow> Selected() const;

    record::StationRecord* record_;
    Operator& op_;
    RecordsHooks hooks_;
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
    QPushButton* result_;
    QPushButton* certificate_;
    RecordTableModel* model_;
    QTableView* table_;
    QPlainTextEdit* detail_;
    QLabel* count_;
    QLabel* note_;  // what the last 打开结果 / 打开证书 found, the paths in its tooltip
};

}  // namespace tiltlink

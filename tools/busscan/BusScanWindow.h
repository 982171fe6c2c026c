// The bus scan window ("总线扫描"): which rates and addresses to ask, start and stop, the
// progress with an estimate of the time left, the table of the sensors that answered, and the
// recovery of a sensor whose rate or address was forgotten (set it to a chosen rate, use its
// address, write a new address, check it again). The work is BusScan's; this window only
// binds controls to it. While a scan runs the main window is paused (greyed), because the
// port leaves its rate meanwhile.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "BusScan.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tiltlink::ui {

class Form1Layout;

class BusScanWindow : public QWidget {
    Q_OBJECT
  public:
    // host: the main window as host of the flows; layout: its address box and rate box, which
    // "使用此地址" sets; paused: the window greyed while a scan runs.
    BusScanWindow(FlowHost& host, Form1Layout& layout, QWidget* paused);
    ~BusScanWindow() override;

    BusScan& Flow() { return scan_; }
    const ScanOutcome& Outcome() const { return outcome_; }
    const std::vector<ScanFind>& Finds() const { return finds_; }
    // The plan as the controls say.
    ScanPlan Plan() const;

    // What the main window's "总线扫描" entry calls: shows the window, made at the first
    // call. The window lives as long as the main window; closing the main window stops a scan.
    static std::function<void()> Opener(FlowHost& host, Form1Layout& layout, QWidget* mainWindow);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void OnStart();
    void OnProgress(const ScanProgress& p);
    void OnFound(const ScanFind& f);
    void OnSetBaud();
    void OnUse();
    void OnWriteAddress();
    void OnRecheck();
    void ShowRecovery(int row, const Recovery& r);
    void SetRow(int row, const ScanFind& f);
    int SelectedRow() const;
    void UpdateButtons();
    void UpdateEstimate();
    void SetBusy(bool busy);

    FlowHost& host_;
    Form1Layout& layout_;
    QWidget* paused_;
    BusScan scan_;
    ScanOutcome outcome_;
    std::vector<ScanFind> finds_;
    std::uint8_t addressAtStart_ = 0;
    bool busy_ = false;

    std::vector<QCheckBox*> bauds_;
    QSpinBox* first_ = nullptr;
    QSpinBox* last_ = nullptr;
    QSpinBox* margin_ = nullptr;
    QLabel* estimate_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    QComboBox* target_ = nullptr;
    QPushButton* setBaud_ = nullptr;
    QPushButton* use_ = nullptr;
    QSpinBox* newAddress_ = nullptr;
    QPushButton* writeAddress_ = nullptr;
    QPushButton* recheck_ = nullptr;
};

}  // namespace tiltlink::ui

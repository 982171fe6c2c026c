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

// What "使用此地址" changes in the main window: the address in its address box, and the rate
// in its rate box, which applies the rate to the port as soon as it changes.
struct ScanTarget {
    std::function<void(std::uint8_t address)> useAddress;
    std::function<void(int baud)> useBaud;
};

class BusScanWindow : public QWidget {
    Q_OBJECT
  public:
    // host: the main window as host of the flows; target: what "使用此地址" sets there;
    // paused: the window greyed while a scan runs. Closing that window stops a scan under way,
    // so the program can end.
    BusScanWindow(FlowHost& host, ScanTarget target, QWidget* paused);
    ~BusScanWindow() override;

    BusScan& Flow() { return scan_; }
    const ScanOutcome& Outcome() const { return outcome_; }
    const std::vector<ScanFind>& Finds() const { return finds_; }
    // The plan as the controls say.
    ScanPlan Plan() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    ScanTarget use_target_;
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

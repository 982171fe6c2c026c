// The main window: assembles the layout and the panels, owns the window-level state, runs
// the start-up sequence and the address timer, and ends the program when it closes.
#pragma once
#include <QMainWindow>
#include <memory>

#include "WindowContext.h"

class QMessageBox;

namespace tiltlink::ui {

class Form1Layout;
class PortPanel;
class LiveDisplay;
class CommandPanel;
class CalibrationPanels;
class QtOperator;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The link and the port map belong to the caller (the program or a test).
    MainWindow(bool factoryEdition, SerialLink& link, const PortMap& ports, const Clock& clock,
               const UserPaths& paths, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: state, first tabs, port probe, readers, working folders.
    void StartUp();

    Form1Layout& Layout() { return *layout_; }
    WindowState& State() { return state_; }
    Waits& WaitsRef() { return waits_; }
    Commands& CommandsRef() { return commands_; }
    Recorder& RecorderRef() { return recorder_; }
    LiveDisplay& Display() { return *display_; }
    TickTimer& Timer(int n);
    bool FactoryEdition() const { return factoryEdition_; }
    QString StatusText() const;
    CalibrationPanels& Calibration() { return *calibration_; }
    // Work flows ask through this operator; by default real dialogs, in tests a script.
    void SetOperator(Operator& op) { ctx_->op = &op; }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool Timer1Tick();
    void CreateWorkingFolders();
    void ShowStatus(const QString& text);
    void Alert(const QString& text);

    const bool factoryEdition_;
    SerialLink& link_;
    const UserPaths& paths_;
    Waits waits_;
    Commands commands_;
    Recorder recorder_;
    WindowState state_;
    std::unique_ptr<Form1Layout> layout_;
    std::unique_ptr<TickTimer> timer1_, timer2_, timer3_, timer4_;
    std::unique_ptr<WindowContext> ctx_;
    std::unique_ptr<PortPanel> port_;
    std::unique_ptr<LiveDisplay> display_;
    std::unique_ptr<CommandPanel> commands_panel_;
    std::unique_ptr<CalibrationPanels> calibration_;
    std::unique_ptr<QtOperator> dialogs_;
    QMessageBox* alertBox_ = nullptr;
};

}  // namespace tiltlink::ui

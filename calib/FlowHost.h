// What a work flow may reach of the world: the sensor connection, the operator, the address
// in use with its follower (Timer1), the reader switch (Timer2-Timer4 with the display tab),
// the recorder with its one-shot hooks, the memory of the common dialogs, the figure gate
// and the status line. The main window implements it; tests implement it without a window.
#pragma once
#include <QCoreApplication>
#include <QString>

#include "AddressFollower.h"
#include "DialogMemory.h"
#include "FlowEnd.h"
#include "Operator.h"
#include "ReaderSwitch.h"
#include "Recorder.h"
#include "SensorConnection.h"

namespace tiltlink::calc {
struct Result;
}

namespace tiltlink {

// A figure shown after a calculation holds its flow until the operator closes it (the
// close-figure buttons or the figure's own close box). The wait serves the window's events.
class FigureGate {
  public:
    explicit FigureGate(Waits& waits) : waits_(waits) {}
    void Open() { open_ = true; }
    // Waits until Close(); returns at once when nothing is open.
    void WaitUntilClosed() {
        waits_.WaitUntil([this] { return !open_; });
    }
    void Close() {
        open_ = false;
        waits_.Wake();
    }
    bool IsOpen() const { return open_; }  // FigureOpen

  private:
    Waits& waits_;
    bool open_ = false;
};

class FlowHost {
  public:
    virtual ~FlowHost() = default;
    virtual SensorConnection& Sensor() = 0;
    virtual Operator& Op() = 0;
    virtual AddressFollower& Address() = 0;
    virtual ReaderSwitch& Readers() = 0;
    virtual Recorder& Records() = 0;
    virtual DialogMemory& Dialogs() = 0;
    virtual FigureGate& Figures() = 0;
    // Puts the charts of a calculation on screen; the flow then waits on Figures().
    virtual void ShowFigure(const QString& title, const calc::Result& result) = 0;
    // A short note in the status line; detail (a component's or the system's own words, for
    // support) goes to its tooltip, so what the operator reads stays Chinese.
    virtual void Status(const QString& text, const QString& detail) = 0;
    // The record of what was downloaded, for the certificate; none by default.
    virtual class CalibrationLog* Log() { return nullptr; }
    // The station record every calibration, download and factory step leaves a row in; none
    // by default (nothing is recorded).
    virtual class StationLog* StationLog() { return nullptr; }
    void Status(const QString& text) { Status(text, QString()); }
};

// The common pieces of the calibration flows.
namespace flow {

// The filter of every record file dialog (description|pattern); a translation keeps the
// pattern part.
inline QString TextFilter() {
    return QCoreApplication::translate("FlowHost", "文本文件(*.txt)|*.txt");
}

// A record file made anew with its empty first line; a failure is told to the operator
// (otherwise every record after this would go nowhere). True when the file was made.
bool CreateRecordFile(FlowHost& host, const QString& file);

}  // namespace flow

}  // namespace tiltlink

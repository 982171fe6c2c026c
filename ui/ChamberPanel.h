// The chamber part of "温度标定" (Frame8): the chamber port button with its lamp and number,
// the chamber readings, the programme set-up, the start and check of a run and its stop.
#pragma once
#include <QObject>

#include "ChamberProgrammeFlow.h"
#include "ChamberRun.h"
#include "Notices.h"
#include "PortFrame.h"
#include "PortWatcher.h"

namespace tiltlink::ui {

class Form1Layout;

class ChamberPanel : public QObject {
    Q_OBJECT
  public:
    ChamberPanel(Form1Layout& ui, ChamberHost& host, ChamberProgrammeFlow& programme,
                 ChamberRun& run, Notices notices, const PortMap& ports);

    // The range in the address boxes; nullopt (and a message) when one lies outside 0-255.
    std::optional<AddressRange> RangeOrSay();
    // Brings the chamber port back after its device went away and came back (same path).
    PortWatcher& Watcher() { return frame_.Watcher(); }

  private:
    void Show(const ChamberTexts& t);

    Form1Layout& ui_;
    ChamberHost& host_;
    ChamberConnection& chamber_;
    ChamberRun& run_;
    Notices notices_;
    PortFrame frame_;  // the chamber port: Command74, Text24, Shape5 and Label52
};

}  // namespace tiltlink::ui

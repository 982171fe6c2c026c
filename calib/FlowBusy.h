// The re-entry guard of a flow. A flow's waits serve the window's events, so a second press
// of its button, or the next tick of its timer, can reach the flow while it still runs; the
// guard marks the flow as under way for as long as it lives and tells a second entry that it
// must not run.
#pragma once

namespace tiltlink {

class FlowBusy {
  public:
    // `underWay`: the flow's own flag. Entered() is false when it was already set: the flow
    // runs already, and this entry must leave it alone (the flag stays set for that one).
    explicit FlowBusy(bool& underWay) : flag_(underWay), entered_(!underWay) { flag_ = true; }
    ~FlowBusy() {
        if (entered_) flag_ = false;
    }
    FlowBusy(const FlowBusy&) = delete;
    FlowBusy& operator=(const FlowBusy&) = delete;

    bool Entered() const { return entered_; }

  private:
    bool& flag_;
    const bool entered_;
};

}  // namespace tiltlink

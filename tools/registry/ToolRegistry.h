// The tools of the main window's "工具" menu, registered in one place: each one its entry's
// object name, its Chinese caption, an optional shortcut and what choosing it does (or, for a
// checkable entry, what a change of its state does). The main window asks for the entries and
// builds its menu from them; a tool window is made at its first opening (LazyWindow).
#pragma once
#include <QKeySequence>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace tiltlink {

struct ToolEntry {
    QString name;  // the menu entry's object name: TrendAction, BusScanAction, ...
    QString caption;
    QKeySequence shortcut;
    std::function<void()> open;         // a plain entry: what choosing it does
    std::function<void(bool)> toggled;  // a checkable entry instead: its state changed
    std::function<QWidget*()> window;   // the tool's window once made, or nullptr
};

class ToolRegistry {
  public:
    void Add(ToolEntry entry) { entries_.push_back(std::move(entry)); }
    const std::vector<ToolEntry>& Entries() const { return entries_; }
    // The entry of that object name, or nullptr.
    const ToolEntry* Find(const QString& name) const;
    // Gives the entry of that object name its shortcut; false when there is no such entry.
    bool SetShortcut(const QString& name, const QKeySequence& shortcut);
    // One action per entry, in the order registered, each named and with its shortcut; the
    // actions belong to the menu.
    void AddTo(QMenu& menu) const;

  private:
    std::vector<ToolEntry> entries_;
};

// A tool window made at its first opening and kept until its owner goes.
template <class W>
class LazyWindow {
  public:
    explicit LazyWindow(std::function<std::unique_ptr<W>()> make) : make_(std::move(make)) {}
    W& Get() {
        if (!window_) window_ = make_();
        return *window_;
    }
    W* Made() const { return window_.get(); }
    // Made if needed, shown, brought to the front.
    void Open() {
        W& w = Get();
        w.show();
        w.raise();
        w.activateWindow();
    }

  private:
    std::function<std::unique_ptr<W>()> make_;
    std::unique_ptr<W> window_;
};

}  // namespace tiltlink

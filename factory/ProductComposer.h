// The product-code composer as state: its members (which outlive the window), whether it is
// loaded, the confirm caption, the enabled panel, the texts of its boxes, the selected option
// of each group and the code display. The window Form3 shows this state and forwards the
// operator's edits; every rule of composing and viewing lives here, without widgets.
#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <functional>

#include "ProductCode.h"

namespace tiltlink {

class ProductComposer {
  public:
    // today: the local date, asked at every load and refresh.
    explicit ProductComposer(std::function<QDate()> today = &QDate::currentDate)
        : today_(std::move(today)) {}

    // "编工厂信息": loads the composer when it is not loaded, captions the confirm button
    // "确定". A panel disabled for viewing stays disabled.
    void OpenComposer();
    // Fills the fields from a read code, captions the confirm button "关闭" and disables the
    // panel, so the code can be looked at but not changed.
    void LoadProductCode(const QString& text);

    // The operator's edits.
    void Select(int group, int option);  // runs the option's selection action
    void SelectRepair();                 // Option44: stores "F"
    void SetModelBox(const QString& text) { modelBox_ = text; }
    void SetNumberBox(const QString& text) { numberBox_ = text; }
    void SetDateBox(const QString& text) { dateBox_ = text; }

    // The refresh: xinghao from the model box, bianhao from the number box, and the display
    // recomposed with today's date. Does nothing while the composer is not loaded.
    void Refresh();

    // The confirm button, whatever its caption: the display's text, then the composer is
    // unloaded. The caller hands the text to the main window.
    QString Confirm();
    // The close box: unloaded, nothing handed over.
    void Close() { loaded_ = false; }

    bool Loaded() const { return loaded_; }
    bool PanelEnabled() const { return panelEnabled_; }
    const QString& ConfirmCaption() const { return confirmCaption_; }
    const QString& ModelBox() const { return modelBox_; }
    const QString& NumberBox() const { return numberBox_; }
    const QString& DateBox() const { return dateBox_; }
    const QString& Display() const { return display_; }  // Label6
    // Selected option of each group (OptionGroups order), -1 for none.
    const std::array<int, 10>& Selected() const { return selected_; }
    bool Repair() const { return repair_; }  // Option44
    const ProductCodeFields& Fields() const { return fields_; }

  private:
    void LoadIfNeeded();
    void Store(int group, const QString& letter);

    std::function<QDate()> today_;
    ProductCodeFields fields_;
    bool loaded_ = false;
    bool panelEnabled_ = true;
    QString confirmCaption_;
    QString modelBox_, numberBox_, dateBox_, display_;
    std::array<int, 10> selected_{};
    bool repair_ = false;
};

}  // namespace tiltlink

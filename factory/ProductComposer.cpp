/*
 * Keeps the composer's fields, box texts and selections in step while a code is edited or viewed.
 * Both ways of opening go through LoadIfNeeded, which sets the load state once until Confirm or
 * Close unloads it. Edits to the boxes reach the fields and the display only at Refresh, while a
 * selected option stores its letter at once.
 */
#include "ProductComposer.h"

#include <QCoreApplication>

namespace tiltlink {

void ProductComposer::LoadIfNeeded() {
    // Opening a composer that is already loaded must not wipe the edits in it.
    if (loaded_) return;
    loaded_ = true;
    ResetForLoad(fields_);
    panelEnabled_ = true;
    modelBox_ = DefaultModelText;
    numberBox_.clear();
    dateBox_ = today_().toString(QStringLiteral("yyyy-MM-dd"));
    display_.clear();
    repair_ = false;
    for (std::size_t g = 0; g < OptionGroups.size(); ++g) {
        // Customer has no option flagged atLoad, so it stays at -1 even though fields_.khdm keeps
        // its earlier letter.
        selected_[g] = -1;
        const auto& options = OptionGroups[g].options;
        for (std::size_t o = 0; o < options.size(); ++o)
            if (options[o].atLoad) selected_[g] = static_cast<int>(o);
    }
}

void ProductComposer::OpenComposer() {
    LoadIfNeeded();
    confirmCaption_ = QCoreApplication::translate("ProductComposer", "确定");
}

void ProductComposer::Select(int group, int option) {
    const auto& g = OptionGroups.at(static_cast<std::size_t>(group));
    const ProductOption& o = g.options[static_cast<std::size_t>(option)];
    // The selection moves even when the option's letter is 0 and the stored letter stays.
    selected_[static_cast<std::size_t>(group)] = option;
    if (o.letter != 0) fields_.*g.member = QString(QLatin1Char(o.letter));
}

void ProductComposer::SelectRepair() {
    repair_ = true;
    fields_.fanxiu = QStringLiteral("F");
}

// A read letter is stored as it is; the option with that letter is selected (running its
// action, which stores the same letter), and a letter no option has leaves the selection.
void ProductComposer::Store(int group, const QString& letter) {
    const auto& g = OptionGroups[static_cast<std::size_t>(group)];
    fields_.*g.member = letter;
    for (std::size_t o = 0; o < g.options.size(); ++o)
        if (g.options[o].letter != 0 && letter == QLatin1Char(g.options[o].letter))
            Select(group, static_cast<int>(o));
}

void ProductComposer::LoadProductCode(const QString& text) {
    const ProductCodeParts parts = ParseProductCode(text);
    // Has to come before the fields are filled, as a fresh load would overwrite them with the load
    // letters.
    LoadIfNeeded();
    display_ = text;
    fields_.xinghao = parts.xinghao;
    modelBox_ = parts.xinghao;
    for (int i = 0; i < 10; ++i)
        Store(GroupOfLetter(i), parts.letters[static_cast<std::size_t>(i)]);
    dateBox_ = parts.date;
    numberBox_ = parts.number;
    // Any mark other than " " or "F" is stored as read and leaves repair_ as it was.
    fields_.fanxiu = parts.fanxiu;
    if (parts.fanxiu == QLatin1String(" "))
        repair_ = false;
    else if (parts.fanxiu == QLatin1String("F"))
        SelectRepair();
    confirmCaption_ = QCoreApplication::translate("ProductComposer", "关闭");
    panelEnabled_ = false;
}

void ProductComposer::Refresh() {
    if (!loaded_) return;
    fields_.xinghao = ModelPart(modelBox_);
    fields_.bianhao = numberBox_;
    display_ = ComposeProductCode(fields_, today_());
}

QString ProductComposer::Confirm() {
    Refresh();  // what is handed over is always the code composed now
    // Only after Refresh, which does nothing once the composer is unloaded.
    loaded_ = false;
    return display_;
}

}  // namespace tiltlink

// A table's cells painted from a cache of laid-out texts (QStaticText), one cache per column.
#pragma once
#include <QHash>
#include <QStaticText>
#include <QString>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

namespace tiltlink::ui {

// Paints a cell's text from a cache of laid-out texts, one per column. Every refresh scrolls and
// so repaints all visible rows, and laying their texts out cost most of a refresh; most texts
// come again and again (the port, the direction, the length, the gap, a steady reading's bytes
// and its decoded line), so a text is laid out once for as long as its column keeps its width.
class CachedTextDelegate final : public QStyledItemDelegate {
  public:
    // `columns`: the model's columns (a column beyond them shares the last one's cache).
    CachedTextDelegate(int columns, QObject* parent)
        : QStyledItemDelegate(parent), cache_(static_cast<std::size_t>(std::max(1, columns))) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    // Texts of a column; beyond that its cache starts again (the times are all different).
    static constexpr qsizetype MaxCached = 2000;
    struct Laid {
        QStaticText text;
        int width = -1;
    };
    mutable std::vector<QHash<QString, Laid>> cache_;  // one per column
};

}  // namespace tiltlink::ui

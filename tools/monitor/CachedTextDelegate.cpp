/*
 * Draws a table cell in two passes: the style paints selection, hover and focus with the text
 * taken out, then the text is drawn from a layout kept per column. A layout is made when a text is
 * new to its column or the cell's width has changed, and is otherwise only positioned and drawn.
 * The cache changes during a const paint, so it is mutable.
 */
#include "CachedTextDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace tiltlink::ui {

void CachedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Selection, hover and focus as the style draws them, without the text; a plain cell has
    // none of them (the view has drawn its row's background).
    if (opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver))
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty()) return;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect r = opt.rect.adjusted(margin, 0, -margin, 0);
    if (r.width() <= 0) return;
    auto& cache = cache_[static_cast<std::size_t>(
        std::clamp(index.column(), 0, static_cast<int>(cache_.size()) - 1))];
    // Emptying comes before the entry is taken, because clearing would leave the reference below
    // dangling.
    if (cache.size() > MaxCached) cache.clear();
    Laid& laid = cache[text];
    // A new entry has width -1, so its first paint lays it out. Elision starts from the full text,
    // so a widened column shows it again.
    if (laid.width != r.width()) {
        laid.text.setTextFormat(Qt::PlainText);
        laid.text.setText(text);
        laid.text.prepare(QTransform(), opt.font);
        if (laid.text.size().width() > r.width()) {
            laid.text.setText(QFontMetrics(opt.font).elidedText(text, Qt::ElideRight, r.width()));
            laid.text.prepare(QTransform(), opt.font);
        }
        laid.width = r.width();
    }
    const QSizeF size = laid.text.size();
    // QRect::right() is left + width - 1, hence the 1 added.
    const double x =
        opt.displayAlignment & Qt::AlignRight ? r.right() + 1 - size.width() : r.left();
    const double y = r.top() + (r.height() - size.height()) / 2;
    const QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setClipRect(r);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(
        group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawStaticText(QPointF(x, y), laid.text);
    painter->restore();
}

}  // namespace tiltlink::ui

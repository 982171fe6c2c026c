#include "BubbleLevel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "Twips.h"

namespace tiltlink::ui {

namespace {
const QColor kLevelYellow(255, 255, 0);
const QColor kLevelBorder(0, 0, 128);
const QColor kRingGrey(128, 128, 128);
const QColor kTickBlue(0, 0, 255);
const QColor kBubbleRed(255, 0, 0);
constexpr double kBubblePenPx = 3.0;  // the bubble's border is 3 pixels wide
}  // namespace

BubbleLevel::BubbleLevel(QWidget* parent) : QWidget(parent) {
    // The widget paints every pixel of its area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize BubbleLevel::sizeHint() const { return QSize(Px(kAreaWidth), Px(kAreaHeight)); }

QString BubbleLevel::Label18Text(int index) {
    static const char* const texts[] = {"+X", "+Y", "-X", "-Y"};
    return (index >= 0 && index < 4) ? QString::fromLatin1(texts[index]) : QString();
}

QString BubbleLevel::Label19Text(int index) {
    return (index >= 0 && index < 4) ? QStringLiteral("90°") : QString();
}

void BubbleLevel::SetBubbleFromAngles(double xd, double yd) {
    const float w = kShape2Size;
    const float left = kShape2Left + w / 2 - kShape3Size / 2 + w * static_cast<float>(yd) / 180;
    const float top =
        kShape2Top + kShape2Size / 2 - kShape3Size / 2 - w * static_cast<float>(xd) / 180;
    if (!std::isfinite(left) || !std::isfinite(top)) return;  // keep the last drawable position
    if (left == shape3Left_ && top == shape3Top_) return;
    const QRect before = RepaintRect(BubbleRectPx());
    shape3Left_ = left;
    shape3Top_ = top;
    const QRect after = RepaintRect(BubbleRectPx());
    if (!before.isEmpty()) update(before);
    if (!after.isEmpty()) update(after);
}

QRectF BubbleLevel::ToPx(float left, float top, float width, float height) const {
    return QRectF(PxF(left - kAreaLeft), PxF(top - kAreaTop), PxF(width), PxF(height));
}

QRectF BubbleLevel::BubbleRectPx() const {
    return ToPx(shape3Left_, shape3Top_, kShape3Size, kShape3Size);
}

// The pixels a bubble at `bubble` touches, with one pixel of antialiasing around it, inside the
// widget. Intersecting before rounding keeps huge angles from overflowing integer pixels.
QRect BubbleLevel::RepaintRect(const QRectF& bubble) const {
    const QRectF inside = bubble.adjusted(-1, -1, 1, 1).intersected(QRectF(rect()));
    return inside.isEmpty() ? QRect() : inside.toAlignedRect();
}

void BubbleLevel::PaintStatic(QPainter& p) const {
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setRenderHint(QPainter::Antialiasing);

    const float cx = kShape2Left + kShape2Size / 2;
    const float cy = kShape2Top + kShape2Size / 2;

    // Shape4: the ring around the level.
    p.setPen(QPen(kRingGrey, 1.0));
    p.setBrush(Qt::NoBrush);
    const QRectF ring = ToPx(cx - kShape4Size / 2, cy - kShape4Size / 2, kShape4Size, kShape4Size);
    p.drawEllipse(ring.adjusted(0.5, 0.5, -0.5, -0.5));

    // Shape2: the level.
    p.setPen(QPen(kLevelBorder, 1.0));
    p.setBrush(kLevelYellow);
    const QRectF level = ToPx(kShape2Left, kShape2Top, kShape2Size, kShape2Size);
    p.drawEllipse(level.adjusted(0.5, 0.5, -0.5, -0.5));

    const QPointF c = ToPx(cx, cy, 0, 0).topLeft();
    const double r = PxF(kShape2Size / 2);

    // Line1, Line2: the cross-hairs.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1.0));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));

    // Line3: three ticks on each half-axis, at 22.5, 45 and 67.5 degrees.
    p.setPen(QPen(kTickBlue, 1.0));
    const double half = PxF(kTickLength / 2);
    for (int k = 1; k <= 3; ++k) {
        const double d = PxF(kTickSpacing * k);
        for (int sign : {-1, 1}) {
            p.drawLine(QPointF(c.x() + sign * d, c.y() - half),
                       QPointF(c.x() + sign * d, c.y() + half));
            p.drawLine(QPointF(c.x() - half, c.y() + sign * d),
                       QPointF(c.x() + half, c.y() + sign * d));
        }
    }

    // Label18 / Label19: small yellow labels just inside the rim at the four axis ends, the
    // direction on one side of the axis and the rim angle on the other.
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() > 0 ? font().pointSizeF() - 1.5 : 7.5);
    p.setFont(small);
    const QFontMetricsF fm(small);
    const double inset = 4.0;
    const double gap = 3.0;
    auto label = [&](const QString& text, QPointF anchor, Qt::Alignment side) {
        const QSizeF size(fm.horizontalAdvance(text) + 2, fm.height());
        QPointF topLeft = anchor;
        if (side & Qt::AlignLeft) topLeft.rx() -= size.width();
        if (side & Qt::AlignHCenter) topLeft.rx() -= size.width() / 2;
        if (side & Qt::AlignTop) topLeft.ry() -= size.height();
        if (side & Qt::AlignVCenter) topLeft.ry() -= size.height() / 2;
        const QRectF box(topLeft, size);
        p.fillRect(box, kLevelYellow);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, text);
    };
    const double h = fm.height();
    // top end
    label(Label18Text(0), QPointF(c.x() + gap, c.y() - r + inset),
          Qt::AlignRight | Qt::AlignBottom);
    label(Label19Text(0), QPointF(c.x() - gap, c.y() - r + inset), Qt::AlignLeft | Qt::AlignBottom);
    // right end
    label(Label18Text(1), QPointF(c.x() + r - inset, c.y() - gap), Qt::AlignLeft | Qt::AlignTop);
    label(Label19Text(1), QPointF(c.x() + r - inset, c.y() + gap), Qt::AlignLeft | Qt::AlignBottom);
    // bottom end
    label(Label18Text(2), QPointF(c.x() + gap, c.y() + r - inset - h),
          Qt::AlignRight | Qt::AlignBottom);
    label(Label19Text(2), QPointF(c.x() - gap, c.y() + r - inset - h),
          Qt::AlignLeft | Qt::AlignBottom);
    // left end
    label(Label18Text(3), QPointF(c.x() - r + inset, c.y() - gap), Qt::AlignRight | Qt::AlignTop);
    label(Label19Text(3), QPointF(c.x() - r + inset, c.y() + gap),
          Qt::AlignRight | Qt::AlignBottom);
}

void BubbleLevel::PaintBubble(QPainter& p) const {
    // The 3-pixel border is drawn inside the bubble's 180 twips, so the bubble covers exactly
    // its rectangle and a move repaints no more than that.
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = kBubblePenPx / 2;
    p.setPen(QPen(kBubbleRed, kBubblePenPx));
    p.setBrush(kBubbleRed);
    p.drawEllipse(BubbleRectPx().adjusted(inset, inset, -inset, -inset));
}

void BubbleLevel::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (cache_.isNull() || cache_.size() != size() * ratio) {
        cache_ = QPixmap(size() * ratio);
        cache_.setDevicePixelRatio(ratio);
        QPainter cp(&cache_);
        PaintStatic(cp);
    }
    QPainter p(this);
    for (const QRect& r : event->region())
        p.drawPixmap(r, cache_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    if (event->region().intersects(RepaintRect(BubbleRectPx()))) PaintBubble(p);
}

void BubbleLevel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        cache_ = QPixmap();
        update();
    }
    QWidget::changeEvent(event);
}

void BubbleLevel::resizeEvent(QResizeEvent* event) {
    cache_ = QPixmap();
    QWidget::resizeEvent(event);
}

}  // namespace tiltlink::ui

// The bubble level of the main window: a yellow level (Shape2) inside a grey ring (Shape4),
// black cross-hairs (Line1, Line2), twelve blue tick marks (Line3), eight yellow marker labels
// (Label18, Label19) and the red bubble (Shape3). Positions are kept in window twips, as the
// live display computes them; the widget paints them at 15 twips per pixel.
#pragma once
#include <QPixmap>
#include <QRectF>
#include <QWidget>

namespace tiltlink::ui {

class BubbleLevel : public QWidget {
    Q_OBJECT
  public:
    // The part of the window the level occupies, in window twips: the ring reaches from -10 to
    // 3450 across and from 250 to 3710 down; the area also holds the bubble on the top rim.
    static constexpr int kAreaLeft = 0;
    static constexpr int kAreaTop = 0;
    static constexpr int kAreaWidth = 3480;
    static constexpr int kAreaHeight = 3735;

    explicit BubbleLevel(QWidget* parent = nullptr);

    // Moves the bubble: the Y angle to the right, the X angle up, W * angle / 180 twips from the
    // centre, in single precision and without clamping (at 90 degrees the bubble's centre sits on
    // the rim; beyond that it leaves the level and is clipped by this widget). Only the old and
    // the new bubble rectangles are repainted.
    void SetBubbleFromAngles(double xd, double yd);

    // Bubble position in window twips.
    float Shape3Left() const { return shape3Left_; }
    float Shape3Top() const { return shape3Top_; }
    float Shape3Width() const { return kShape3Size; }
    float Shape3Height() const { return kShape3Size; }

    // The level itself in window twips.
    float Shape2Left() const { return kShape2Left; }
    float Shape2Top() const { return kShape2Top; }
    float Shape2Width() const { return kShape2Size; }
    float Shape2Height() const { return kShape2Size; }

    // Texts of the marker labels, in the order top, right, bottom, left of the level:
    // Label18 names the direction the bubble moves to, Label19 the angle at the rim.
    static QString Label18Text(int index);
    static QString Label19Text(int index);

    // The bubble's rectangle in this widget's pixels (what a move repaints).
    QRectF BubbleRectPx() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    static constexpr float kShape2Left = 40.0f;
    static constexpr float kShape2Top = 300.0f;
    static constexpr float kShape2Size = 3360.0f;
    static constexpr float kShape4Size = 3460.0f;
    static constexpr float kShape3Size = 180.0f;
    static constexpr float kTickSpacing = 420.0f;  // 22.5 degrees at W / 180 twips per degree
    static constexpr float kTickLength = 120.0f;

    QRectF ToPx(float left, float top, float width, float height) const;
    QRect RepaintRect(const QRectF& bubble) const;
    void PaintStatic(QPainter& p) const;
    void PaintBubble(QPainter& p) const;

    float shape3Left_ = kShape2Left + kShape2Size / 2 - kShape3Size / 2;
    float shape3Top_ = kShape2Top + kShape2Size / 2 - kShape3Size / 2;
    // The level without the bubble, drawn once per size and palette; a move repaints two small
    // rectangles from it, which keeps 100 moves a second cheap.
    QPixmap cache_;
};

}  // namespace tiltlink::ui

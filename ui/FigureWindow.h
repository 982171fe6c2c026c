// The window a factory calibration shows after its coefficients are computed: one chart per
// figure of the calculation result (before and after the calibration) and a line of the
// figures of merit under them. It deletes itself when closed.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "Calc.h"
#include "FigureTexts.h"

class QChart;

namespace tiltlink::ui {

class FigureWindow : public QWidget {
    Q_OBJECT
  public:
    // `title` is the window title chosen by the caller ("精度标定结果", "正交标定结果").
    FigureWindow(const QString& title, const calc::Result& result, QWidget* parent = nullptr);

    // What is drawn, for tests: the charts, their series and axis titles.
    int ChartCount() const;
    QStringList SeriesNames(int chart) const;
    QString AxisTitle(int chart, Qt::Orientation orientation) const;
    const QChart* Chart(int chart) const;  // nullptr when out of range

  signals:
    // Emitted once, when the window is closed by its close box or by close().
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QList<QChart*> charts_;
    bool closed_ = false;
};

}  // namespace tiltlink::ui

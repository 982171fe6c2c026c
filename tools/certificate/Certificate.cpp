#include "Certificate.h"

#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "ChartScale.h"
#include "FigureTexts.h"
#include "UserPaths.h"
#include "Utf8File.h"

namespace tiltlink::ui {

namespace {

// Nine significant digits are every digit a single-precision value has. Qt writes negative zero
// as "0"; the sensor holds the sign, so the text keeps it.
QString Number(double v) {
    if (v == 0.0 && std::signbit(v)) return QStringLiteral("-0");
    return QString::number(v, 'g', 9);
}
// The figure values as the calculation gave them: the shortest text that reads back as the
// same double.
QString FigureNumber(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// One chart of the certificate: one group of a figure's series (a calibration's figure may
// hold several, the temperature compensation's one per file and axis), before and after.
struct ChartLine {
    QString label;  // "标定前", "标定后", or the series' own name
    int phase = 0;  // 0 before, 1 after, 2 other
    std::vector<calc::Point> points;
};
struct Chart {
    QString title, xLabel, yLabel;
    std::vector<ChartLine> lines;
};

// "X before" is the group "X" before the calibration; "before" alone belongs to the figure's
// only group.
std::pair<std::string, int> GroupAndPhase(const std::string& name) {
    static const std::pair<std::string, int> phases[] = {{"before", 0}, {"after", 1}};
    for (const auto& [word, phase] : phases) {
        if (name == word) return {std::string(), phase};
        if (name.size() > word.size() && name.ends_with(" " + word))
            return {name.substr(0, name.size() - word.size() - 1), phase};
    }
    return {std::string(), 2};
}

std::vector<Chart> ChartsOf(const CalibrationEntry& e) {
    std::vector<Chart> charts;
    for (const calc::Figure& f : e.figures) {
        std::vector<std::string> groups;
        const std::size_t first = charts.size();
        for (const calc::Series& s : f.series) {
            const auto [group, phase] = GroupAndPhase(s.name);
            auto at = std::find(groups.begin(), groups.end(), group);
            if (at == groups.end()) {
                groups.push_back(group);
                Chart c{FigureText(f.title), FigureText(f.xLabel), FigureText(f.yLabel), {}};
                if (!group.empty()) c.title += QStringLiteral("：") + FigureText(group);
                charts.push_back(c);
                at = groups.end() - 1;
            }
            const QString label = phase == 0   ? QStringLiteral("标定前")
                                  : phase == 1 ? QStringLiteral("标定后")
                                               : FigureText(s.name);
            charts[first + static_cast<std::size_t>(at - groups.begin())].lines.push_back(
                {label, phase, s.points});
        }
    }
    return charts;
}

// Red for before, blue for after, as in the figure window. Before has open circles a little
// larger than the filled squares of after, so where the two coincide both are still seen, and
// a print in grey tells them apart.
QColor LineColour(int phase) {
    return phase == 0 ? BeforeColour() : phase == 1 ? AfterColour() : QColor(0x3a, 0x8a, 0x3a);
}

void DrawMarker(QPainter& p, QPointF at, int phase, double r, double pen) {
    const QColor colour = LineColour(phase);
    if (phase == 0) {
        p.setPen(QPen(colour, pen));
        p.setBrush(Qt::white);
        p.drawEllipse(at, 1.6 * r, 1.6 * r);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        if (phase == 1)
            p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
        else
            p.drawEllipse(at, r, r);
    }
}

QFont Sized(QFont f, double points, bool bold = false) {
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Where the parts of a chart go in its area (device pixels), and its fonts and scales. From the
// left: the turned y title, the numbers, the frame; from the bottom: the legend, the x title, the
// numbers. The last x number may stand out to the right by half.
struct ChartPlan {
    QRect area, frame;
    QFont titleFont, tickFont, labelFont;
    int titleH = 0, tickH = 0, labelH = 0, gap = 0, yLabelW = 0;
    int thin = 1;  // the width of a thin line
    double r = 0;  // a marker's size
    AxisScale xs, ys;
    std::vector<double> xt, yt;
    double X(double v) const {
        return frame.left() + (v - xs.lo) / (xs.hi - xs.lo) * frame.width();
    }
    double Y(double v) const {
        return frame.bottom() - (v - ys.lo) / (ys.hi - ys.lo) * frame.height();
    }
};

ChartPlan PlanChart(const QPainter& p, const QRect& area, const Chart& c) {
    ChartPlan plan;
    plan.area = area;
    const QFont base = p.font();
    plan.titleFont = Sized(base, 10, true);
    plan.tickFont = Sized(base, 7.5);
    plan.labelFont = Sized(base, 8.5);
    plan.titleH = QFontMetrics(plan.titleFont, p.device()).height();
    const QFontMetrics tm(plan.tickFont, p.device()), lm(plan.labelFont, p.device());
    plan.tickH = tm.height();
    plan.labelH = lm.height();
    plan.gap = tm.height() / 3;

    ValueRange xr, yr;
    bool whole = true;
    for (const ChartLine& l : c.lines)
        for (const calc::Point& pt : l.points) {
            // A point that is not a number cannot be placed; the others still are.
            if (!std::isfinite(pt.x) || !std::isfinite(pt.y)) continue;
            xr.Add(pt.x);
            yr.Add(pt.y);
            whole = whole && pt.x == std::round(pt.x);
        }
    plan.xs = ScaleFor(xr, 1.0, whole);
    plan.ys = ScaleFor(yr, 0.001, false);
    plan.xt = plan.xs.Ticks();
    plan.yt = plan.ys.Ticks();
    for (double t : plan.yt)
        plan.yLabelW = std::max(plan.yLabelW, tm.horizontalAdvance(plan.ys.Label(t)));

    const int gap = plan.gap, legendH = lm.height();
    QRect& frame = plan.frame;
    frame.setLeft(area.left() + lm.height() + gap * 2 + plan.yLabelW + gap);
    frame.setTop(area.top() + plan.titleH + gap * 2);
    frame.setRight(area.right() -
                   tm.horizontalAdvance(plan.xs.Label(plan.xt.empty() ? 0 : plan.xt.back())) / 2);
    frame.setBottom(area.bottom() - legendH - gap * 2 - lm.height() - gap - tm.height() - gap);
    plan.thin = p.device()->logicalDpiX() / 150 + 1;
    plan.r = lm.height() / 6.0;
    return plan;
}

void DrawTitle(QPainter& p, const ChartPlan& plan, const QString& title) {
    p.setFont(plan.titleFont);
    p.setPen(Qt::black);
    p.drawText(QRect(plan.area.left(), plan.area.top(), plan.area.width(), plan.titleH),
               Qt::AlignCenter, title);
}

// Grid and numbers, and the frame; x numbers are thinned out where they would run into each
// other.
void DrawGrid(QPainter& p, const ChartPlan& plan) {
    const QRect& frame = plan.frame;
    const int gap = plan.gap, thin = plan.thin;
    p.setFont(plan.tickFont);
    const QFontMetrics tm(plan.tickFont, p.device());
    p.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), thin));
    for (double t : plan.yt)
        p.drawLine(QPointF(frame.left(), plan.Y(t)), QPointF(frame.right(), plan.Y(t)));
    for (double t : plan.xt)
        p.drawLine(QPointF(plan.X(t), frame.top()), QPointF(plan.X(t), frame.bottom()));
    if (plan.ys.lo < 0 && plan.ys.hi > 0) {
        p.setPen(QPen(QColor(0x90, 0x90, 0x90), thin));
        p.drawLine(QPointF(frame.left(), plan.Y(0)), QPointF(frame.right(), plan.Y(0)));
    }
    p.setPen(Qt::black);
    for (double t : plan.yt)
        p.drawText(QRectF(frame.left() - gap - plan.yLabelW, plan.Y(t) - plan.tickH / 2.0,
                          plan.yLabelW, plan.tickH),
                   Qt::AlignRight | Qt::AlignVCenter, plan.ys.Label(t));
    int widest = 0;
    for (double t : plan.xt) widest = std::max(widest, tm.horizontalAdvance(plan.xs.Label(t)));
    const double spacing =
        plan.xt.size() > 1 ? plan.X(plan.xt[1]) - plan.X(plan.xt[0]) : frame.width();
    const int every = std::max(1, static_cast<int>(std::ceil((widest + 2.0 * gap) / spacing)));
    for (std::size_t i = 0; i < plan.xt.size(); ++i)
        if (i % static_cast<std::size_t>(every) == 0)
            p.drawText(
                QRectF(plan.X(plan.xt[i]) - widest, frame.bottom() + gap, 2.0 * widest, plan.tickH),
                Qt::AlignHCenter | Qt::AlignTop, plan.xs.Label(plan.xt[i]));
    p.setPen(QPen(Qt::black, thin));
    p.drawRect(frame);
}

// The x title under the numbers, the y title turned along the axis.
void DrawAxisTitles(QPainter& p, const ChartPlan& plan, const Chart& c) {
    const QRect& frame = plan.frame;
    p.setFont(plan.labelFont);
    const int xTitleTop = frame.bottom() + plan.gap + plan.tickH + plan.gap;
    p.drawText(QRect(frame.left(), xTitleTop, frame.width(), plan.labelH), Qt::AlignCenter,
               c.xLabel);
    p.save();
    p.translate(plan.area.left(), frame.center().y());
    p.rotate(-90);
    p.drawText(QRect(-frame.height() / 2, 0, frame.height(), plan.labelH), Qt::AlignCenter,
               c.yLabel);
    p.restore();
}

// The series with their points, inside the frame.
void DrawLines(QPainter& p, const ChartPlan& plan, const Chart& c) {
    const int margin = static_cast<int>(plan.r) + 1;
    p.save();
    p.setClipRect(plan.frame.adjusted(-margin, -margin, margin, margin));
    p.setRenderHint(QPainter::Antialiasing);
    for (const ChartLine& l : c.lines) {
        QPainterPath path;
        std::vector<QPointF> at;
        for (const calc::Point& pt : l.points) {
            if (!std::isfinite(pt.x) || !std::isfinite(pt.y)) continue;
            at.emplace_back(plan.X(pt.x), plan.Y(pt.y));
            if (at.size() == 1)
                path.moveTo(at.back());
            else
                path.lineTo(at.back());
        }
        p.setPen(QPen(LineColour(l.phase), 2 * plan.thin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        for (const QPointF& q : at) DrawMarker(p, q, l.phase, plan.r, plan.thin);
    }
    p.restore();
}

// A short line with its marker and the name for each series, side by side, centred under the
// axis title.
void DrawLegend(QPainter& p, const ChartPlan& plan, const Chart& c) {
    const QFontMetrics lm(plan.labelFont, p.device());
    const int gap = plan.gap, sample = plan.labelH * 2;
    int legendW = 0;
    for (const ChartLine& l : c.lines)
        legendW += sample + gap + lm.horizontalAdvance(l.label) + 3 * gap;
    double x = plan.frame.center().x() - legendW / 2.0;
    const double ly = plan.area.bottom() - plan.labelH / 2.0;
    for (const ChartLine& l : c.lines) {
        p.setPen(QPen(LineColour(l.phase), 2 * plan.thin));
        p.drawLine(QPointF(x, ly), QPointF(x + sample, ly));
        p.setRenderHint(QPainter::Antialiasing);
        DrawMarker(p, QPointF(x + sample / 2.0, ly), l.phase, plan.r, plan.thin);
        p.setRenderHint(QPainter::Antialiasing, false);
        x += sample + gap;
        p.setPen(Qt::black);
        const int w = lm.horizontalAdvance(l.label);
        p.drawText(QRectF(x, ly - plan.labelH / 2.0, w + gap, plan.labelH),
                   Qt::AlignLeft | Qt::AlignVCenter, l.label);
        x += w + 3 * gap;
    }
}

// A line chart in `area` (device pixels): title, frame, grid lines with their numbers, the
// axis titles, the series with their points, and the legend under the axis title.
void DrawChart(QPainter& p, const QRect& area, const Chart& c) {
    const ChartPlan plan = PlanChart(p, area, c);
    p.save();
    DrawTitle(p, plan, c.title);
    DrawGrid(p, plan);
    DrawAxisTitles(p, plan, c);
    DrawLines(p, plan, c);
    DrawLegend(p, plan, c);
    p.restore();
}

}  // namespace

void ProductCodeBook::Note(std::uint8_t address, const QString& code, Origin origin) {
    if (origin == Origin::Read && code.isEmpty()) {
        known_.erase(address);
        return;
    }
    if (origin == Origin::Written)
        std::erase_if(known_, [&](const auto& k) {
            return k.first != address && k.second.origin == Origin::Composed &&
                   k.second.code == code;
        });
    known_[address] = {code, origin};
}

std::optional<QString> ProductCodeBook::CodeFor(std::uint8_t address) const {
    const auto it = known_.find(address);
    if (it == known_.end()) return std::nullopt;
    return it->second.code;
}

QString NoCalibrationText(const CertificateInfo& info) {
    return QStringLiteral("%1号地址倾角%2没有做过标定,没有生成证书")
        .arg(info.address)
        .arg(info.at.date() == QDate::currentDate()
                 ? QStringLiteral("今天")
                 : info.at.toString(QStringLiteral("yyyy-MM-dd")));
}

QString CertificateBase(const QString& dataRoot, const CertificateInfo& info) {
    QString code = info.productCode.trimmed();
    // The code names a folder: characters a file name cannot hold become "_".
    code.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    if (code.isEmpty() || code == QLatin1String(".") || code == QLatin1String(".."))
        code = QStringLiteral("无产品编码");
    return QDir(dataRoot).filePath(QStringLiteral("证书/%1/%2号-%3")
                                       .arg(code)
                                       .arg(info.address)
                                       .arg(info.at.toString(QStringLiteral("yyyyMMdd"))));
}

QByteArray CertificateCsv(const CertificateInfo& info) {
    QStringList lines{QStringLiteral("项目,名称,数值"),
                      QStringLiteral("传感器,产品编码,%1").arg(info.productCode),
                      QStringLiteral("传感器,地址,%1").arg(info.address),
                      QStringLiteral("传感器,日期时间,%1")
                          .arg(info.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                      QStringLiteral("传感器,工位,%1").arg(info.station)};
    for (const CalibrationEntry& e : info.entries) {
        lines.append(QStringLiteral("%1,时间,%2")
                         .arg(e.kind, e.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        for (const auto& [name, value] : e.merits)
            lines.append(QStringLiteral("%1,%2,%3").arg(e.kind, name, Number(value)));
        for (std::size_t i = 0; i < e.coefficients.size(); ++i)
            lines.append(QStringLiteral("%1,系数%2,%3")
                             .arg(e.kind)
                             .arg(i + 1)
                             .arg(Number(e.coefficients[i])));
    }
    // The figures come after everything else, so a reader of the lines above finds them where
    // they always were.
    for (const CalibrationEntry& e : info.entries)
        for (const Chart& c : ChartsOf(e))
            for (const ChartLine& l : c.lines)
                for (const calc::Point& pt : l.points)
                    lines.append(
                        QStringLiteral("%1图,%2/%3/%4,%5")
                            .arg(e.kind, c.title, l.label, FigureNumber(pt.x), FigureNumber(pt.y)));
    // The verdicts after all the lines above, which older readers know: per calibration with a
    // pass mark its verdict and the decision rule it was judged by.
    for (const CalibrationEntry& e : info.entries)
        if (e.verdict) {
            lines.append(QStringLiteral("%1,判定,%2").arg(e.kind, e.verdict->Word()));
            lines.append(QStringLiteral("%1,判定依据,%2").arg(e.kind, e.verdict->Rule()));
            lines.append(QStringLiteral("%1,判定数值,%2").arg(e.kind, Number(e.verdict->figure)));
        }
    // UTF-8 with its mark, so spreadsheet programs read the Chinese right.
    return Utf8WithBom(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool WriteCertificatePdf(const QString& path, const CertificateInfo& info) {
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(QStringLiteral("倾角传感器标定证书"));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    const int margin = 200, width = pdf.width() - 2 * margin, bottom = pdf.height() - margin;
    int y = margin, page = 1;
    const QString code = info.productCode.isEmpty() ? QStringLiteral("(未读出)") : info.productCode;
    // Every page says whose it is and which it is, in a line under the text.
    const auto footer = [&] {
        p.save();
        p.setFont(Sized(p.font(), 8));
        p.setPen(Qt::darkGray);
        // A long code is shortened here; the header above gives it in full.
        const QString tail = QStringLiteral("    地址 %1    第%2页").arg(info.address).arg(page);
        const QString shown = p.fontMetrics().elidedText(
            code, Qt::ElideMiddle, width - p.fontMetrics().horizontalAdvance(tail) - 200);
        p.drawText(QRect(margin, bottom + margin / 4, width, margin / 2), Qt::AlignCenter,
                   QStringLiteral("产品编码 %1").arg(shown) + tail);
        p.restore();
    };
    const auto room = [&](int h) {
        if (y + h <= bottom) return;
        footer();
        pdf.newPage();
        ++page;
        y = margin;
    };
    const auto line = [&](const QString& text, int points, bool bold = false) {
        QFont f = p.font();
        f.setPointSize(points);
        f.setBold(bold);
        p.setFont(f);
        // A line too long for the page (a long product code) wraps anywhere onto more lines.
        const int lineHeight = p.fontMetrics().height();
        const int h = p.fontMetrics()
                          .boundingRect(QRect(margin, 0, width, 100000),
                                        Qt::AlignLeft | Qt::TextWrapAnywhere, text)
                          .height();
        room(std::max(h, lineHeight));
        p.drawText(QRect(margin, y, width, std::max(h, lineHeight)),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, text);
        y += std::max(h, lineHeight) + lineHeight / 4;
    };
    line(QStringLiteral("倾角传感器标定证书"), 18, true);
    line(QStringLiteral("产品编码: %1").arg(code), 11);
    line(QStringLiteral("地址: %1    日期: %2    工位: %3")
             .arg(info.address)
             .arg(info.at.toString(QStringLiteral("yyyy-MM-dd HH:mm")), info.station),
         11);
    for (const CalibrationEntry& e : info.entries) {
        y += 40;
        line(QStringLiteral("%1  (%2)").arg(e.kind, e.at.toString(QStringLiteral("HH:mm:ss"))), 13,
             true);
        if (e.verdict)
            line(QStringLiteral("    判定: %1    (判定依据: %2, 本次 %3°)")
                     .arg(e.verdict->Word(), e.verdict->Rule(),
                          QString::number(e.verdict->figure, 'f', 4)),
                 11, true);
        for (const auto& [name, value] : e.merits)
            line(QStringLiteral("    %1: %2").arg(name, Number(value)), 10);
        QStringList row;
        for (std::size_t i = 0; i < e.coefficients.size(); ++i) {
            row.append(QStringLiteral("%1=%2").arg(i + 1).arg(Number(e.coefficients[i])));
            if (row.size() == 4 || i + 1 == e.coefficients.size()) {
                line(QStringLiteral("    系数 ") + row.join(QStringLiteral("   ")), 9);
                row.clear();
            }
        }
        // The charts of the calibration, full width, a page holding about three.
        constexpr int ChartHeight = 960, ChartGap = 60;
        for (const Chart& c : ChartsOf(e)) {
            y += ChartGap;
            room(ChartHeight);
            DrawChart(p, QRect(margin, y, width, ChartHeight), c);
            y += ChartHeight;
        }
    }
    if (info.entries.isEmpty()) line(QStringLiteral("本次没有下载过标定系数。"), 11);
    footer();
    return p.end();
}

std::optional<QStringList> MakeCertificate(const QString& dataRoot, const CertificateInfo& info,
                                           QString* error) {
    // A certificate certifies calibrations: without one there is nothing to write.
    if (info.entries.isEmpty()) {
        *error = NoCalibrationText(info);
        return std::nullopt;
    }
    const QString base = CertificateBase(dataRoot, info);
    if (!QDir().mkpath(QFileInfo(base).path())) {
        *error = QStringLiteral("无法创建文件夹 %1").arg(QFileInfo(base).path());
        return std::nullopt;
    }
    const QString csv = base + QStringLiteral(".csv"), pdf = base + QStringLiteral(".pdf");
    if (const QString e = CreateFileWith(csv, CertificateCsv(info)); !e.isEmpty()) {
        *error = QStringLiteral("无法写入 %1: %2").arg(csv, e);
        return std::nullopt;
    }
    if (!WriteCertificatePdf(pdf, info)) {
        *error = QStringLiteral("无法写入 %1").arg(pdf);
        return std::nullopt;
    }
    return QStringList{pdf, csv};
}

}  // namespace tiltlink::ui

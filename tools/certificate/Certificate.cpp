#include "Certificate.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

#include "CertificateNumber.h"
#include "ChartScale.h"
#include "FigureTexts.h"
#include "ProductCode.h"
#include "RecordExport.h"
#include "Uncertainty.h"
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

// The names the charts are drawn with: Chinese for the CSV, whose lines never change with the
// interface's language, or in that language for the printed certificate.
enum class ChartTexts { Chinese, Printed };

std::vector<Chart> ChartsOf(const CalibrationEntry& e, ChartTexts texts) {
    const auto name = [texts](const std::string& t) {
        return texts == ChartTexts::Chinese ? FigureChineseText(t) : FigureText(t);
    };
    std::vector<Chart> charts;
    for (const calc::Figure& f : e.figures) {
        std::vector<std::string> groups;
        const std::size_t first = charts.size();
        for (const calc::Series& s : f.series) {
            const auto [group, phase] = GroupAndPhase(s.name);
            auto at = std::find(groups.begin(), groups.end(), group);
            if (at == groups.end()) {
                groups.push_back(group);
                Chart c{name(f.title), name(f.xLabel), name(f.yLabel), {}};
                if (!group.empty()) c.title += QStringLiteral("：") + name(group);
                charts.push_back(c);
                at = groups.end() - 1;
            }
            const char* const phaseName = phase == 0 ? QT_TRANSLATE_NOOP("Certificate", "标定前")
                                          : phase == 1 ? QT_TRANSLATE_NOOP("Certificate", "标定后")
                                                       : nullptr;
            const QString label = !phaseName ? name(s.name)
                                  : texts == ChartTexts::Chinese
                                      ? QString::fromUtf8(phaseName)
                                      : QCoreApplication::translate("Certificate", phaseName);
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
    if (info.at.date() == QDate::currentDate())
        return QCoreApplication::translate("Certificate",
                                           "%1号地址倾角今天没有做过标定,没有生成证书")
            .arg(info.address);
    return QCoreApplication::translate("Certificate", "%1号地址倾角%2没有做过标定,没有生成证书")
        .arg(info.address)
        .arg(info.at.toString(QStringLiteral("yyyy-MM-dd")));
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
        for (const Chart& c : ChartsOf(e, ChartTexts::Chinese))
            for (const ChartLine& l : c.lines)
                for (const calc::Point& pt : l.points)
                    lines.append(
                        QStringLiteral("%1图,%2/%3/%4,%5")
                            .arg(e.kind, c.title, l.label, FigureNumber(pt.x), FigureNumber(pt.y)));
    // The verdicts after all the lines above, which older readers know: per calibration with a
    // pass mark its verdict and the decision rule it was judged by.
    for (const CalibrationEntry& e : info.entries)
        if (e.verdict) {
            // The words are written here, not taken from the verdict's own texts, so the file
            // stays the same whatever the interface's language.
            lines.append(QStringLiteral("%1,判定,%2")
                             .arg(e.kind, e.verdict->pass ? QStringLiteral("合格")
                                                          : QStringLiteral("不合格")));
            lines.append(
                QStringLiteral("%1,判定依据,%2 < %3°")
                    .arg(e.kind, e.verdict->mark.figure, QString::number(e.verdict->mark.limit)));
            lines.append(QStringLiteral("%1,判定数值,%2").arg(e.kind, Number(e.verdict->figure)));
        }
    // UTF-8 with its mark, so spreadsheet programs read the Chinese right.
    return Utf8WithBom(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QString DecisionRuleText() {
    // Chinese whatever the interface's language: the station record and the CSV keep it.
    return QStringLiteral("判定规则: 测量结果小于限值为合格，不考虑测量不确定度（简单接受）");
}

QString ProductModel(const QString& productCode) {
    QString model = ParseProductCode(productCode.trimmed()).xinghao;
    if (model.endsWith(QLatin1Char('-'))) model.chop(1);
    return model;
}

QList<ReferenceRole> ReferencesUsed(const CertificateInfo& info) {
    bool turntable = false, chamber = false, meter = false;
    for (const CalibrationEntry& e : info.entries) {
        if (e.kind.startsWith(QStringLiteral("温度")))
            chamber = true;
        else if (e.kind.contains(QStringLiteral("4-20")) || e.kind.contains(QStringLiteral("电流")))
            meter = true;
        else
            turntable = true;
    }
    QList<ReferenceRole> used;
    if (turntable) used.append(ReferenceRole::Turntable);
    if (chamber) used.append(ReferenceRole::Chamber);
    if (meter) used.append(ReferenceRole::Meter);
    return used;
}

QList<ResultRow> ResultRows(const CalibrationEntry& e) {
    static const QString before = QStringLiteral("补偿前"), after = QStringLiteral("补偿后");
    QList<ResultRow> rows;
    for (const auto& [name, value] : e.merits) {
        const bool isBefore = name.startsWith(before), isAfter = name.startsWith(after);
        const QString item = isBefore || isAfter ? name.mid(before.size()) : name;
        auto at = std::find_if(rows.begin(), rows.end(),
                               [&](const ResultRow& r) { return r.item == item; });
        if (at == rows.end()) {
            rows.append({item, {}, {}, item.endsWith(QStringLiteral("(度)"))});
            at = rows.end() - 1;
        }
        if (isBefore)
            at->before = value;
        else
            at->after = value;
    }
    return rows;
}

namespace {

QString Dash(const QString& s) { return s.isEmpty() ? QStringLiteral("—") : s; }

// Free texts in a CSV field are quoted by record::CsvField.
using record::CsvField;

QString RoomText(const CertificateInfo& info) {
    return info.roomTemperatureC ? QString::number(*info.roomTemperatureC, 'f', 1)
                                 : QStringLiteral("—");
}

QString DueText(const ReferenceEquipment& r) {
    return r.due.isValid() ? r.due.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("—");
}

// Chinese, as the CSV keeps it; Printed() gives it in the interface's language.
QString ReferenceState(const ReferenceEquipment& r, const QDate& day) {
    if (!r.due.isValid())
        return QString::fromUtf8(QT_TRANSLATE_NOOP("Certificate", "有效期未填写"));
    return QString::fromUtf8(ReferenceExpired(r, day)
                                 ? QT_TRANSLATE_NOOP("Certificate", "已过校准有效期")
                                 : QT_TRANSLATE_NOOP("Certificate", "有效"));
}

EntryTrace TraceOf(const CertificateInfo& info, qsizetype i) {
    return i < info.traces.size() ? info.traces[i] : EntryTrace{};
}

QString BlockHex(const EntryTrace& t) {
    return t.blockSent.isEmpty() ? QStringLiteral("—")
                                 : QString::fromLatin1(t.blockSent.toHex(' ').toUpper());
}

// A record file's SHA-256 as it is now on disk; what stands in its place when it cannot be read.
QString Sha256Of(const QString& path) {
    QFile f(path);
    const QString unreadable =
        QString::fromUtf8(QT_TRANSLATE_NOOP("Certificate", "(文件无法读取)"));
    if (!f.open(QIODevice::ReadOnly)) return unreadable;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return unreadable;
    return QString::fromLatin1(hash.result().toHex());
}

bool IsTemperature(const CalibrationEntry& e) { return e.kind.startsWith(QStringLiteral("温度")); }

// The results of one calibration as the certificate shows them: U and the place they are
// rounded to.
struct Shown {
    std::optional<Uncertainty> u;
    int decimals = 4;  // without U: a tenth of a thousandth of a degree
    QString Value(const std::optional<double>& v, bool degrees) const {
        if (!v) return QStringLiteral("—");
        return Rounded(*v, degrees ? decimals : 2);
    }
    QString U() const { return u ? Rounded(u->expanded, u->decimals) : QStringLiteral("—"); }
    QString Sres() const { return u ? Rounded(u->residualSd, decimals + 1) : QStringLiteral("—"); }
};
Shown ShownOf(const CalibrationEntry& e) {
    Shown s;
    if (const auto sd = ResidualSd(e)) s.u = UncertaintyFrom(*sd);
    if (s.u) s.decimals = s.u->decimals;
    return s;
}

// The record files of a calibration as name and SHA-256: read from disk where their paths are
// known, else as the station record keeps them.
QList<std::pair<QString, QString>> FilesOf(const EntryTrace& t) {
    QList<std::pair<QString, QString>> files;
    for (const QString& f : t.recordFiles) files.append({QFileInfo(f).fileName(), Sha256Of(f)});
    if (files.isEmpty())
        for (const auto& [name, sha] : t.recordedFiles) files.append({name, Dash(sha)});
    return files;
}

// The station record's rows of a calibration, each with what it holds; "—" when none is known.
QString RowsText(const EntryTrace& t) {
    QStringList parts;
    if (!t.recordRow.isEmpty())
        parts << QCoreApplication::translate("Certificate", "标定 %1").arg(t.recordRow);
    if (!t.downloadRow.isEmpty())
        parts << QCoreApplication::translate("Certificate", "下载 %1").arg(t.downloadRow);
    if (!t.runRow.isEmpty())
        parts << QCoreApplication::translate("Certificate", "温箱运行 %1").arg(t.runRow);
    return parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral("    "));
}

// The words the calibrations and this file keep in Chinese (the log's calibration kinds and
// result names, the verdicts, the reference states) as the printed certificate shows them in
// the interface's language; any other text (a product code, a hash) is printed as it is.
[[maybe_unused]] constexpr const char* PrintedWords[] = {
    QT_TRANSLATE_NOOP("Certificate", "精度标定"),
    QT_TRANSLATE_NOOP("Certificate", "正交标定"),
    QT_TRANSLATE_NOOP("Certificate", "温度补偿"),
    QT_TRANSLATE_NOOP("Certificate", "温度补偿(零点)"),
    QT_TRANSLATE_NOOP("Certificate", "最大偏差(度)"),
    QT_TRANSLATE_NOOP("Certificate", "最小偏差(度)"),
    QT_TRANSLATE_NOOP("Certificate", "偏差范围(度)"),
    QT_TRANSLATE_NOOP("Certificate", "最大角度误差(度)"),
    QT_TRANSLATE_NOOP("Certificate", "角度误差均方根(度)"),
    QT_TRANSLATE_NOOP("Certificate", "参考温度(摄氏度)"),
    QT_TRANSLATE_NOOP("Certificate", "最大角度变化(度)"),
    QT_TRANSLATE_NOOP("Certificate", "合格"),
    QT_TRANSLATE_NOOP("Certificate", "不合格"),
    QT_TRANSLATE_NOOP("Certificate", "补偿后最大角度误差"),
    QT_TRANSLATE_NOOP("Certificate", "补偿后合成倾角偏差范围"),
    QT_TRANSLATE_NOOP("Certificate", "补偿后最大角度变化"),
};
QString Printed(const QString& word) {
    return QCoreApplication::translate("Certificate", word.toUtf8().constData());
}

// The decision rule of a verdict as printed: "<figure> < <limit>°".
QString PrintedRule(const Verdict& v) {
    return QStringLiteral("%1 < %2°").arg(Printed(v.mark.figure), QString::number(v.mark.limit));
}

// The rule of deciding, in the interface's language.
QString PrintedDecisionRule() {
    return QCoreApplication::translate(
        "Certificate", "判定规则: 测量结果小于限值为合格，不考虑测量不确定度（简单接受）");
}

}  // namespace

QString PrintedUncertainty(const CalibrationEntry& entry) { return ShownOf(entry).U(); }

QString CertificateVerdict(const CertificateInfo& info) {
    // The station record keeps the word: Chinese whatever the interface's language.
    bool judged = false;
    for (const CalibrationEntry& e : info.entries)
        if (e.verdict) {
            if (!e.verdict->pass) return QStringLiteral("不合格");
            judged = true;
        }
    return judged ? QStringLiteral("合格") : QString();
}

QByteArray CertificateAuditCsv(const CertificateInfo& info) {
    QStringList lines{
        QStringLiteral("证书,编号,%1").arg(CsvField(info.number)),
        QStringLiteral("传感器,型号,%1").arg(CsvField(ProductModel(info.productCode))),
        QStringLiteral("证书,操作员,%1").arg(CsvField(info.operatorName)),
        QStringLiteral("证书,批准人,"),
        QStringLiteral("证书,判定规则,%1").arg(DecisionRuleText().section(QStringLiteral(": "), 1)),
        QStringLiteral("环境,室温(℃),%1").arg(RoomText(info)),
    };
    for (ReferenceRole role : ReferencesUsed(info)) {
        const ReferenceEquipment& r = info.references[static_cast<std::size_t>(role)];
        const QString what = ReferenceRoleText(role);
        lines << QStringLiteral("参考设备,%1名称,%2").arg(what, CsvField(Dash(r.name)))
              << QStringLiteral("参考设备,%1编号,%2").arg(what, CsvField(Dash(r.serial)))
              << QStringLiteral("参考设备,%1校准有效期至,%2").arg(what, DueText(r))
              << QStringLiteral("参考设备,%1状态,%2").arg(what, ReferenceState(r, info.at.date()));
    }
    for (qsizetype i = 0; i < info.entries.size(); ++i) {
        const CalibrationEntry& e = info.entries[i];
        const Shown shown = ShownOf(e);
        for (const ResultRow& r : ResultRows(e)) {
            if (r.before)
                lines << QStringLiteral("%1,调整前%2,%3")
                             .arg(e.kind, r.item, shown.Value(r.before, r.degrees));
            if (r.after)
                lines << QStringLiteral("%1,调整后%2,%3")
                             .arg(e.kind, r.item, shown.Value(r.after, r.degrees));
        }
        lines << QStringLiteral("%1,残差标准差(度),%2").arg(e.kind, shown.Sres())
              << QStringLiteral("%1,扩展不确定度U(k=2)(度),%2").arg(e.kind, shown.U());
        const EntryTrace t = TraceOf(info, i);
        if (IsTemperature(e))
            lines
                << QStringLiteral("%1,温箱程序,%2").arg(e.kind, CsvField(Dash(t.chamberProgramme)))
                << QStringLiteral("%1,达到温度,%2")
                       .arg(e.kind, CsvField(Dash(t.temperaturesReached)));
        lines << QStringLiteral("%1,下载数据块,%2").arg(e.kind, BlockHex(t));
        const QList<std::pair<QString, QString>> files = FilesOf(t);
        if (files.isEmpty())
            lines << QStringLiteral("%1,记录文件,—").arg(e.kind)
                  << QStringLiteral("%1,记录文件SHA-256,—").arg(e.kind);
        for (const auto& [name, sha] : files)
            lines << QStringLiteral("%1,记录文件,%2").arg(e.kind, CsvField(name))
                  << QStringLiteral("%1,记录文件SHA-256,%2").arg(e.kind, sha);
        lines << QStringLiteral("%1,数据库记录,%2").arg(e.kind, CsvField(Dash(t.recordRow)))
              << QStringLiteral("%1,下载数据库记录,%2").arg(e.kind, CsvField(Dash(t.downloadRow)));
        if (IsTemperature(e))
            lines
                << QStringLiteral("%1,温箱运行数据库记录,%2").arg(e.kind, CsvField(Dash(t.runRow)));
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

namespace {

// Lays the certificate out page by page. Run once without drawing to count the pages (the
// footer says "共 N 页"), then again to draw them.
class PageLayout {
  public:
    PageLayout(QPdfWriter& pdf, QPainter& p, const CertificateInfo& info, bool draw, int total)
        : pdf_(pdf), p_(p), info_(info), draw_(draw), total_(total) {
        width_ = pdf.width() - 2 * Margin;
        bottom_ = pdf.height() - Margin;
        base_ = p.font();
        // No ligatures: "ff" in a row id or a hash must read back as two letters when copied.
        base_.setStyleStrategy(QFont::PreferNoShaping);
        code_ = info.productCode.isEmpty() ? QCoreApplication::translate("Certificate", "(未读出)")
                                           : info.productCode;
        Header();
    }
    int Pages() const { return page_; }

    void Space(int h) { y_ += h; }
    // A line too long for the page (a long product code) wraps anywhere onto more lines.
    void Line(const QString& text, double points, bool bold = false, QColor colour = Qt::black,
              int wrap = Qt::TextWrapAnywhere) {
        Cells({text}, {1.0}, points, bold, {colour}, false, wrap);
    }
    // One row of a table: each text in its share of the width, wrapped within it.
    void Cells(const QStringList& texts, const QList<double>& shares, double points,
               bool bold = false, const QList<QColor>& colours = {}, bool rule = false,
               int wrap = Qt::TextWrapAnywhere) {
        p_.setFont(Sized(base_, points, bold));
        const QFontMetrics fm = p_.fontMetrics();
        const int lineHeight = fm.height(), pad = lineHeight / 3;
        QList<QRect> boxes;
        int x = Margin, h = lineHeight;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const int w = static_cast<int>(width_ * shares.value(i, 0.0));
            const QRect box(x, 0, std::max(1, w - (i + 1 < texts.size() ? pad : 0)), 100000);
            h = std::max(h, fm.boundingRect(box, Qt::AlignLeft | wrap, texts[i]).height());
            boxes.append(box);
            x += w;
        }
        Room(h);
        if (draw_) {
            for (qsizetype i = 0; i < texts.size(); ++i) {
                p_.setPen(colours.value(i, colours.isEmpty() ? QColor(Qt::black) : colours.last()));
                p_.drawText(QRect(boxes[i].left(), y_, boxes[i].width(), h),
                            Qt::AlignLeft | Qt::AlignVCenter | wrap, texts[i]);
            }
            if (rule) {
                p_.setPen(QPen(Qt::darkGray, 2));
                p_.drawLine(Margin, y_ + h + lineHeight / 8, Margin + width_,
                            y_ + h + lineHeight / 8);
            }
            p_.setPen(Qt::black);
        }
        y_ += h + lineHeight / 4;
    }
    void Chart(const struct Chart& c) {
        constexpr int ChartHeight = 960, ChartGap = 60;
        y_ += ChartGap;
        Room(ChartHeight);
        if (draw_) DrawChart(p_, QRect(Margin, y_, width_, ChartHeight), c);
        y_ += ChartHeight;
    }
    // The certificate's end, centred; the last page's footer.
    void End() {
        y_ += 40;
        p_.setFont(Sized(base_, 11, true));
        const int h = p_.fontMetrics().height();
        Room(h);
        if (draw_)
            p_.drawText(QRect(Margin, y_, width_, h), Qt::AlignCenter,
                        QCoreApplication::translate("Certificate", "—— 证书结束 ——"));
        y_ += h;
        Footer();
    }

  private:
    static constexpr int Margin = 200;

    void Room(int h) {
        if (y_ + h <= bottom_) return;
        Footer();
        if (draw_) pdf_.newPage();
        ++page_;
        y_ = Margin;
        Header();
    }
    // Every page names its certificate by number, above the text.
    void Header() {
        if (!draw_) return;
        p_.save();
        p_.setFont(Sized(base_, 8));
        p_.setPen(Qt::darkGray);
        const QRect band(Margin, Margin / 4, width_, Margin / 2);
        p_.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                    QCoreApplication::translate("Certificate", "倾角传感器标定证书"));
        p_.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
                    QCoreApplication::translate("Certificate", "证书编号: %1").arg(info_.number));
        p_.setPen(QPen(Qt::darkGray, 2));
        p_.drawLine(Margin, Margin * 3 / 4 + 4, Margin + width_, Margin * 3 / 4 + 4);
        p_.restore();
    }
    // Every page says whose it is and which it is of how many, in a line under the text.
    void Footer() {
        if (!draw_) return;
        p_.save();
        p_.setFont(Sized(base_, 8));
        p_.setPen(Qt::darkGray);
        // A long code is shortened here; the text above gives it in full.
        const QString tail =
            QCoreApplication::translate("Certificate", "    地址 %1    第 %2 页 共 %3 页")
                .arg(info_.address)
                .arg(page_)
                .arg(total_);
        const QString shown = p_.fontMetrics().elidedText(
            code_, Qt::ElideMiddle, width_ - p_.fontMetrics().horizontalAdvance(tail) - 200);
        p_.drawText(QRect(Margin, bottom_ + Margin / 4, width_, Margin / 2), Qt::AlignCenter,
                    QCoreApplication::translate("Certificate", "产品编码 %1").arg(shown) + tail);
        p_.restore();
    }

    QPdfWriter& pdf_;
    QPainter& p_;
    const CertificateInfo& info_;
    bool draw_;
    int total_;
    int width_ = 0, bottom_ = 0, y_ = Margin, page_ = 1;
    QFont base_;
    QString code_;
};

void LayOut(PageLayout& l, const CertificateInfo& info) {
    const QDate day = info.at.date();
    const QString code = info.productCode.isEmpty()
                             ? QCoreApplication::translate("Certificate", "(未读出)")
                             : info.productCode;
    l.Line(QCoreApplication::translate("Certificate", "倾角传感器标定证书"), 18, true);
    l.Line(QCoreApplication::translate("Certificate", "证书编号: %1").arg(info.number), 11, true);
    l.Space(20);
    l.Line(QCoreApplication::translate("Certificate", "一、被校对象"), 12, true);
    l.Line(QCoreApplication::translate("Certificate", "产品编码: %1").arg(code), 11);
    l.Line(QCoreApplication::translate("Certificate", "型号: %1")
               .arg(Dash(ProductModel(info.productCode))),
           11);
    l.Line(QCoreApplication::translate("Certificate", "地址: %1    日期: %2    工位: %3")
               .arg(info.address)
               .arg(info.at.toString(QStringLiteral("yyyy-MM-dd HH:mm")), info.station),
           11);
    l.Line(QCoreApplication::translate("Certificate", "操作员: %1        批准人: ________________")
               .arg(Dash(info.operatorName)),
           11);

    l.Space(20);
    l.Line(QCoreApplication::translate("Certificate", "二、环境条件"), 12, true);
    l.Line(QCoreApplication::translate("Certificate", "室温: %1 ℃").arg(RoomText(info)) +
               (info.roomTemperatureC
                    ? QString()
                    : QCoreApplication::translate("Certificate", "  (站点设置中未填写)")),
           11);
    for (qsizetype i = 0; i < info.entries.size(); ++i)
        if (IsTemperature(info.entries[i])) {
            const EntryTrace t = TraceOf(info, i);
            l.Line(QCoreApplication::translate("Certificate", "%1 (%2): 温箱程序 %3    达到温度 %4")
                       .arg(Printed(info.entries[i].kind),
                            info.entries[i].at.toString(QStringLiteral("HH:mm:ss")),
                            Dash(t.chamberProgramme), Dash(t.temperaturesReached)),
                   10);
        }

    l.Space(20);
    l.Line(QCoreApplication::translate("Certificate", "三、参考设备"), 12, true);
    const QList<double> refShares{0.18, 0.30, 0.20, 0.16, 0.16};
    l.Cells({QCoreApplication::translate("Certificate", "设备"),
             QCoreApplication::translate("Certificate", "名称"),
             QCoreApplication::translate("Certificate", "编号"),
             QCoreApplication::translate("Certificate", "校准有效期至"),
             QCoreApplication::translate("Certificate", "状态")},
            refShares, 10, true, {}, true);
    bool expired = false;
    for (ReferenceRole role : ReferencesUsed(info)) {
        const ReferenceEquipment& r = info.references[static_cast<std::size_t>(role)];
        const bool late = ReferenceExpired(r, day);
        expired = expired || late;
        const QColor state = late ? QColor(0xb0, 0, 0) : QColor(Qt::black);
        l.Cells({ReferenceRoleCaption(role), Dash(r.name), Dash(r.serial), DueText(r),
                 Printed(ReferenceState(r, day))},
                refShares, 10, false, {Qt::black, Qt::black, Qt::black, Qt::black, state});
    }
    if (expired)
        l.Line(
            QCoreApplication::translate(
                "Certificate", "注意: 有参考设备在本证书日期已过校准有效期,本证书的结果需复核。"),
            10, true, QColor(0xb0, 0, 0));

    l.Space(20);
    l.Line(QCoreApplication::translate("Certificate", "四、标定结果"), 12, true);
    l.Line(QCoreApplication::translate(
               "Certificate",
               "U 为扩展不确定度(k=2): u = √(s_res² + (0.01°/√12)²), U = 2u, 取两位有效数字;"),
           9);
    l.Line(QCoreApplication::translate(
               "Certificate",
               "s_res 为拟合残差的标准差, 0.01° 为读数分辨力。测量结果修约到 U 的末位。"),
           9);
    l.Line(PrintedDecisionRule(), 9);
    const QList<double> resultShares{0.40, 0.20, 0.20, 0.20};
    for (qsizetype i = 0; i < info.entries.size(); ++i) {
        const CalibrationEntry& e = info.entries[i];
        const Shown shown = ShownOf(e);
        l.Space(40);
        l.Line(QStringLiteral("%1  (%2)")
                   .arg(Printed(e.kind), e.at.toString(QStringLiteral("HH:mm:ss"))),
               13, true);
        if (e.verdict)
            l.Line(QCoreApplication::translate("Certificate",
                                               "    判定: %1    (判定依据: %2, 本次 %3°)")
                       .arg(Printed(e.verdict->pass ? QStringLiteral("合格")
                                                    : QStringLiteral("不合格")),
                            PrintedRule(*e.verdict), Rounded(e.verdict->figure, shown.decimals)),
                   11, true);
        const QList<ResultRow> rows = ResultRows(e);
        if (!rows.isEmpty()) {
            l.Cells(
                {QCoreApplication::translate("Certificate", "项目"),
                 QCoreApplication::translate("Certificate", "调整前"),
                 QCoreApplication::translate("Certificate", "调整后"), QStringLiteral("U (k=2)")},
                resultShares, 10, true, {}, true);
            for (const ResultRow& r : rows)
                l.Cells({Printed(r.item), shown.Value(r.before, r.degrees),
                         shown.Value(r.after, r.degrees),
                         r.degrees ? shown.U() : QCoreApplication::translate("Certificate", "—")},
                        resultShares, 10);
        }
        l.Line(
            shown.u
                ? QStringLiteral("    s_res = %1°, u = %2°, U = %3° (k=2)")
                      .arg(shown.Sres(), Rounded(shown.u->standard, shown.decimals + 1), shown.U())
                : QCoreApplication::translate("Certificate", "    不确定度: — (计算没有给出残差)"),
            9);
        QStringList row;
        for (std::size_t c = 0; c < e.coefficients.size(); ++c) {
            row.append(QStringLiteral("%1=%2").arg(c + 1).arg(Number(e.coefficients[c])));
            if (row.size() == 4 || c + 1 == e.coefficients.size()) {
                l.Line(QCoreApplication::translate("Certificate", "    系数 %1")
                           .arg(row.join(QStringLiteral("   "))),
                       9);
                row.clear();
            }
        }
        const EntryTrace t = TraceOf(info, i);
        // The bytes break between bytes, never inside one.
        l.Line(
            QCoreApplication::translate("Certificate", "    下载数据块(HEX): %1").arg(BlockHex(t)),
            8, false, Qt::black, Qt::TextWordWrap);
        const QList<std::pair<QString, QString>> files = FilesOf(t);
        if (files.isEmpty())
            l.Line(QCoreApplication::translate("Certificate", "    记录文件: —    SHA-256: —"), 8);
        for (const auto& [name, sha] : files)
            l.Line(QCoreApplication::translate("Certificate", "    记录文件: %1    SHA-256: %2")
                       .arg(name, Printed(sha)),
                   8, false, Qt::black, Qt::TextWordWrap);
        // The row ids break between rows, never inside an id.
        l.Line(QCoreApplication::translate("Certificate", "    数据库记录: %1").arg(RowsText(t)), 8,
               false, Qt::black, Qt::TextWordWrap);
        // The charts of the calibration, full width, a page holding about three.
        for (const struct Chart& c : ChartsOf(e, ChartTexts::Printed)) l.Chart(c);
    }
    if (info.entries.isEmpty())
        l.Line(QCoreApplication::translate("Certificate", "本次没有下载过标定系数。"), 11);
    l.End();
}

}  // namespace

bool WriteCertificatePdf(const QString& path, const CertificateInfo& info) {
    QPdfWriter pdf(path);
    // For archiving: PDF/A-1b, every font embedded.
    pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(
        QCoreApplication::translate("Certificate", "倾角传感器标定证书 %1").arg(info.number));
    pdf.setCreator(QStringLiteral("tiltlink"));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    PageLayout count(pdf, p, info, false, 0);
    LayOut(count, info);
    PageLayout pages(pdf, p, info, true, count.Pages());
    LayOut(pages, info);
    return p.end();
}

std::optional<QStringList> MakeCertificate(const QString& dataRoot, const CertificateInfo& given,
                                           QString* error, CertificateInfo* issued) {
    // A certificate certifies calibrations: without one there is nothing to write.
    if (given.entries.isEmpty()) {
        *error = NoCalibrationText(given);
        return std::nullopt;
    }
    const QString base = CertificateBase(dataRoot, given);
    if (!QDir().mkpath(QFileInfo(base).path())) {
        *error = QCoreApplication::translate("Certificate", "无法创建文件夹 %1")
                     .arg(QFileInfo(base).path());
        return std::nullopt;
    }
    CertificateInfo info = given;
    if (info.number.isEmpty()) {
        const auto number = NextCertificateNumber(dataRoot, info.station, info.at.date(), error);
        if (!number) return std::nullopt;
        info.number = *number;
    }
    const QString csv = base + QStringLiteral(".csv"), pdf = base + QStringLiteral(".pdf");
    if (const QString e = CreateFileWith(csv, CertificateCsv(info) + CertificateAuditCsv(info));
        !e.isEmpty()) {
        *error = QCoreApplication::translate("Certificate", "无法写入 %1: %2").arg(csv, e);
        return std::nullopt;
    }
    if (!WriteCertificatePdf(pdf, info)) {
        *error = QCoreApplication::translate("Certificate", "无法写入 %1").arg(pdf);
        return std::nullopt;
    }
    if (issued) *issued = info;
    return QStringList{pdf, csv};
}

}  // namespace tiltlink::ui

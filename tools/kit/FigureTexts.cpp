/*
 * Turns the English names and labels of a calculation into the text a reader sees, by searching
 * one fixed table from top to bottom. Both functions share that table and its rule for a missing
 * entry, and differ only in the last step: one hands out the Chinese as it stands, the other
 * passes it through Qt's translation. The comparison is exact, so case, spaces and units in a
 * label must match the calculation's wording to the character.
 */
#include "FigureTexts.h"

#include <QCoreApplication>

namespace tiltlink::ui {

namespace {

// The Chinese text has two uses: it is what is shown, and it is the source text a translation is
// looked up by. Changing it here leaves a loaded translation without a match until that is changed
// too.
struct TextPair {
    const char* given;
    const char* shown;
};

// Names and labels the calculation gives, with their Chinese text. Anything not here is
// shown as the calculation wrote it.
constexpr TextPair Texts[] = {
    // series
    {"before", QT_TRANSLATE_NOOP("FigureTexts", "补偿前")},
    {"after", QT_TRANSLATE_NOOP("FigureTexts", "补偿后")},
    // precision calibration
    {"X sweep: angle error", QT_TRANSLATE_NOOP("FigureTexts", "X 轴角度误差")},
    {"Y sweep: angle error", QT_TRANSLATE_NOOP("FigureTexts", "Y 轴角度误差")},
    {"table angle (deg)", QT_TRANSLATE_NOOP("FigureTexts", "位置 (°)")},
    {"X error (deg)", QT_TRANSLATE_NOOP("FigureTexts", "X 角度误差 (°)")},
    {"Y error (deg)", QT_TRANSLATE_NOOP("FigureTexts", "Y 角度误差 (°)")},
    {"largest angle error before (deg)", QT_TRANSLATE_NOOP("FigureTexts", "补偿前最大误差 (°)")},
    {"largest angle error after (deg)", QT_TRANSLATE_NOOP("FigureTexts", "补偿后最大误差 (°)")},
    {"rms angle error after (deg)", QT_TRANSLATE_NOOP("FigureTexts", "补偿后均方根误差 (°)")},
    {"reference temperature (degC)", QT_TRANSLATE_NOOP("FigureTexts", "参考温度 (℃)")},
    // orthogonal calibration
    {"combined tilt on the slopes: deviation from the slope's mean",
     QT_TRANSLATE_NOOP("FigureTexts", "各记录合成倾角（相对本坡均值）")},
    {"record number", QT_TRANSLATE_NOOP("FigureTexts", "记录号")},
    {"deviation (deg)", QT_TRANSLATE_NOOP("FigureTexts", "合成倾角偏差 (°)")},
    {"largest deviation before (deg)", QT_TRANSLATE_NOOP("FigureTexts", "补偿前最大值 (°)")},
    {"smallest deviation before (deg)", QT_TRANSLATE_NOOP("FigureTexts", "补偿前最小值 (°)")},
    {"largest deviation after (deg)", QT_TRANSLATE_NOOP("FigureTexts", "补偿后最大值 (°)")},
    {"smallest deviation after (deg)", QT_TRANSLATE_NOOP("FigureTexts", "补偿后最小值 (°)")},
    {"spread before (deg)", QT_TRANSLATE_NOOP("FigureTexts", "补偿前范围 (°)")},
    {"spread after (deg)", QT_TRANSLATE_NOOP("FigureTexts", "补偿后范围 (°)")},
    // temperature compensation: one curve per record file and axis
    {"angle change with temperature (raw accelerations)",
     QT_TRANSLATE_NOOP("FigureTexts", "角度随温度的变化")},
    {"sensor temperature (degC)", QT_TRANSLATE_NOOP("FigureTexts", "传感器温度 (℃)")},
    {"change from the reference (deg)",
     QT_TRANSLATE_NOOP("FigureTexts", "相对参考温度的角度变化 (°)")},
    {"file 1 X", QT_TRANSLATE_NOOP("FigureTexts", "零点 X轴")},
    {"file 1 Y", QT_TRANSLATE_NOOP("FigureTexts", "零点 Y轴")},
    {"file 2 X", QT_TRANSLATE_NOOP("FigureTexts", "X轴+30°面")},
    {"file 3 X", QT_TRANSLATE_NOOP("FigureTexts", "X轴-30°面")},
    {"file 4 Y", QT_TRANSLATE_NOOP("FigureTexts", "Y轴+30°面")},
    {"file 5 Y", QT_TRANSLATE_NOOP("FigureTexts", "Y轴-30°面")},
};

}  // namespace

QString FigureChineseText(const std::string& text) {
    for (const TextPair& t : Texts)
        if (text == t.given) return QString::fromUtf8(t.shown);
    // A label reworded in the calculation ends up here and is shown in English, without an error.
    return QString::fromStdString(text);
}

QString FigureText(const std::string& text) {
    // With no translation found, translate gives back the Chinese itself. The context must be the
    // one the table's QT_TRANSLATE_NOOP entries carry, or none of them is found.
    for (const TextPair& t : Texts)
        if (text == t.given) return QCoreApplication::translate("FigureTexts", t.shown);
    return QString::fromStdString(text);
}

}  // namespace tiltlink::ui

/*
 * Turns a calculation failure into one sentence for the operator. CalcFailureText gets the
 * sentence from Body and puts the temperature file's caption in front when the failure names one
 * of the five files. Body chooses the text by kind and fills it from the numeric fields, whose
 * meaning changes with the kind: x and y are angles in one case and temperatures in another. The
 * small helpers above it keep counts, angles and line numbers in one format.
 */
#include "CalcFailureText.h"

#include <QCoreApplication>

#include "TemperatureFlow.h"

namespace tiltlink {

namespace {

// Counts arrive as double; the cast drops any fraction, so 24.0 prints as "24".
QString Count(double v) { return QString::number(static_cast<long long>(v)); }
// Two fixed decimals, so 89.996 appears as "90.00°".
QString Deg(double v) { return QString::number(v, 'f', 2) + QStringLiteral("°"); }
QString Angles(const calc::Failure& f) {
    return QStringLiteral("X %1, Y %2").arg(Deg(f.x), Deg(f.y));
}
// A line number of 0 or less gives an empty string. It still uses up the %1 of the sentence, so
// the arguments after it keep their places.
QString AtLine(const calc::Failure& f) {
    return f.line > 0 ? QCoreApplication::translate("CalcFailureText", "第%1行").arg(f.line)
                      : QString();
}

// Every case returns and there is no default, so a compiler can warn when a new kind has no text.
// A value that matches no case reaches the empty string at the end.
QString Body(const calc::Failure& f) {
    using K = calc::FailureKind;
    switch (f.kind) {
        case K::None:
            return {};
        case K::NoFileGiven:
            return QCoreApplication::translate("CalcFailureText", "没有填写文件路径");
        case K::NoSuchFile:
            return QCoreApplication::translate("CalcFailureText", "文件不存在");
        case K::IsFolder:
            return QCoreApplication::translate("CalcFailureText", "选择的是文件夹,不是记录文件");
        case K::TooLarge:
            return QCoreApplication::translate("CalcFailureText", "文件太大,不是记录文件");
        case K::CannotOpen:
            return QCoreApplication::translate("CalcFailureText", "文件无法打开");
        case K::ReadError:
            return QCoreApplication::translate("CalcFailureText", "读文件出错");
        case K::NoData:
            return QCoreApplication::translate("CalcFailureText", "等待数据超时,没有读到任何内容");
        case K::NoRecords:
            return QCoreApplication::translate("CalcFailureText", "文件里没有记录");
        case K::NotRecordLine:
            return QCoreApplication::translate("CalcFailureText", "%1不是记录行,文件格式不对")
                .arg(AtLine(f));
        // The expected records are split evenly over the two axes: 24 expected gives 12 positions
        // for each. The part about incomplete records is added only when there are some.
        case K::RecordCount: {
            QString t = QCoreApplication::translate("CalcFailureText",
                                                    "找到%1条可用记录,需要%2条(X、Y各%3个位置)")
                            .arg(Count(f.found), Count(f.expected), Count(f.expected / 2));
            if (f.unusable > 0)
                t += QCoreApplication::translate("CalcFailureText", ",另有%1条记录没有完整数据")
                         .arg(f.unusable);
            return t;
        }
        // Chained arg calls each fill the lowest marker left, so the order must be line, record,
        // then the number it came after, which is carried in expected.
        case K::NumbersBackwards:
            return QCoreApplication::translate(
                       "CalcFailureText",
                       "%1记录%2排在记录%3之后,序号必须递增(混入了别的文件的记录?)")
                .arg(AtLine(f))
                .arg(f.record)
                .arg(Count(f.expected));
        // found is an acceleration in g here. The third decimal keeps small departures from 1 g
        // visible, such as 1.004, which two decimals would show as 1.00.
        case K::NotOneG:
            return QCoreApplication::translate("CalcFailureText",
                                               "记录%1的加速度合计%2 g,静止时应约为1 g")
                .arg(f.record)
                .arg(QString::number(f.found, 'f', 3));
        // Axis 0 is X and any other value reads as Y. found and expected are angles in degrees.
        case K::OffPosition:
            return QCoreApplication::translate(
                       "CalcFailureText",
                       "记录%1的%2轴读数为%3,转台位置应为%4,记录顺序或角度范围不对")
                .arg(f.record)
                .arg(f.axis == 0 ? QStringLiteral("X") : QStringLiteral("Y"))
                .arg(Deg(f.found), Deg(f.expected));
        case K::Undetermined:
            return QCoreApplication::translate("CalcFailureText", "记录的位置不足以确定系数");
        // The 2 is part of the sentence and is not taken from the failure, so it has to be kept in
        // step with the numbering used in MissingRecord below.
        case K::FirstNumberTooLow:
            return QCoreApplication::translate("CalcFailureText",
                                               "%1记录序号为%2,第一个位置的序号应为2")
                .arg(AtLine(f))
                .arg(f.record);
        case K::RepeatedRecord:
            return QCoreApplication::translate("CalcFailureText", "%1记录%2出现了两次")
                .arg(AtLine(f))
                .arg(f.record);
        // Records 2 and 3 are zero plane readings 1 and 2, and from 4 on they are left side
        // readings: record 5 is side reading 2. The inner arg completes this label before it is
        // placed in the outer sentence.
        case K::MissingRecord:
            return QCoreApplication::translate("CalcFailureText", "缺少记录%1(%2)")
                .arg(f.record)
                .arg(f.record <= 3 ? QCoreApplication::translate("CalcFailureText", "零面数据%1")
                                         .arg(f.record - 1)
                                   : QCoreApplication::translate("CalcFailureText", "左侧面数据%1")
                                         .arg(f.record - 3));
        // expected carries the permitted tilt from level, not a target angle.
        case K::ZeroPlaneNotLevel:
            return QCoreApplication::translate("CalcFailureText",
                                               "%1零面记录%2读数为%3,零面应在水平%4以内")
                .arg(AtLine(f))
                .arg(f.record)
                .arg(Angles(f), Deg(f.expected));
        case K::SideFaceNotVertical:
            return QCoreApplication::translate(
                       "CalcFailureText",
                       "%1左侧面记录%2读数为%3,侧面两次都应有一轴接近90°且符号相同")
                .arg(AtLine(f))
                .arg(f.record)
                .arg(Angles(f));
        // The limits 2° and 75° are fixed in the text and do not come from the failure, so a
        // change of the accepted range needs a change here as well.
        case K::SlopeOutOfRange:
            return QCoreApplication::translate("CalcFailureText",
                                               "%1斜面记录%2读数为%3,斜面的合成倾角应在2°到75°之间")
                .arg(AtLine(f))
                .arg(f.record)
                .arg(Angles(f));
        case K::TooFewSlopes:
            return QCoreApplication::translate("CalcFailureText", "找到%1个斜面位置,需要至少%2个")
                .arg(Count(f.found), Count(f.expected));
        // x holds the tilt of the slope in question, while found and expected count its headings.
        case K::TooFewHeadings:
            return QCoreApplication::translate("CalcFailureText",
                                               "约%1的斜面只有%2个方向,每个斜面需要至少%3个")
                .arg(Deg(f.x), Count(f.found), Count(f.expected));
        case K::NotOneSensor:
            return QCoreApplication::translate(
                "CalcFailureText", "读数不像同一个传感器在同一零面、侧面和斜面上的记录");
        case K::TooFewReadings:
            return QCoreApplication::translate("CalcFailureText", "找到%1条可用数据,需要至少%2条")
                .arg(Count(f.found), Count(f.expected));
        case K::WrongPose:
            return QCoreApplication::translate("CalcFailureText",
                                               "记录时的姿态为%1,不是这个面的姿态")
                .arg(Angles(f));
        // x and y are the ends of the covered range in degrees Celsius, hence one decimal and no
        // degree sign from Deg. found and expected count temperature points.
        case K::RangeNotCovered:
            return QCoreApplication::translate(
                       "CalcFailureText",
                       "记录只覆盖%1到%2摄氏度的%3个温度点,需要覆盖开始和结束温度且至少%4个温度点")
                .arg(QString::number(f.x, 'f', 1), QString::number(f.y, 'f', 1), Count(f.found),
                     Count(f.expected));
        case K::BadArguments:
            return QCoreApplication::translate("CalcFailureText", "输入的角度或温度范围不对");
        case K::SensorValues:
            return QCoreApplication::translate("CalcFailureText",
                                               "从传感器读到的数值不对(是否已做精度标定?)");
        // found is the angle between the first and the last record, and expected the smallest
        // accepted one.
        case K::SweepTooShort:
            return QCoreApplication::translate(
                       "CalcFailureText",
                       "第一条和最后一条记录只相差%1,需要至少%2,应从俯仰范围的一端扫到另一端")
                .arg(Deg(f.found), Deg(f.expected));
        case K::NotAPose:
            return QCoreApplication::translate("CalcFailureText",
                                               "%1读数%2不是天线俯仰能达到的姿态")
                .arg(AtLine(f), Angles(f));
        // The deviation gets three decimals and the limit two. With 0.104 against 0.10, two
        // decimals would print the same number twice.
        case K::NotOneCircle:
            return QCoreApplication::translate(
                       "CalcFailureText", "读数偏离俯仰圆%1(均方根),允许%2,不是绕同一轴的一次扫描")
                .arg(QString::number(f.found, 'f', 3) + QStringLiteral("°"), Deg(f.expected));
        case K::SweepEnds:
            return QCoreApplication::translate("CalcFailureText",
                                               "第一条和最后一条记录应是扫描的两端");
    }
    return {};
}

}  // namespace

// f.file counts from 1 and the captions from 0, so file 1 takes caption 0. A number outside 1 to 5
// leaves the sentence without a caption, and an empty body stays empty so that no caption stands
// alone.
QString CalcFailureText(const calc::Failure& f) {
    const QString body = Body(f);
    if (body.isEmpty() || f.file < 1 || f.file > 5) return body;
    return TemperaturePathCaption(f.file - 1) + QStringLiteral(": ") + body;
}

}  // namespace tiltlink

/*
 * Splits a block of bytes at CR LF and writes one part of a line per frame; a part that is wrong
 * in form or sum sets the block's fault flag but does not stop the rest. Requests go through
 * ParseRequest, first whole and then without a sum, while replies must carry one. The two
 * directions share lastReads_: a read request leaves its register numbers there and the reply's
 * words are named from it, so blocks must be given in the order they went. Bytes left over without
 * CR LF are reported and not kept for the next call.
 */
#include "ChamberDecode.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>
#include <string>

#include "ChamberFrames.h"

namespace tiltlink {

namespace {

// ParseRequest fills one of the two lists and never returns both empty, as it refuses a count of
// 0. Sent relies on this: it tells a read from a write by whether reads is empty.
struct Request {
    QString command;  // RRD, WRD or what stood there
    std::vector<int> reads;
    std::vector<std::pair<int, QString>> writes;
};

// One to five digits, so toInt cannot overflow. isDigit also accepts digits of other scripts,
// which the comparison with '9' keeps out.
bool Decimal(const QString& t) {
    if (t.isEmpty() || t.size() > 5) return false;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > '9') return false;
    return true;
}

bool HexDigits(const QString& t, int n) {
    if (t.size() != n) return false;
    // A character outside Latin-1 becomes 0 here and so is no hex digit. The cast keeps bytes from
    // 0x80 up from reaching isxdigit as negative values, which it does not allow.
    for (QChar c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1()))) return false;
    return true;
}

// A request body as it stands: station, command, count, then the registers (read) or the
// register and word pairs (write). nullopt when it does not have that form.
std::optional<Request> ParseRequest(const QString& body) {
    const QStringList f = body.split(QLatin1Char(','));
    // Two characters of station and three of command. The station is not checked to be digits.
    if (f.size() < 2 || f[0].size() != 5) return std::nullopt;
    Request r;
    r.command = f[0].mid(2);
    if (!Decimal(f[1])) return std::nullopt;
    const int count = f[1].toInt();
    if (count < 1) return std::nullopt;
    if (r.command == QLatin1String("RRD")) {
        if (f.size() != 2 + count) return std::nullopt;
        for (int i = 2; i < f.size(); ++i) {
            if (!Decimal(f[i])) return std::nullopt;
            r.reads.push_back(f[i].toInt());
        }
        return r;
    }
    if (r.command == QLatin1String("WRD")) {
        // Each write takes two fields: "01WRD,1,1,00FA" has 4, which is 2 + 2 * 1. The match in
        // number also keeps f[i + 1] inside the list.
        if (f.size() != 2 + 2 * count) return std::nullopt;
        for (int i = 2; i < f.size(); i += 2) {
            if (!Decimal(f[i]) || !HexDigits(f[i + 1], 4)) return std::nullopt;
            r.writes.emplace_back(f[i].toInt(), f[i + 1].toUpper());
        }
        return r;
    }
    return std::nullopt;
}

QString Sum(const QString& text) {
    return QString::fromStdString(ChamberSum(text.toLatin1().toStdString()));
}

// Cuts a block into frames: STX ... CR LF. What does not end in CR LF is left in `rest`.
QStringList Frames(const QByteArray& bytes, QByteArray& rest) {
    QStringList out;
    qsizetype at = 0;
    // "A\r\nB\r\nC" gives the frames A and B and the rest C; a block ending in CR LF leaves the
    // rest empty.
    for (;;) {
        const qsizetype end = bytes.indexOf("\r\n", at);
        if (end < 0) break;
        out << QString::fromLatin1(bytes.mid(at, end - at));
        at = end + 2;
    }
    rest = bytes.mid(at);
    return out;
}

QString Shown(const QString& t) {
    QString out;
    for (QChar c : t)
        out += c.unicode() < 0x20
                   ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                   : QString(c);
    return out;
}

// Registers that hold signed tenths of a degree.
bool TemperatureRegister(int r) {
    return r == ChamberRegister::Temperature || r == ChamberRegister::RecordTemperature;
}

}  // namespace

DecodedBlock ChamberBlockDecoder::Sent(const QByteArray& bytes) {
    DecodedBlock out;
    QByteArray rest;
    QStringList parts;
    for (const QString& frame : Frames(bytes, rest)) {
        if (!frame.startsWith(QLatin1Char(ChamberStx))) {
            parts << QCoreApplication::translate("ChamberDecode", "温箱请求 缺少起始符 \"%1\"")
                         .arg(Shown(frame));
            out.fault = true;
            continue;
        }
        const QString body = frame.mid(1);
        std::optional<Request> r = ParseRequest(body);
        QString sumText = QCoreApplication::translate("ChamberDecode", "无和校验");
        // A body that parses whole is shown as having no sum, which is no fault. In
        // "01RRD,1,000112" the last field has six digits, which Decimal refuses, so 12 is cut off
        // as the sum and what remains is parsed again.
        if (!r && body.size() > 2 && HexDigits(body.right(2), 2)) {
            const QString unsummed = body.left(body.size() - 2);
            if ((r = ParseRequest(unsummed))) {
                const QString want = Sum(unsummed);
                if (body.right(2).toUpper() == want) {
                    sumText =
                        QCoreApplication::translate("ChamberDecode", "和校验%1正确").arg(want);
                } else {
                    sumText = QCoreApplication::translate("ChamberDecode", "和校验错误(应为%1)")
                                  .arg(want);
                    // With a wrong sum the request stays parsed: its registers are still shown and
                    // remembered.
                    out.fault = true;
                }
            }
        }
        if (!r) {
            parts << QCoreApplication::translate("ChamberDecode", "温箱请求 无法解析 \"%1\"")
                         .arg(Shown(body));
            out.fault = true;
            continue;
        }
        const QString station = body.left(2);
        if (!r->reads.empty()) {
            QStringList regs;
            for (int reg : r->reads) regs << QString::number(reg);
            // The last readable request counts. A write clears the list, and a request that cannot
            // be parsed leaves it as it was.
            lastReads_ = r->reads;
            parts << QCoreApplication::translate("ChamberDecode",
                                                 "温箱请求 站%1 读%2个寄存器 %3 %4")
                         .arg(station)
                         .arg(r->reads.size())
                         .arg(regs.join(QLatin1Char(',')), sumText);
        } else {
            QStringList items;
            for (const auto& [reg, word] : r->writes)
                items << QStringLiteral("%1=%2").arg(reg).arg(word);
            lastReads_.clear();
            parts << QCoreApplication::translate("ChamberDecode",
                                                 "温箱请求 站%1 写%2个寄存器 %3 %4")
                         .arg(station)
                         .arg(r->writes.size())
                         .arg(items.join(QLatin1Char(' ')), sumText);
        }
    }
    if (!rest.isEmpty()) {
        parts << QCoreApplication::translate("ChamberDecode",
                                             "不完整的温箱请求 %1字节(没有回车换行)")
                     .arg(rest.size());
        out.fault = true;
    }
    out.text = parts.join(QStringLiteral(" | "));
    return out;
}

DecodedBlock ChamberBlockDecoder::Received(const QByteArray& bytes) {
    DecodedBlock out;
    QByteArray rest;
    QStringList parts;
    for (const QString& frame : Frames(bytes, rest)) {
        // STX and two sum characters are the least a reply can have; below that the length given
        // to mid would be negative.
        if (!frame.startsWith(QLatin1Char(ChamberStx)) || frame.size() < 3) {
            parts << QCoreApplication::translate("ChamberDecode", "温箱回复 缺少起始符 \"%1\"")
                         .arg(Shown(frame));
            out.fault = true;
            continue;
        }
        const QString text = frame.mid(1, frame.size() - 3);
        const QString want = Sum(text);
        QString sumText = QCoreApplication::translate("ChamberDecode", "和校验%1正确").arg(want);
        if (frame.right(2).toUpper() != want) {
            sumText = QCoreApplication::translate("ChamberDecode", "和校验错误(应为%1)").arg(want);
            out.fault = true;
        }
        const QStringList f = text.split(QLatin1Char(','));
        const QString command = f[0].mid(2);
        const QString kind =
            command == QLatin1String("RRD")   ? QCoreApplication::translate("ChamberDecode", "读")
            : command == QLatin1String("WRD") ? QCoreApplication::translate("ChamberDecode", "写")
                                              : Shown(command);
        if (f.size() >= 2 && f[1] == QLatin1String("NG")) {
            // One arg call for all three: with chained calls, a "%2" in the received text would
            // itself be filled in.
            parts << QCoreApplication::translate("ChamberDecode", "温箱回复 %1 拒绝 错误码%2 %3")
                         .arg(kind, f.size() > 2 ? Shown(f[2]) : QStringLiteral("?"), sumText);
            out.fault = true;
            continue;
        }
        if (f.size() < 2 || f[1] != QLatin1String("OK")) {
            parts << QCoreApplication::translate("ChamberDecode", "温箱回复 无法解析 \"%1\" %2")
                         .arg(Shown(text), sumText);
            out.fault = true;
            continue;
        }
        QStringList words;
        // Words are named only when there are as many of them as registers last read; otherwise a
        // word's position does not tell its register. A reply does not clear the list, so it stays
        // in force until the next readable request or Reset.
        const bool named = static_cast<std::size_t>(f.size() - 2) == lastReads_.size();
        for (int i = 2; i < f.size(); ++i) {
            const auto w = ParseChamberWord(f[i].toLatin1().toStdString());
            if (!w) {
                words << QCoreApplication::translate("ChamberDecode", "%1(无效)").arg(Shown(f[i]));
                // An unreadable word keeps its place, so those after it keep their registers.
                out.fault = true;
                continue;
            }
            const int reg = named ? lastReads_[static_cast<std::size_t>(i - 2)] : 0;
            QString value = TemperatureRegister(reg)
                                ? QString::fromStdString(ChamberTenthsText(ChamberSigned(*w))) +
                                      QStringLiteral("℃")
                                : QString::number(*w);
            words << (named ? QStringLiteral("R%1=").arg(reg) : QString()) + f[i].toUpper() +
                         QLatin1Char('(') + value + QLatin1Char(')');
        }
        parts << QCoreApplication::translate("ChamberDecode", "温箱回复 %1 成功%2%3 %4")
                     .arg(kind, words.isEmpty() ? QString() : QStringLiteral(" "),
                          words.join(QLatin1Char(' ')), sumText);
    }
    if (!rest.isEmpty()) {
        parts << QCoreApplication::translate("ChamberDecode",
                                             "不完整的温箱回复 %1字节(没有回车换行)")
                     .arg(rest.size());
        out.fault = true;
    }
    out.text = parts.join(QStringLiteral(" | "));
    return out;
}

}  // namespace tiltlink

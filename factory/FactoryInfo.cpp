/*
 * Builds the factory information frames and reads the reply. A code passes ProductCodeRefusal
 * before FactoryWriteBlock turns it into bytes. On the way back, FactoryReplyComplete tells a
 * waiting reader when to stop, and ParseFactoryReply takes the text out.
 */
#include "FactoryInfo.h"

#include <QCoreApplication>

#include "OpCodes.h"

namespace tiltlink {

Bytes FactoryReadRequest(std::uint8_t address) {
    return CommandPair(address, EnableFactoryInfo, OpReadFactoryInfo);
}

// Length is tested first, then the characters in order, so only the first problem is reported. An
// empty code gets no refusal here, but FactoryWriteBlock still returns nullopt for it.
QString ProductCodeRefusal(const QString& code) {
    if (code.size() > MaxProductCodeLength)
        return QCoreApplication::translate("FactoryInfo",
                                           "工厂信息太长(%1个字符),最多%2个字符,没有写入")
            .arg(code.size())
            .arg(MaxProductCodeLength);
    for (const QChar c : code) {
        if (c.unicode() > 0xFF)
            return QCoreApplication::translate("FactoryInfo",
                                               "工厂信息含有字符\"%1\",只能写入单字节字符,没有写入")
                .arg(c);
        if (c == QLatin1Char('$'))
            return QCoreApplication::translate(
                "FactoryInfo", "工厂信息不能含有字符\"$\"(读出时它是结束符),没有写入");
    }
    return {};
}

std::optional<Bytes> FactoryWriteBlock(std::uint8_t address, const QString& code) {
    if (code.isEmpty() || !ProductCodeRefusal(code).isEmpty()) return std::nullopt;
    Bytes payload;
    payload.reserve(static_cast<std::size_t>(code.size()));
    for (const QChar c : code) payload.push_back(static_cast<std::uint8_t>(c.unicode()));
    return BuildDownloadBlock(address, EnableFactoryInfo, OpWriteFactoryInfo, payload);
}

FactoryReply ParseFactoryReply(const QByteArray& bytes) {
    FactoryReply r;
    if (bytes.isEmpty()) return r;
    if (bytes[0] != '$') {
        r.noInfo = true;
        return r;
    }
    const qsizetype end = bytes.indexOf('$', 1);
    if (end < 0) return r;
    // For "$AB12$" the closing mark is at 5, so 4 characters from position 1 are taken.
    r.text = QString::fromLatin1(bytes.mid(1, end - 1));
    return r;
}

bool FactoryReplyComplete(const QByteArray& bytes) {
    // Can be asked again as bytes arrive: "$AB" is still open, while "$$" is complete with an
    // empty code.
    return !bytes.isEmpty() && (bytes[0] != '$' || bytes.indexOf('$', 1) >= 0);
}

}  // namespace tiltlink

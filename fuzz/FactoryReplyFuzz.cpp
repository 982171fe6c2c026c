// The factory-information reply and the product code taken apart from it. Input: the reply
// bytes as they arrive; every prefix is also tried as a reply still coming in.
#include "FactoryInfo.h"
#include "FuzzTarget.h"
#include "ProductCode.h"

using namespace tiltlink;

int FuzzOne(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (qsizetype n = 0; n <= bytes.size(); ++n) {
        const QByteArray part = bytes.left(n);
        const bool complete = FactoryReplyComplete(part);
        // Once decided, more bytes never undecide it.
        if (complete) FUZZ_CHECK(FactoryReplyComplete(bytes));
    }
    const FactoryReply r = ParseFactoryReply(bytes);
    FUZZ_CHECK(!(r.noInfo && !r.text.isEmpty()));
    FUZZ_CHECK(r.noInfo == (!bytes.isEmpty() && bytes[0] != '$'));
    // The text is what stands between the first two "$", one character per byte.
    if (!r.text.isEmpty()) {
        FUZZ_CHECK(bytes.startsWith('$'));
        FUZZ_CHECK(!r.text.contains(QLatin1Char('$')));
        FUZZ_CHECK(r.text.toLatin1() == bytes.mid(1, r.text.size()));
        FUZZ_CHECK(bytes.size() > r.text.size() + 1 && bytes[r.text.size() + 1] == '$');
    }
    ParseProductCode(r.text);  // any text read from a sensor is taken apart without harm
    return 0;
}

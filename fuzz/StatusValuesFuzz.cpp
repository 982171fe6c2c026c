// The 4-byte status reply with its readiness text, and the 15-byte reply of the two values.
// Input: the status bytes, then byte indexes (taken modulo 4); the whole input (and its first
// 15 bytes) as a value reply.
#include <cmath>

#include "FuzzTarget.h"
#include "Status.h"
#include "TemperatureFlow.h"

using namespace tiltlink;

namespace {

void CheckValues(const QByteArray& reply) {
    const auto v = DecodeReadValues(reply);
    FUZZ_CHECK(v.has_value() == (reply.size() == 15));
    if (!v) return;
    const auto word = [&](int first) {
        std::uint64_t w = 0;
        for (int i = first; i < first + 4; ++i) w = w * 256 + static_cast<std::uint8_t>(reply[i]);
        return w;
    };
    for (auto [value, first] : {std::pair{v->first, 5}, std::pair{v->second, 9}}) {
        FUZZ_CHECK(std::isfinite(value) && value >= 0.0 && value <= 4294967295.0 / 10000.0);
        FUZZ_CHECK(static_cast<std::uint64_t>(std::llround(value * 10000.0)) == word(first));
    }
}

}  // namespace

int FuzzOne(const std::uint8_t* data, std::size_t size) {
    StatusReply reply;
    for (std::size_t i = 0; i < 4 && i < size; ++i) reply.bytes[i] = data[i];
    FUZZ_CHECK(reply.Precision() == (reply.bytes[0] == 0xAA));
    FUZZ_CHECK(reply.Temperature() == (reply.bytes[1] == 0xBB));
    FUZZ_CHECK(reply.Orthogonal() == (reply.bytes[2] == 0xCC));
    FUZZ_CHECK(reply.Zero() == (reply.bytes[3] == 0xDD));
    std::vector<int> indexes;
    for (std::size_t i = 4; i < size && indexes.size() < 8; ++i) indexes.push_back(data[i] % 4);
    const QString text = ReadinessText(reply, indexes);
    FUZZ_CHECK(text.size() >= static_cast<qsizetype>(indexes.size()) &&
               text.size() <= 2 * static_cast<qsizetype>(indexes.size()));
    for (QChar c : text) FUZZ_CHECK((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    // One byte named reads back as that byte.
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        FUZZ_CHECK(ReadinessText(reply, {i}).toUInt(&ok, 16) == reply.bytes[i] && ok);
    }

    const QByteArray all(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckValues(all);
    if (size > 15) CheckValues(all.first(15));
    return 0;
}

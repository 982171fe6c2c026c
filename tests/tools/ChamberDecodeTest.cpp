// The protocol monitor's lines for the chamber port: requests with their registers and sum
// check, replies with their words named after the request before them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "ChamberDecode.h"
#include "ChamberFrames.h"

using namespace tiltlink;

namespace {

// The whole string is taken by its length, so the leading 0x02 and the closing \r\n of a frame
// stay in the bytes.
QByteArray Q(const std::string& s) { return QByteArray::fromStdString(s); }

// One block on the line: sent picks whether it goes to the decoder's Sent or its Received.
struct Step {
    bool sent;
    QByteArray bytes;
};

struct Case {
    const char* name;
    std::vector<Step> steps;  // the last one is checked
    // Null leaves the wording unchecked; fault is compared either way.
    const char* text;
    bool fault;
};

const QByteArray Poll = Q(ChamberFrameAsStored(ChamberPollBody));

// The sum check is the low byte of the sum of the characters after 0x02, as two hex digits:
// 01WRD,OK adds up to 0x214, so it carries 14. The hand-written frames break the literal after
// \x02 because a hex escape would swallow the digits 01 that follow.
const std::vector<Case> Cases = {
    {"poll with its stored sum",
     {{true, Poll}},
     "温箱请求 站01 读5个寄存器 1,26,27,28,39 和校验8E正确",
     false},
    // Read as it stands, as the controller does: its last two digits are a register number.
    {"record temperature read without a sum",
     {{true, Q(ChamberFrameAsStored(ChamberRecordReadBody))}},
     "温箱请求 站01 读1个寄存器 133 无和校验",
     false},
    {"programme start",
     {{true, Q(ChamberFrameAsStored(ChamberStartBody))}},
     "温箱请求 站01 写3个寄存器 100=0001 104=0000 101=0001 和校验DF正确",
     false},
    {"request with a wrong sum",
     {{true, Q("\x02"
               "01RRD,05,1,26,27,28,39AB\r\n")}},
     "温箱请求 站01 读5个寄存器 1,26,27,28,39 和校验错误(应为8E)",
     true},
    {"request that does not parse",
     {{true, Q("\x02"
               "01XYZ,1\r\n")}},
     "温箱请求 无法解析 \"01XYZ,1\"",
     true},
    {"request without its line end",
     {{true, Poll.left(10)}},
     "不完整的温箱请求 10字节(没有回车换行)",
     true},
    {"poll reply named after the poll",
     {{true, Poll}, {false, Q(ChamberFrame("01RRD,OK,00FA,0002,0001,001E,0064"))}},
     "温箱回复 读 成功 R1=00FA(25℃) R26=0002(2) R27=0001(1) R28=001E(30) R39=0064(100) "
     "和校验F5正确",
     false},
    {"negative temperature",
     {{true, Q(ChamberFrameAsStored(ChamberRecordReadBody))},
      {false, Q(ChamberFrame("01RRD,OK,FE70"))}},
     nullptr,
     false},
    {"reply without a request before it",
     {{false, Q(ChamberFrame("01RRD,OK,00FA"))}},
     nullptr,
     false},
    {"write accepted",
     {{false, Q(ChamberFrame("01WRD,OK"))}},
     "温箱回复 写 成功 和校验14正确",
     false},
    {"write refused",
     {{false, Q(ChamberFrame("01WRD,NG,03"))}},
     "温箱回复 写 拒绝 错误码03 和校验9E正确",
     true},
    {"reply with a wrong sum",
     {{false, Q("\x02"
                "01WRD,OK00\r\n")}},
     "温箱回复 写 成功 和校验错误(应为14)",
     true},
    {"cut reply",
     {{false, Q(ChamberFrame("01RRD,OK,00FA")).left(8)}},
     "不完整的温箱回复 8字节(没有回车换行)",
     true},
};

}  // namespace

TEST(ChamberBlockDecoder, Conversations) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.name);
        // A new decoder for each case, because it remembers the last request and would otherwise
        // name one case's reply after another's.
        ChamberBlockDecoder d;
        DecodedBlock last;
        // Earlier steps only build up what the decoder remembers; their lines are overwritten and
        // not checked.
        for (const auto& s : c.steps) last = s.sent ? d.Sent(s.bytes) : d.Received(s.bytes);
        if (c.text) EXPECT_EQ(last.text.toStdString(), c.text);
        // A refused write is a fault even when its sum is right, so the flag does not stand for
        // the sum alone.
        EXPECT_EQ(last.fault, c.fault) << last.text.toStdString();
    }
}

// Register words are signed tenths of a degree for a temperature: FE70 is -400, shown as -40℃
// under R133. Without a request to go by, 00FA is shown as the plain number 250, with no register
// and no unit.
TEST(ChamberBlockDecoder, WordsAreNamedOnlyAfterTheirRequest) {
    ChamberBlockDecoder d;
    d.Sent(Q(ChamberFrameAsStored(ChamberRecordReadBody)));
    EXPECT_EQ(d.Received(Q(ChamberFrame("01RRD,OK,FE70"))).text.toStdString(),
              "温箱回复 读 成功 R133=FE70(-40℃) 和校验" + ChamberSum("01RRD,OK,FE70") + "正确");
    // A write in between: the next reply's words have no request to be named after.
    d.Sent(Q(ChamberFrameAsStored(ChamberStartBody)));
    EXPECT_EQ(d.Received(Q(ChamberFrame("01RRD,OK,00FA"))).text.toStdString(),
              "温箱回复 读 成功 00FA(250) 和校验" + ChamberSum("01RRD,OK,00FA") + "正确");
}

// What the chamber run tests share: the controller's replies as it sends them, the frames the
// run writes, and a run of addresses 2 to 3 on the flow host double.
#pragma once
#include <QFile>
#include <optional>
#include <string>

#include "ChamberFrames.h"
#include "ChamberRun.h"
#include "FlowTestHost.h"

namespace tiltlink::testing {

// A read reply as the controller sends it: STX, "01RRD,OK," and the words, the sum, CR LF.
inline QByteArray ReadReply(std::initializer_list<int> words) {
    std::string body = "01RRD,OK";
    for (int w : words) {  // appended piece by piece: GCC 12 warns falsely about "," + word
        body += ',';
        body += ChamberWord(w);
    }
    return QByteArray::fromStdString(std::string(1, ChamberStx) + body + ChamberSum(body) + "\r\n");
}
inline QByteArray Frame(std::string_view stored) {
    return QByteArray::fromStdString(ChamberFrameAsStored(stored));
}
inline QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

struct ChamberRunRig {
    ChamberRunRig() : run(h, [this] { return range; }) {}
    FlowTestHost h;
    std::optional<AddressRange> range = AddressRange{2, 3};
    ChamberRun run;
    QList<ChamberTexts> shown;
};

}  // namespace tiltlink::testing

// The factory information on "工厂信息": compose a product code, write it into the sensor,
// read the sensor's code and open it in the composer for viewing. The flow owns the composer's
// state (it outlives the composer window), the code a write sends (CodeToWrite) and the text
// shown for the code (CodeShown, in Label30).
#pragma once
#include <QObject>
#include <QString>

#include "FlowEnd.h"
#include "FlowHost.h"
#include "ProductComposer.h"

namespace tiltlink {

struct FactoryReadOutcome {
    bool sent = false;    // the request went out
    bool opened = false;  // the composer was opened for viewing
    QByteArray reply;     // the bytes taken as the reply
    QString text;         // the code read (shown in Label30)
    FlowEnd end;          // Done when the composer was opened
};

// The product code read for a paper that needs it (the certificate), shown nowhere.
struct ProductCodeRead {
    bool read = false;  // the sensor answered with a code (it may be empty: "$$")
    QString code;
    QString why;  // when nothing was read: why, in the operator's words
    // Single or continuous output the sensor was left in, as far as the program knows, and
    // whether the program had not known it before the read (then it stays in single output).
    std::optional<Delivery> leftIn;
    bool foundUnknown = false;
};

// How a product code came to be known for an address.
enum class ProductCodeOrigin { Read, Written, Composed };

struct FactoryWriteOutcome {
    bool sent = false;
    FlowEnd end;  // Done when the code went out
};

class FactoryInfoFlow : public QObject {
    Q_OBJECT
  public:
    explicit FactoryInfoFlow(FlowHost& host, std::function<QDate()> today = &QDate::currentDate)
        : host_(host), composer_(std::move(today)) {}

    // "编工厂信息" (Command10).
    void OpenComposer();
    // "读工厂信息" (Command7).
    FactoryReadOutcome ReadFactoryInfo();
    // The product code of the sensor at `address`, for the certificate. The sensor is put into
    // single output first and its one reading is discarded, so frames of a streaming sensor
    // cannot come in front of the reply; afterwards it is back in the output the program last
    // set for it (continuous only when it had set continuous; an address it never set stays in
    // single output). CodeShown, CodeToWrite, the composer and the readers stay as they were. The
    // wait is that of "读工厂信息" (FactoryReadTimeoutMs) plus 200 ms.
    ProductCodeRead ReadProductCode(std::uint8_t address);
    // "写工厂信息" (Command9).
    FactoryWriteOutcome WriteFactoryInfo();
    // Opens the composer for viewing with the fields of a code.
    void LoadProductCode(const QString& text);

    // The composer's confirm button ("确定" or "关闭"): the composed code becomes the code to
    // write and the code shown, the composer is unloaded.
    void ConfirmComposer();
    // The composer's close box: unloaded, nothing handed over.
    void CloseComposer();

    ProductComposer& Composer() { return composer_; }
    // The code "写工厂信息" sends: the last one confirmed in the composer; empty until then.
    const QString& CodeToWrite() const { return codeToWrite_; }
    // The text shown for the code (Label30): the code confirmed or read, or why a read or a
    // write did not get as far.
    const QString& CodeShown() const { return codeShown_; }

  signals:
    void CodeShownChanged(const QString& text);
    // The composer was loaded, unloaded, recaptioned or filled: its window follows.
    void ComposerChanged();
    // A product code now known for `address`: read from that sensor (empty: it holds none),
    // written into it, or confirmed in the composer while the window followed it.
    void CodeOfAddress(std::uint8_t address, const QString& code,
                       tiltlink::ProductCodeOrigin origin);

  private:
    void ShowCode(const QString& text);
    // One read request to `address` and its reply, gathered until it is decided or the wait
    // ends; the caller has paused the readers.
    struct Exchange {
        bool sent = false;
        bool complete = false;
        QByteArray reply;
    };
    Exchange Request(std::uint8_t address);
    QString NotSent() const;
    // A read's row in the station record: the reply as received and the code it gave (empty
    // when it gave none).
    void RecordRead(std::uint8_t address, const Exchange& x, const QString& code);

    FlowHost& host_;
    ProductComposer composer_;
    QString codeToWrite_;
    QString codeShown_ = QStringLiteral(" ");
    bool reading_ = false;
};

}  // namespace tiltlink

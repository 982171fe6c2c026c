// The factory information on "工厂信息": compose a product code, write it into the sensor,
// read the sensor's code and open it in the composer for viewing. The flow owns the composer's
// state (it outlives the composer window) and ChanPin_XX, the code a write sends.
#pragma once
#include <QObject>
#include <QString>

#include "FlowHost.h"
#include "ProductComposer.h"

namespace tiltlink {

struct FactoryReadOutcome {
    bool sent = false;    // the request went out
    bool opened = false;  // the composer was opened for viewing
    QByteArray reply;     // the bytes taken as the reply
    QString text;         // the code read (Label30)
    QString stopped;      // why the read ended without opening the composer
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
    QString stopped;  // why nothing was written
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
    // single output). Label30, ChanPin_XX, the composer and the readers stay as they were. The
    // wait is that of "读工厂信息" (FactoryReadTimeoutMs) plus 200 ms.
    ProductCodeRead ReadProductCode(std::uint8_t address);
    // "写工厂信息" (Command9).
    FactoryWriteOutcome WriteFactoryInfo();
    // Opens the composer for viewing with the fields of a code.
    void LoadProductCode(const QString& text);

    // The composer's confirm button ("确定" or "关闭"): the composed code becomes ChanPin_XX
    // and Label30, the composer is unloaded.
    void ConfirmComposer();
    // The composer's close box: unloaded, nothing handed over.
    void CloseComposer();

    ProductComposer& Composer() { return composer_; }
    const QString& ChanPin_XX() const { return chanPin_; }
    const QString& Label30() const { return label30_; }

  signals:
    void Label30Changed(const QString& text);
    // The composer was loaded, unloaded, recaptioned or filled: its window follows.
    void ComposerChanged();
    // A product code now known for `address`: read from that sensor (empty: it holds none),
    // written into it, or confirmed in the composer while the window followed it.
    void CodeOfAddress(std::uint8_t address, const QString& code,
                       tiltlink::ProductCodeOrigin origin);

  private:
    void SetLabel30(const QString& text);
    // One read request to `address` and its reply, gathered until it is decided or the wait
    // ends; the caller has paused the readers.
    struct Exchange {
        bool sent = false;
        bool complete = false;
        QByteArray reply;
    };
    Exchange Request(std::uint8_t address);
    QString NotSent() const;

    FlowHost& host_;
    ProductComposer composer_;
    QString chanPin_;
    QString label30_ = QStringLiteral(" ");
    bool reading_ = false;
};

}  // namespace tiltlink

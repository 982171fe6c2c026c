// A serial link that passes everything to another one and keeps every block of received bytes
// that a reader took, with its arrival times, so a test can judge what the reader did by what
// it was given.
#pragma once
#include <vector>

#include "SerialLink.h"

namespace tiltlink::testing {

class RecordingLink final : public SerialLink {
  public:
    explicit RecordingLink(SerialLink& inner) : inner_(inner) {}
    OpenResult Open(int port) override { return inner_.Open(port); }
    void Close() override { inner_.Close(); }
    bool IsOpen() const override { return inner_.IsOpen(); }
    bool SetSettings(const QString& s) override { return inner_.SetSettings(s); }
    QString Settings() const override { return inner_.Settings(); }
    bool Write(const QByteArray& bytes) override { return inner_.Write(bytes); }
    int BytesWaiting() const override { return inner_.BytesWaiting(); }
    qint64 LastArrivalUs() const override { return inner_.LastArrivalUs(); }
    std::vector<ArrivedBlock> ReadBlocks() override {
        auto blocks = inner_.ReadBlocks();
        taken.insert(taken.end(), blocks.begin(), blocks.end());
        return blocks;
    }
    void Drain() override { inner_.Drain(); }
    QString DeviceName() const override { return inner_.DeviceName(); }

    std::vector<ArrivedBlock> taken;

  private:
    SerialLink& inner_;
};

}  // namespace tiltlink::testing

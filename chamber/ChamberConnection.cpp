/*
 * Joins the chamber's serial link with two timers whose work is supplied later through SetTicks.
 */
#include "ChamberConnection.h"

namespace tiltlink {

ChamberConnection::ChamberConnection(SerialLink& link, Waits& waits)
    : link_(link),
      waits_(waits),
      // Both timers tick at their interval while they are on: their work asks the chamber.
      poll_(300,
            [this] {
                // The timer may tick before SetTicks has been called; an empty function must not
                // be called.
                if (pollTick_) pollTick_();
                return true;
            }),
      sampling_(50, [this] {
          if (samplingTick_) samplingTick_();
          return true;
      }) {
    link_.SetSettings(QStringLiteral("9600,N,8,1"));
}

bool ChamberConnection::Send(std::string_view frame) {
    // The length is passed explicitly, so the frame need not end in a zero byte.
    return link_.Write(QByteArray(frame.data(), static_cast<qsizetype>(frame.size())));
}

std::string ChamberConnection::ReadAll() { return link_.ReadAll().toStdString(); }

void ChamberConnection::SetTicks(std::function<void()> poll, std::function<void()> sampling) {
    pollTick_ = std::move(poll);
    samplingTick_ = std::move(sampling);
}

}  // namespace tiltlink

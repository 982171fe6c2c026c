// Frames as the serial link carries them.
#pragma once
#include <QByteArray>

#include "Frames.h"

namespace tiltlink::testing {

inline QByteArray Q(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
}

}  // namespace tiltlink::testing

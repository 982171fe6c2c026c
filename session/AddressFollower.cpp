#include "AddressFollower.h"

#include "NumberRule.h"

namespace tiltlink {

std::optional<std::uint8_t> AddressFromText(const QString& text) {
    return ToByte(NumberValue(text.toStdString()));
}

AddressFollower::AddressFollower(std::function<QString()> text, std::function<void()> alsoOnTick)
    : text_(std::move(text)),
      alsoOnTick_(std::move(alsoOnTick)),
      timer_(2, [this] { return Tick(); }) {}

bool AddressFollower::Tick() {
    // A box outside 0-255 keeps the previous address.
    if (const auto a = AddressFromText(text_())) address_ = *a;
    if (alsoOnTick_) alsoOnTick_();
    return false;  // nothing changes until the box is edited or the timer is switched on again
}

}  // namespace tiltlink

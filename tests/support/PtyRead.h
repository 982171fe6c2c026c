// Reading the far end of a pseudo-terminal (or any descriptor) in a bounded loop: each chunk as
// a read returns it, until the time is up or the caller has what it waited for. Free of Qt, so
// the simulator's own tests use it as the window tests do.
#pragma once
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tiltlink::testing {

// Calls take(chunk) for each chunk read from fd until take returns true (enough) or `limit`
// has passed; polls in steps of at most 20 ms. True when take said enough.
inline bool ReadChunks(int fd, std::chrono::milliseconds limit,
                       const std::function<bool(std::span<const std::uint8_t>)>& take) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + limit;
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count();
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::clamp<long long>(left, 1, 20))) <= 0 ||
            !(p.revents & POLLIN))
            continue;
        std::uint8_t buf[512];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0 && take(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n))))
            return true;
    }
    return false;
}

// Everything fd gives within `limit`, or until enough(what came so far) says so.
inline std::string ReadText(int fd, std::chrono::milliseconds limit,
                            const std::function<bool(const std::string&)>& enough = {}) {
    std::string got;
    if (enough && enough(got)) return got;
    ReadChunks(fd, limit, [&](std::span<const std::uint8_t> chunk) {
        got.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        return enough && enough(got);
    });
    return got;
}

}  // namespace tiltlink::testing

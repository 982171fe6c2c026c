#include "SimChamber.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tiltlink::sim {

namespace {
constexpr char Stx = '\x02';
constexpr int TemperatureRegister = 1, SetPointRegister = 133;

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == ',') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

bool ParseDecimal(const std::string& s, int* out) {
    if (s.empty() || s.size() > 6) return false;
    int v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

bool ParseWord(const std::string& s, std::uint16_t* out) {
    if (s.size() != 4) return false;
    unsigned v = 0;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        v = v * 16 +
            static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                      ? c - '0'
                                      : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    }
    *out = static_cast<std::uint16_t>(v);
    return true;
}

std::string Word(std::uint16_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(v));
    return buf;
}
}  // namespace

SimChamber::~SimChamber() { Stop(); }

std::string SimChamber::Sum(const std::string& text) {
    unsigned s = 0;
    for (unsigned char c : text) s += c;
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", s % 256);
    return buf;
}

bool SimChamber::Start(const std::string& linkPath, std::string* error) {
    if (Running()) return false;
    if (!pty_.Open(linkPath, error)) return false;
    worker_.Start([this] { Run(); });
    return true;
}

void SimChamber::Stop() {
    worker_.Stop();
    std::lock_guard lock(mutex_);
    pty_.Close();
}

std::string SimChamber::DevicePath() const {
    std::lock_guard lock(mutex_);
    return pty_.SlavePath();
}

void SimChamber::SetTemperature(double celsius) {
    std::lock_guard lock(mutex_);
    temperatureC_ = celsius;
}

double SimChamber::Temperature() const {
    std::lock_guard lock(mutex_);
    return temperatureC_;
}

std::uint16_t SimChamber::Register(int number) const {
    std::lock_guard lock(mutex_);
    return RegisterLocked(number);
}

std::uint64_t SimChamber::RequestsAnswered() const {
    std::lock_guard lock(mutex_);
    return answered_;
}

std::uint16_t SimChamber::RegisterLocked(int number) const {
    if (number == TemperatureRegister || number == SetPointRegister) {
        const long tenths = std::lround(temperatureC_ * 10.0);
        return static_cast<std::uint16_t>(static_cast<std::int16_t>(tenths));
    }
    const auto it = written_.find(number);
    return it == written_.end() ? 0 : it->second;
}

std::string SimChamber::Answer(const std::string& requestBody) {
    std::string body = requestBody;
    // A request may end in its two-digit sum glued to the last field, or have none at all.
    if (body.size() > 2 && Sum(body.substr(0, body.size() - 2)) == body.substr(body.size() - 2))
        body.resize(body.size() - 2);
    if (body.size() < 5) return {};
    const std::string station = body.substr(0, 2);
    const std::string command = body.substr(2, 3);
    std::vector<std::string> fields = Split(body.substr(5));
    if (fields.empty() || !fields[0].empty()) return {};
    fields.erase(fields.begin());  // the empty text before the first comma
    int count = 0;
    if (fields.empty() || !ParseDecimal(fields[0], &count) || count < 1) return {};

    std::lock_guard lock(mutex_);
    std::string reply = station + command + ",OK";
    if (command == "RRD") {
        if (static_cast<int>(fields.size()) != 1 + count) return {};
        for (int i = 0; i < count; ++i) {
            int reg = 0;
            if (!ParseDecimal(fields[static_cast<std::size_t>(1 + i)], &reg)) return {};
            reply += ",";
            reply += Word(RegisterLocked(reg));
        }
    } else if (command == "WRD") {
        if (static_cast<int>(fields.size()) != 1 + 2 * count) return {};
        std::map<int, std::uint16_t> values;
        for (int i = 0; i < count; ++i) {
            int reg = 0;
            std::uint16_t v = 0;
            if (!ParseDecimal(fields[static_cast<std::size_t>(1 + 2 * i)], &reg) ||
                !ParseWord(fields[static_cast<std::size_t>(2 + 2 * i)], &v))
                return {};
            values[reg] = v;
        }
        for (const auto& [reg, v] : values) written_[reg] = v;
    } else if (command == "WSD") {
        if (static_cast<int>(fields.size()) != 2 + count) return {};
        int first = 0;
        if (!ParseDecimal(fields[1], &first)) return {};
        std::vector<std::uint16_t> values(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            if (!ParseWord(fields[static_cast<std::size_t>(2 + i)],
                           &values[static_cast<std::size_t>(i)]))
                return {};
        for (int i = 0; i < count; ++i) written_[first + i] = values[static_cast<std::size_t>(i)];
    } else {
        return {};
    }
    ++answered_;
    return std::string(1, Stx) + reply + Sum(reply) + "\r\n";
}

void SimChamber::Run() {
    while (!worker_.Stopping()) {
        int masterFd = -1;
        {
            std::lock_guard lock(mutex_);
            masterFd = pty_.MasterFd();
        }
        pollfd fds[2] = {{worker_.WakeFd(), POLLIN, 0}, {masterFd, POLLIN, 0}};
        ::poll(fds, 2, 50);
        if (fds[0].revents & POLLIN) worker_.ClearWake();
        std::vector<std::uint8_t> bytes;
        {
            std::lock_guard lock(mutex_);
            bytes = pty_.ReadAvailable();
        }
        pending_.append(bytes.begin(), bytes.end());
        // One request: STX, body, CR LF. Anything before an STX is noise.
        for (;;) {
            const auto stx = pending_.find(Stx);
            if (stx == std::string::npos) {
                pending_.clear();
                break;
            }
            const auto end = pending_.find("\r\n", stx);
            if (end == std::string::npos) {
                pending_.erase(0, stx);
                if (pending_.size() > 1024) pending_.clear();
                break;
            }
            const std::string body = pending_.substr(stx + 1, end - stx - 1);
            pending_.erase(0, end + 2);
            const std::string reply = Answer(body);
            if (reply.empty()) continue;
            std::lock_guard lock(mutex_);
            pty_.Write(
                std::span(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size()));
        }
    }
}

}  // namespace tiltlink::sim

// The simulated chamber controller's request parser on any text, one request per line (LF).
// A line starting with '$' has the sum of the rest appended first, so requests with a right
// sum are easy to reach; a line starting with '@' moves the controller's clock on by the
// number of minutes after it. Every answer must be a frame the program's readers understand.
#include <cmath>
#include <string>

#include "ChamberFrames.h"
#include "FuzzTarget.h"
#include "SimChamber.h"

using namespace tiltlink;

namespace {

void CheckReply(const std::string& body, const std::string& reply) {
    const bool ours = body.size() >= 2 && body.compare(0, 2, "01") == 0;
    FUZZ_CHECK(reply.empty() == !ours);
    if (reply.empty()) return;
    FUZZ_CHECK(reply.size() >= 1 + 2 + 2 + 2 && reply[0] == ChamberStx);
    FUZZ_CHECK(reply.compare(reply.size() - 2, 2, ChamberLineEnd) == 0);
    const std::string_view content = std::string_view(reply).substr(1, reply.size() - 5);
    FUZZ_CHECK(ChamberSum(content) == reply.substr(reply.size() - 4, 2));
    FUZZ_CHECK(reply.find('\r') == reply.size() - 2);
    // Every answer is an OK or a refusal to the program.
    const ChamberWriteReply w = DecodeChamberWriteReply(reply);
    FUZZ_CHECK(w.kind != ChamberWriteReply::Kind::None);
}

}  // namespace

int FuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sim::SimChamber chamber;
    std::uint64_t replies = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t lf = text.find('\n', from);
        const std::string_view line = text.substr(from, lf == text.npos ? text.npos : lf - from);
        from = lf == text.npos ? text.size() + 1 : lf + 1;
        if (!line.empty() && line[0] == '@') {
            chamber.Advance(std::strtod(std::string(line.substr(1)).c_str(), nullptr) * 60.0);
            const sim::ChamberState s = chamber.State();
            FUZZ_CHECK(std::isfinite(s.temperatureC) && std::isfinite(s.setPointC));
            FUZZ_CHECK(s.segment >= 0 && s.segment <= s.segments);
            FUZZ_CHECK(s.minutesLeft >= 0);
            continue;
        }
        std::string body(line);
        if (!body.empty() && body[0] == '$') {
            body.erase(0, 1);
            body += ChamberSum(body);
        }
        const std::string reply = chamber.Answer(body);
        CheckReply(body, reply);
        if (!reply.empty()) ++replies;
        const sim::ChamberState s = chamber.State();
        FUZZ_CHECK(s.answered + s.refused == replies);
        // The program's poll reads what the registers hold.
        if (body == ChamberPollBody && reply.find(",OK") != reply.npos) {
            const auto poll = DecodeChamberPoll(reply);
            FUZZ_CHECK(poll.has_value());
            FUZZ_CHECK(poll->temperatureTenths ==
                       ChamberSigned(chamber.Register(ChamberRegister::Temperature)));
            FUZZ_CHECK(poll->segment == chamber.Register(ChamberRegister::Segment));
            FUZZ_CHECK(poll->hoursLeft == chamber.Register(ChamberRegister::HoursLeft));
            FUZZ_CHECK(poll->minutesLeft == chamber.Register(ChamberRegister::MinutesLeft));
            FUZZ_CHECK(poll->totalTime == chamber.Register(ChamberRegister::TotalTime));
        }
        if (body == ChamberRecordReadBody && reply.find(",OK") != reply.npos) {
            const auto one = DecodeChamberOneWord(reply);
            FUZZ_CHECK(one.has_value());
            FUZZ_CHECK(*one == ChamberSigned(chamber.Register(ChamberRegister::RecordTemperature)));
        }
    }
    return 0;
}

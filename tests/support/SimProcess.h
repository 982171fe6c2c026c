// tiltlink-sim run as its own program, as a user runs it beside Tiltlink: started with its
// command line, ready once it has printed its last start-up line ("sensors: ...", written after
// every pty and link is made) and every link it was given is there, and stopped as Ctrl+C or a
// service manager stops it: SIGTERM, then SIGKILL when it does not end in time. Every wait has
// a bound, and the event loop runs while waiting, so a window under test keeps working.
// The test defines TILTLINK_SIM_EXE, the path of the built simulator.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "EventLoopWait.h"

#ifndef TILTLINK_SIM_EXE
#error "SimProcess.h needs TILTLINK_SIM_EXE, the path of tiltlink-sim"
#endif

namespace tiltlink::testing {

// Reads `p`'s output until a line that starts with `start`, for at most `ms`; false when the
// time runs out or the program ends without printing it.
inline bool WaitForLine(QProcess& p, const QByteArray& start, int ms) {
    bool found = false;
    WaitFor(
        [&] {
            while (!found && p.canReadLine()) found = p.readLine().startsWith(start);
            return found || (p.state() == QProcess::NotRunning && !p.canReadLine());
        },
        ms);
    return found;
}

class SimProcess {
  public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    // A simulator still running when the test ends (a check failed on the way) is stopped too.
    ~SimProcess() {
        if (process_.state() != QProcess::NotRunning) Stop();
    }

    // Starts tiltlink-sim with `arguments` and waits at most `ms` for it to be ready. On false,
    // Error() says what went wrong, with what the simulator wrote to stderr.
    bool Start(const QStringList& arguments, int ms = 10000) {
        error_.clear();
        process_.start(QStringLiteral(TILTLINK_SIM_EXE), arguments);
        if (!process_.waitForStarted(5000)) return Fail("did not start: " + process_.errorString());
        if (!WaitForLine(process_, "sensors:", ms))
            return Fail(process_.state() == QProcess::NotRunning ? "ended before it was ready"
                                                                 : "not ready in time");
        QStringList links;
        for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
            if (arguments[i] == QLatin1String("--link") ||
                arguments[i] == QLatin1String("--chamber-link"))
                links.append(arguments[i + 1]);
        for (const QString& link : links)
            if (!QFile::exists(link)) return Fail("said it was ready, but " + link + " is missing");
        return true;
    }

    // SIGTERM, and at most `ms` to end; SIGKILL when it does not. True when it ended on SIGTERM
    // in time (what a test of a clean stop checks, with ExitCode()).
    bool Stop(int ms = 5000) {
        if (process_.state() == QProcess::NotRunning) return false;
        process_.terminate();
        if (process_.waitForFinished(ms)) return true;
        process_.kill();
        process_.waitForFinished(ms);
        return false;
    }

    int ExitCode() const { return process_.exitCode(); }
    QString Error() const { return error_; }

  private:
    bool Fail(const QString& what) {
        error_ = QStringLiteral("tiltlink-sim ") + what;
        const QByteArray err = process_.readAllStandardError().trimmed();
        if (!err.isEmpty()) error_ += QStringLiteral(" (") + QString::fromLocal8Bit(err) + ')';
        return false;
    }

    QProcess process_;
    QString error_;
};

}  // namespace tiltlink::testing

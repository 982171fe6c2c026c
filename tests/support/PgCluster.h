// A throwaway PostgreSQL server for tests: initdb in a temporary folder, started with pg_ctl,
// listening only on a unix socket in that folder, stopped (pg_ctl stop -m fast) and removed at
// the end. PostgreSQL refuses to run as root, so when the test runs as root (CI) the folder is
// given to the `postgres` system user and initdb/pg_ctl run through `runuser -u postgres --`;
// otherwise they run as the test's own user. Every command has a bounded wait. The cluster's
// superuser is "tiltlink" with trust authentication on the socket. fsync is off: the tests
// kill and restart the server, not the machine.
#pragma once
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tiltlink::testing {

class PgCluster {
  public:
    PgCluster() = default;
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;
    ~PgCluster() { Stop(); }

    // The newest /usr/lib/postgresql/<n>/bin holding initdb and pg_ctl; empty when none.
    static QString BinFolder() {
        QDir root(QStringLiteral("/usr/lib/postgresql"));
        QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
        for (const QString& v : versions) {
            const QString bin = root.filePath(v + QStringLiteral("/bin"));
            if (QFile::exists(bin + QStringLiteral("/initdb")) &&
                QFile::exists(bin + QStringLiteral("/pg_ctl")))
                return bin;
        }
        return {};
    }

    // Makes the cluster and starts it; false with Error() on the way.
    bool Create() {
        bin_ = BinFolder();
        if (bin_.isEmpty()) return Fail(QStringLiteral("no /usr/lib/postgresql/*/bin/initdb"));
        if (!dir_.isValid()) return Fail(QStringLiteral("no temporary folder"));
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("postgres");
            if (!pw) return Fail(QStringLiteral("running as root and there is no postgres user"));
            if (::chown(QFile::encodeName(dir_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
                return Fail(QStringLiteral("cannot give the folder to postgres"));
            asPostgres_ = true;
        }
        if (!Run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), DataFolder(), QStringLiteral("-U"),
                  QStringLiteral("tiltlink"), QStringLiteral("-A"), QStringLiteral("trust"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                  QStringLiteral("--no-sync")},
                 60000))
            return false;
        return Start();
    }

    bool Start() {
        const QString options = QStringLiteral("-k %1 -c listen_addresses= -c fsync=off -p %2")
                                    .arg(dir_.path())
                                    .arg(kPort);
        if (!Run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), DataFolder(), QStringLiteral("-l"),
                  dir_.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options,
                  QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"),
                  QStringLiteral("start")},
                 40000))
            return false;
        running_ = true;
        return true;
    }

    // pg_ctl stop -m fast: open connections are ended, as when a server goes away.
    bool Stop() {
        if (!running_) return true;
        running_ = false;
        return Run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), DataFolder(), QStringLiteral("-m"),
                    QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("-t"),
                    QStringLiteral("30"), QStringLiteral("stop")},
                   40000);
    }

    // Creates a database; the URL to reach it through the socket.
    bool CreateDatabase(const QString& name) {
        return Run(QStringLiteral("createdb"),
                   {QStringLiteral("-h"), dir_.path(), QStringLiteral("-p"), QString::number(kPort),
                    QStringLiteral("-U"), QStringLiteral("tiltlink"), name},
                   20000);
    }
    QString Url(const QString& database) const {
        return QStringLiteral("postgresql://tiltlink@localhost:%1/%2?host=%3")
            .arg(kPort)
            .arg(database, dir_.path());
    }
    QString SocketFolder() const { return dir_.path(); }
    QString Error() const { return error_; }

  private:
    static constexpr int kPort = 5432;
    QString DataFolder() const { return dir_.filePath(QStringLiteral("data")); }
    bool Fail(const QString& why) {
        error_ = why;
        return false;
    }
    bool Run(const QString& tool, const QStringList& args, int ms) {
        QProcess p;
        p.setWorkingDirectory(dir_.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString exe = bin_ + QLatin1Char('/') + tool;
        if (asPostgres_)
            p.start(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                QStringLiteral("--"), exe} +
                        args);
        else
            p.start(exe, args);
        if (!p.waitForStarted(5000)) return Fail(tool + QStringLiteral(" did not start"));
        if (!p.waitForFinished(ms)) {
            p.kill();
            p.waitForFinished(5000);
            return Fail(tool + QStringLiteral(" took longer than %1 ms").arg(ms));
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return Fail(tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll()));
        return true;
    }

    QTemporaryDir dir_{QStringLiteral("/tmp/tlpg-XXXXXX")};
    QString bin_;
    QString error_;
    bool asPostgres_ = false;
    bool running_ = false;
};

}  // namespace tiltlink::testing

// tiltlink-records: the station record on the command line. verify checks the chains (exit 1
// on a fault), export writes a date range as CSV or JSON, sync sends the local outbox to the
// server. Exit 2 on a usage error or a database that cannot be opened. Its messages are in the
// program's language (--lang, the setting ui/language, the system locale); what it exports is
// not translated.
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <QTimeZone>
#include <cstdio>

#include "Language.h"
#include "RecordExport.h"
#include "StationRecord.h"

using namespace tiltlink::record;

namespace {

// The context of the tool's own texts in the translations.
struct RecordsMain {
    Q_DECLARE_TR_FUNCTIONS(RecordsMain)
};

const char* const kHelp = QT_TRANSLATE_NOOP(
    "RecordsMain",
    "用法: tiltlink-records [--data 目录 | --db 地址] 命令 [选项]\n"
    "\n"
    "站点记录（标定、检查、系数下载、工厂信息、证书、温度运行）的命令行工具。\n"
    "\n"
    "命令:\n"
    "  verify          校验记录：内容被改动的行、被删除或插入的行（记录链断开）。\n"
    "                  有问题时逐行列出并以退出码 1 结束。\n"
    "  export --since 年-月-日 [--until 年-月-日] --format csv|json [--out 文件]\n"
    "                  导出这段日期（UTC，含首尾两天）的记录；CSV 为带 BOM 的 UTF-8。\n"
    "                  不给 --out 时写到标准输出。\n"
    "  sync --db 地址  把本机数据库中等待发送的记录按顺序发往记录服务器，\n"
    "                  服务器上已有的记录不会重复。\n"
    "\n"
    "选项:\n"
    "  --data 目录     本机数据文件夹（默认 $TILTLINK_DATA，否则 ~/tiltlink），\n"
    "                  数据库为 目录/tiltlink.db。\n"
    "  --db 地址       记录服务器，例如 postgresql://用户@主机:5432/数据库\n"
    "                  或 "
    "postgresql://用户@localhost/数据库?host=/run/postgresql（套接字文件夹）。\n"
    "                  verify 与 export 给了 --db 时作用于服务器，否则作用于本机数据库。\n"
    "  --lang zh|en    提示与说明的语言（默认取设置或系统语言）。\n"
    "  --help          显示本说明。\n"
    "\n"
    "退出码: 0 成功，1 校验发现问题或同步未完成，2 用法错误或数据库无法打开。\n");

void Out(const QString& s) {
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}
void Err(const QString& s) {
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}
void OutLine(const QString& s) { Out(s + QLatin1Char('\n')); }
void ErrLine(const QString& s) { Err(s + QLatin1Char('\n')); }
int Usage(const QString& why) {
    ErrLine(RecordsMain::tr("tiltlink-records: %1（--help 显示用法）").arg(why));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The language before any text: the same choice as the program's (--lang, the setting
    // ui/language, the system locale).
    const QSettings settings(QStringLiteral("tiltlink"), QStringLiteral("tiltlink"));
    tiltlink::InstallLanguage(
        app, tiltlink::ChosenLanguage(app.arguments(), &settings, QLocale::system()));
    const QStringList args = app.arguments().mid(1);
    QString data, db, command, since, until, format, out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString* into) {
            if (i + 1 >= args.size()) return false;
            *into = args[++i];
            return true;
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            Out(RecordsMain::tr(kHelp));
            return 0;
        } else if (a == QLatin1String("--lang") || a.startsWith(QLatin1String("--lang="))) {
            // Already in place; only a word that names no language is refused here.
            QString code = a.mid(int(sizeof("--lang=")) - 1);
            if (a == QLatin1String("--lang") && !value(&code))
                return Usage(RecordsMain::tr("--lang 后缺少 zh 或 en"));
            if (!tiltlink::LanguageFromCode(code))
                return Usage(RecordsMain::tr("--lang 的值 '%1' 无效: 应为 zh 或 en").arg(code));
        } else if (a == QLatin1String("--data")) {
            if (!value(&data)) return Usage(RecordsMain::tr("--data 后缺少目录"));
        } else if (a == QLatin1String("--db")) {
            if (!value(&db)) return Usage(RecordsMain::tr("--db 后缺少地址"));
        } else if (a == QLatin1String("--since")) {
            if (!value(&since)) return Usage(RecordsMain::tr("--since 后缺少日期"));
        } else if (a == QLatin1String("--until")) {
            if (!value(&until)) return Usage(RecordsMain::tr("--until 后缺少日期"));
        } else if (a == QLatin1String("--format")) {
            if (!value(&format)) return Usage(RecordsMain::tr("--format 后缺少 csv 或 json"));
        } else if (a == QLatin1String("--out")) {
            if (!value(&out)) return Usage(RecordsMain::tr("--out 后缺少文件"));
        } else if (!a.startsWith(QLatin1String("--")) && command.isEmpty()) {
            command = a;
        } else {
            return Usage(RecordsMain::tr("不认识的参数 %1").arg(a));
        }
    }
    if (command.isEmpty()) return Usage(RecordsMain::tr("缺少命令 verify、export 或 sync"));
    if (command != QLatin1String("verify") && command != QLatin1String("export") &&
        command != QLatin1String("sync"))
        return Usage(RecordsMain::tr("不认识的命令 %1").arg(command));
    if (!db.isEmpty() && !StationRecord::IsServerUrl(db))
        return Usage(RecordsMain::tr("--db 须为 postgresql:// 地址"));

    const QString localPath = StationRecord::LocalDatabasePath(
        data.isEmpty() ? StationRecord::DefaultDataFolder() : data);
    const bool onServer = command != QLatin1String("sync") && !db.isEmpty();
    if (command == QLatin1String("sync") && db.isEmpty())
        return Usage(RecordsMain::tr("sync 需要 --db 记录服务器地址"));
    if (!onServer && !QFileInfo::exists(localPath)) {
        ErrLine(RecordsMain::tr("找不到记录数据库 %1").arg(localPath));
        return 2;
    }

    StationRecord record;
    const bool opened =
        onServer ? record.Open(db)
                 : record.Open(localPath, command == QLatin1String("sync") ? db : QString());
    if (!opened) {
        Err(QStringLiteral("%1\n%2\n").arg(record.Error(), record.ErrorDetail()));
        return 2;
    }

    if (command == QLatin1String("verify")) {
        QString error;
        const std::vector<RecordFault> faults = record.Verify(&error);
        if (!error.isEmpty()) {
            ErrLine(RecordsMain::tr("无法读取记录：%1").arg(error));
            return 2;
        }
        for (const RecordFault& f : faults)
            Out(QStringLiteral("%1\t%2\t%3\n").arg(f.id, f.station, f.text));
        if (!faults.empty()) {
            OutLine(RecordsMain::tr("发现 %1 处问题（共 %2 行）")
                        .arg(faults.size())
                        .arg(record.Count()));
            return 1;
        }
        OutLine(RecordsMain::tr("校验通过：%1 行，记录链完整").arg(record.Count()));
        return 0;
    }

    if (command == QLatin1String("export")) {
        if (since.isEmpty()) return Usage(RecordsMain::tr("export 需要 --since 年-月-日"));
        if (format != QLatin1String("csv") && format != QLatin1String("json"))
            return Usage(RecordsMain::tr("--format 须为 csv 或 json"));
        const QDate from = QDate::fromString(since, Qt::ISODate);
        const QDate to = until.isEmpty() ? QDate() : QDate::fromString(until, Qt::ISODate);
        if (!from.isValid()) return Usage(RecordsMain::tr("日期无效：%1").arg(since));
        if (!until.isEmpty() && !to.isValid())
            return Usage(RecordsMain::tr("日期无效：%1").arg(until));
        RecordQuery q;
        q.from = QDateTime(from, QTime(0, 0), Qt::UTC);
        if (to.isValid()) q.until = QDateTime(to.addDays(1), QTime(0, 0), Qt::UTC);
        QString error;
        const std::vector<RecordRow> rows = record.Find(q, &error);
        if (!error.isEmpty()) {
            ErrLine(RecordsMain::tr("无法读取记录：%1").arg(error));
            return 2;
        }
        const QByteArray bytes =
            format == QLatin1String("csv") ? RowsToCsv(rows) : RowsToJson(rows);
        if (out.isEmpty()) {
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        } else {
            QFile f(out);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                f.write(bytes) != bytes.size()) {
                ErrLine(RecordsMain::tr("无法写入 %1：%2").arg(out, f.errorString()));
                return 2;
            }
            ErrLine(RecordsMain::tr("已导出 %1 行到 %2").arg(rows.size()).arg(out));
        }
        return 0;
    }

    const SyncResult s = record.Sync();
    Out(s.message + QLatin1Char('\n'));
    if (!s.ok) {
        Err(s.detail + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

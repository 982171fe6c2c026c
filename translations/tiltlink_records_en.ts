<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>RecordsMain</name>
    <message>
        <source>用法: tiltlink-records [--data 目录 | --db 地址] 命令 [选项]

站点记录（标定、检查、系数下载、工厂信息、证书、温度运行）的命令行工具。

命令:
  verify          校验记录：内容被改动的行、被删除或插入的行（记录链断开）。
                  有问题时逐行列出并以退出码 1 结束。
  export --since 年-月-日 [--until 年-月-日] --format csv|json [--out 文件]
                  导出这段日期（UTC，含首尾两天）的记录；CSV 为带 BOM 的 UTF-8。
                  不给 --out 时写到标准输出。
  sync --db 地址  把本机数据库中等待发送的记录按顺序发往记录服务器，
                  服务器上已有的记录不会重复。

选项:
  --data 目录     本机数据文件夹（默认 $TILTLINK_DATA，否则 ~/tiltlink），
                  数据库为 目录/tiltlink.db。
  --db 地址       记录服务器，例如 postgresql://用户@主机:5432/数据库
                  或 postgresql://用户@localhost/数据库?host=/run/postgresql（套接字文件夹）。
                  verify 与 export 给了 --db 时作用于服务器，否则作用于本机数据库。
  --lang zh|en    提示与说明的语言（默认取设置或系统语言）。
  --help          显示本说明。

退出码: 0 成功，1 校验发现问题或同步未完成，2 用法错误或数据库无法打开。
</source>
        <translation>Usage: tiltlink-records [--data FOLDER | --db URL] COMMAND [OPTIONS]

Command line for the station record (calibrations, checks, coefficient downloads, factory
information, certificates, temperature runs).

Commands:
  verify          Check the record: rows whose content was changed, rows deleted or
                  inserted (broken chain). Lists each fault and exits with code 1.
  export --since YYYY-MM-DD [--until YYYY-MM-DD] --format csv|json [--out FILE]
                  Export the records of these dates (UTC, both days included); CSV is
                  UTF-8 with BOM. Without --out, writes to standard output.
  sync --db URL   Send the records waiting in the local database to the record server,
                  in order; records the server already has are not sent twice.

Options:
  --data FOLDER   Local data folder (default $TILTLINK_DATA, else ~/tiltlink);
                  the database is FOLDER/tiltlink.db.
  --db URL        Record server, e.g. postgresql://user@host:5432/database
                  or postgresql://user@localhost/database?host=/run/postgresql (socket folder).
                  With --db, verify and export work on the server, else on the local database.
  --lang zh|en    Language of messages and help (default: the setting or the system language).
  --help          Show this help.

Exit codes: 0 success, 1 faults found or sync not finished, 2 usage error or database cannot be opened.
</translation>
    </message>
    <message>
        <source>tiltlink-records: %1（--help 显示用法）</source>
        <translation>tiltlink-records: %1 (--help shows the usage)</translation>
    </message>
    <message>
        <source>--lang 后缺少 zh 或 en</source>
        <translation>--lang needs zh or en</translation>
    </message>
    <message>
        <source>--lang 的值 &apos;%1&apos; 无效: 应为 zh 或 en</source>
        <translation>--lang value &apos;%1&apos; is not valid: use zh or en</translation>
    </message>
    <message>
        <source>--data 后缺少目录</source>
        <translation>--data needs a folder</translation>
    </message>
    <message>
        <source>--db 后缺少地址</source>
        <translation>--db needs a URL</translation>
    </message>
    <message>
        <source>--since 后缺少日期</source>
        <translation>--since needs a date</translation>
    </message>
    <message>
        <source>--until 后缺少日期</source>
        <translation>--until needs a date</translation>
    </message>
    <message>
        <source>--format 后缺少 csv 或 json</source>
        <translation>--format needs csv or json</translation>
    </message>
    <message>
        <source>--out 后缺少文件</source>
        <translation>--out needs a file</translation>
    </message>
    <message>
        <source>不认识的参数 %1</source>
        <translation>Unknown argument %1</translation>
    </message>
    <message>
        <source>缺少命令 verify、export 或 sync</source>
        <translation>Missing command: verify, export or sync</translation>
    </message>
    <message>
        <source>不认识的命令 %1</source>
        <translation>Unknown command %1</translation>
    </message>
    <message>
        <source>--db 须为 postgresql:// 地址</source>
        <translation>--db must be a postgresql:// URL</translation>
    </message>
    <message>
        <source>sync 需要 --db 记录服务器地址</source>
        <translation>sync needs --db with the record server&apos;s URL</translation>
    </message>
    <message>
        <source>找不到记录数据库 %1</source>
        <translation>Record database %1 not found</translation>
    </message>
    <message>
        <source>无法读取记录：%1</source>
        <translation>Cannot read the record: %1</translation>
    </message>
    <message>
        <source>发现 %1 处问题（共 %2 行）</source>
        <translation>%1 fault(s) found (%2 rows in all)</translation>
    </message>
    <message>
        <source>校验通过：%1 行，记录链完整</source>
        <translation>Verified: %1 rows, chain intact</translation>
    </message>
    <message>
        <source>export 需要 --since 年-月-日</source>
        <translation>export needs --since YYYY-MM-DD</translation>
    </message>
    <message>
        <source>--format 须为 csv 或 json</source>
        <translation>--format must be csv or json</translation>
    </message>
    <message>
        <source>日期无效：%1</source>
        <translation>Invalid date: %1</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>已导出 %1 行到 %2</source>
        <translation>Exported %1 rows to %2</translation>
    </message>
</context>
</TS>

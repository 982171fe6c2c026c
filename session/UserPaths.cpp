/*
 * Maps typed paths to native ones and does the small file writes behind the records. Resolve is
 * pure text work; EnsureFolder, AppendToFile and CreateFileWith touch the disk and take the native
 * path it returns. These three give an empty string on success and a Chinese reason otherwise. For
 * file writes FileErrorText picks the reason from errno, so it has to run right after the failed
 * call; it also keeps the system's own text in one static string for LastSystemError.
 */
#include "UserPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace tiltlink {

UserPaths::UserPaths(QString dataRoot) : root_(std::move(dataRoot)) {
    if (root_.isEmpty()) root_ = qEnvironmentVariable("TILTLINK_DATA");
    if (root_.isEmpty()) root_ = QDir::homePath() + QStringLiteral("/tiltlink");
    root_ = QDir::cleanPath(root_);
}

static bool IsSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

QString UserPaths::Resolve(const QString& typed) const {
    QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    // A letter and a colon mark a drive path. With the root /data, "c:\a\b.txt" leaves "/a/b.txt"
    // as rest and becomes "/data/C/a/b.txt"; the upper-case letter lets c: and C: share one
    // folder.
    if (t.size() >= 2 && t[1] == QLatin1Char(':') && t[0].isLetter()) {
        QString rest = t.mid(2);
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // cleanPath strips a trailing slash, so it is noted first and put back; WriteFile needs it
        // to tell a folder from a file.
        const bool folder = rest.endsWith(QLatin1Char('/'));
        QString out =
            QDir::cleanPath(root_ + QLatin1Char('/') + t[0].toUpper() + QLatin1Char('/') + rest);
        return folder ? out + QLatin1Char('/') : out;
    }
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool folder = t.endsWith(QLatin1Char('/'));
    QString out = t.startsWith(QLatin1Char('/')) ? QDir::cleanPath(t)
                                                 : QDir::cleanPath(root_ + QLatin1Char('/') + t);
    // "/" keeps its single slash; adding one would give "//".
    return folder && out != QLatin1String("/") ? out + QLatin1Char('/') : out;
}

QString UserPaths::FolderPart(const QString& typed) {
    for (int i = typed.size() - 1; i >= 0; --i)
        if (IsSeparator(typed[i])) return typed.left(i + 1);
    return {};
}

QString UserPaths::FileNamePart(const QString& typed) {
    // Without a separator the folder part is empty and the whole text is the name.
    return typed.mid(FolderPart(typed).size());
}

bool UserPaths::EnsureWorkingFolder(const QString& typed) const {
    const QString folder = Resolve(typed);
    // Text that names no folder counts as success, as there is nothing to make.
    if (folder.isEmpty() || QDir(folder).exists()) return true;
    // EnsureFolder makes one level only. For "C:\a\" mkpath first makes <data>/C, with the data
    // folder if needed, and then EnsureFolder adds a.
    if (typed.size() >= 2 && typed[1] == QLatin1Char(':'))
        QDir().mkpath(Resolve(typed.left(2) + QLatin1Char('\\')));
    return EnsureFolder(folder).isEmpty();
}

static QString& LastSystemErrorText() {
    static QString text;
    return text;
}

QString LastSystemError() { return LastSystemErrorText(); }

QString FileErrorText(const QFileDevice& f) {
    // The operator reads Chinese; the system's own words are kept for support.
    LastSystemErrorText() = f.errorString();
    switch (errno) {
        case ENOSPC:
            return QCoreApplication::translate("UserPaths", "磁盘已满");
        case EDQUOT:
            return QCoreApplication::translate("UserPaths", "磁盘配额已用完");
        case EROFS:
            return QCoreApplication::translate("UserPaths", "磁盘只读,不能写入");
        case EACCES:
        case EPERM:
            return QCoreApplication::translate("UserPaths", "没有写入权限");
        case ENOENT:
        case ENOTDIR:
            return QCoreApplication::translate("UserPaths", "文件夹不存在");
        case EISDIR:
            return QCoreApplication::translate("UserPaths", "这是一个文件夹,不是文件");
        case EIO:
            return QCoreApplication::translate("UserPaths", "磁盘读写错误");
        case ENAMETOOLONG:
            return QCoreApplication::translate("UserPaths", "文件名太长");
        default:
            break;
    }
    if (f.error() == QFileDevice::OpenError)
        return QCoreApplication::translate("UserPaths", "无法打开文件");
    return QCoreApplication::translate("UserPaths", "无法写入文件");
}

QString EnsureFolder(const QString& nativeFolder) {
    if (nativeFolder.isEmpty()) return QCoreApplication::translate("UserPaths", "没有文件夹");
    QFileInfo info(nativeFolder);
    if (info.isDir()) return {};
    if (info.exists()) return QCoreApplication::translate("UserPaths", "不是文件夹");
    // One level only: the parent must exist, as for the working folders.
    QDir parent = QFileInfo(QDir::cleanPath(nativeFolder)).dir();
    if (!parent.exists()) return QCoreApplication::translate("UserPaths", "上级文件夹不存在");
    // fileName() of a path ending in a slash is empty, so the path is cleaned first.
    if (!parent.mkdir(QFileInfo(QDir::cleanPath(nativeFolder)).fileName()))
        return QCoreApplication::translate("UserPaths", "无法创建文件夹");
    return {};
}

static QString WriteFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return QCoreApplication::translate("UserPaths", "没有文件名");
    QFile f(path);
    // Cleared so that FileErrorText does not report a code left by an earlier call.
    errno = 0;
    // Unbuffered: what write() did not put on disk is not written later by close().
    if (!f.open(mode | QIODevice::Unbuffered)) return FileErrorText(f);
    // A write that fails part-way (a full disk) is rolled back to where the file ended, so the
    // file holds only whole lines: the line is absent, never torn.
    const qint64 before = f.size();
    // If 10 of 24 bytes reached a file of 100, it is cut back to 100; a file just truncated goes
    // back to 0.
    const auto rollBack = [&] {
        // The reason is taken first, since the calls below can change both errno and the file's
        // error text.
        const QString why = FileErrorText(f);
        f.unsetError();
        f.resize(before);
        f.close();
        return why;
    };
    if (f.write(bytes) != bytes.size()) return rollBack();
    if (!f.flush()) return rollBack();
    f.close();
    if (f.error() != QFileDevice::NoError) return FileErrorText(f);
    return {};
}

QString AppendToFile(const QString& nativePath, const QByteArray& bytes) {
    return WriteFile(nativePath, bytes, QIODevice::WriteOnly | QIODevice::Append);
}

QString CreateFileWith(const QString& nativePath, const QByteArray& bytes) {
    return WriteFile(nativePath, bytes, QIODevice::WriteOnly | QIODevice::Truncate);
}

}  // namespace tiltlink

// Where the paths that the user types land on this machine. The working paths of the window
// are Windows paths ("C:\倾角记录数据\"); a path with a drive letter maps to a folder per drive
// under the data folder (default ~/tiltlink, or $TILTLINK_DATA): "C:\a\b.txt" becomes
// <data>/C/a/b.txt. A native absolute path ("/home/...") is used as typed; a relative path is
// taken inside the data folder. Backslashes and slashes both separate folders.
#pragma once
#include <QFileDevice>
#include <QString>

namespace tiltlink {

class UserPaths {
  public:
    // dataRoot empty: $TILTLINK_DATA, else ~/tiltlink.
    explicit UserPaths(QString dataRoot = {});
    const QString& DataRoot() const { return root_; }
    QString Resolve(const QString& typed) const;
    // The folder part of a typed path: everything up to and including its last separator.
    static QString FolderPart(const QString& typed);
    // The file name after the last separator (empty when the text ends in a separator).
    static QString FileNamePart(const QString& typed);
    // Makes the working folder a typed path names (one level), first making the folder that
    // stands for its drive's root, which always exists on the machines the paths were written
    // for. True when the folder exists afterwards.
    bool EnsureWorkingFolder(const QString& typed) const;

  private:
    QString root_;
};

// Creates one folder level when it is missing. Empty string on success, else the reason.
QString EnsureFolder(const QString& nativeFolder);
// The reason a file operation failed, in Chinese, from the system's error number (disk full,
// read-only, no permission, folder gone ...). The system's own text of the last failure is
// kept for support (the status line's tooltip).
QString FileErrorText(const QFileDevice& f);
QString LastSystemError();
// Appends bytes to a file (created when missing), opening and closing it for this write.
QString AppendToFile(const QString& nativePath, const QByteArray& bytes);
// Creates the file anew (emptied) with the given content.
QString CreateFileWith(const QString& nativePath, const QByteArray& bytes);

}  // namespace tiltlink

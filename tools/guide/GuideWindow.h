// The user guide inside the program: the chapters of the guide (Markdown with pictures, kept as
// resources under :/guide/) in a browser, the chapter list at the side, back and forward. The
// list is the index chapter's links, in their order, so the index is the one table of contents.
#pragma once
#include <QStringList>
#include <QWidget>

class QListWidget;
class QUrl;
class QTextBrowser;
class QToolButton;

namespace tiltlink {

class GuideWindow : public QWidget {
    Q_OBJECT
  public:
    // Where the chapters are: the index README.md and one file per chapter beside it.
    static QString Root() { return QStringLiteral(":/guide/"); }
    static QString Index() { return QStringLiteral("README.md"); }

    explicit GuideWindow(QWidget* parent = nullptr);

    // Shows the chapter (its file name, e.g. "04-precision.md", with an optional #anchor) and
    // brings the window to the front. An unknown name shows the index.
    void Open(const QString& chapter);
    // The file name of the chapter shown.
    QString Chapter() const;
    // The chapter files of the side list, index first, and their titles.
    const QStringList& Chapters() const { return files_; }
    const QStringList& Titles() const { return titles_; }
    QTextBrowser* Browser() const { return text_; }

  private:
    void ReadIndex();
    void Shown(const QUrl& url);
    void Follow(const QUrl& link);

    QListWidget* list_ = nullptr;
    QTextBrowser* text_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    QToolButton* home_ = nullptr;
    QStringList files_;
    QStringList titles_;
};

}  // namespace tiltlink

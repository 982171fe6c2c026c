/*
 * Shows Markdown chapters from the program's resources in a text browser, beside a list built from
 * the links of the index page. Pages are reached through Open, through a link handled by Follow,
 * or through the browser's own history. Each way ends in the browser's sourceChanged signal, and
 * Shown then brings the list and the window title into line with the page. files_, titles_ and the
 * list's rows run in parallel: one row number serves all three. The constructor loads no page, so
 * the text stays empty until Open is called.
 */
#include "GuideWindow.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Accessible.h"
#include "OnScreen.h"

namespace tiltlink {

namespace {

// Root() begins with a colon, the form QFile takes; with "qrc" before it the same path becomes a
// URL for the browser, such as "qrc:/guide/README.md".
QUrl ChapterUrl(const QString& chapter) {
    QUrl url(QStringLiteral("qrc") + GuideWindow::Root() + chapter);
    return url;
}

}  // namespace

GuideWindow::GuideWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    NameControl(this, QStringLiteral("GuideWindow"));
    setWindowTitle(tr("用户手册"));

    back_ = NameControl(new QToolButton(this), QStringLiteral("GuideBack"));
    back_->setText(tr("后退"));
    back_->setToolTip(tr("回到前一页 (Alt+左箭头)"));
    forward_ = NameControl(new QToolButton(this), QStringLiteral("GuideForward"));
    forward_->setText(tr("前进"));
    forward_->setToolTip(tr("回到后一页 (Alt+右箭头)"));
    home_ = NameControl(new QToolButton(this), QStringLiteral("GuideHome"));
    home_->setText(tr("目录"));
    for (QToolButton* b : {back_, forward_, home_}) b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);

    list_ = NameControl(new QListWidget(this), QStringLiteral("GuideChapters"));
    list_->setAccessibleName(tr("章节"));
    text_ = NameControl(new QTextBrowser(this), QStringLiteral("GuideText"));
    text_->setAccessibleName(tr("手册正文"));
    // Links are followed here: a chapter file is read as Markdown whatever Qt would guess from
    // its name, a web address goes to the desktop's browser.
    text_->setOpenLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(home_);
    buttons->addStretch(1);
    auto* split = NameControl(new QSplitter(Qt::Horizontal, this), QStringLiteral("GuideSplit"));
    split->addWidget(list_);
    split->addWidget(text_);
    // Only the text pane takes up extra width when the window grows.
    split->setStretchFactor(1, 1);
    split->setSizes({230, 730});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);

    // Needs list_ to exist, and runs before the row signal is connected, so filling the list
    // cannot open a page.
    ReadIndex();
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means no current entry. The comparison with Chapter() keeps a page already shown
        // from being loaded again.
        if (row >= 0 && row < files_.size() && Chapter() != files_[row]) Open(files_[row]);
    });
    connect(back_, &QToolButton::clicked, text_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, text_, &QTextBrowser::forward);
    connect(home_, &QToolButton::clicked, this, [this] { Open(Index()); });
    connect(text_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(text_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    // The browser tells the new page before its source() names it: the signal's address counts.
    connect(text_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { Shown(url); });
    connect(text_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { Follow(link); });
    // The browser's signals report later changes of its history; with no page visited yet, both
    // buttons start disabled.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    resize(960, 680);
    KeepOnScreen(this);
}

// The index's links to chapter files, in their order: "[title](file.md)".
void GuideWindow::ReadIndex() {
    // The index is entered first and without reading anything, so the list has this one row even
    // when the file cannot be opened.
    files_ = {Index()};
    titles_ = {tr("目录")};
    QFile index(Root() + Index());
    if (index.open(QIODevice::ReadOnly)) {
        // Group 1 is the title, group 2 the file: "[Precision](04-precision.md)" gives "Precision"
        // and "04-precision.md". A target with "#", a slash or white space does not match, which
        // keeps out anchors, web addresses and files in other folders.
        static const QRegularExpression link(
            QStringLiteral("\\[([^\\]]+)\\]\\(([^)#\\s/]+\\.md)\\)"));
        const QString text = QString::fromUtf8(index.readAll());
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // For a file linked more than once the first link sets place and title; a link back to
            // the index is skipped as well.
            if (files_.contains(m.captured(2))) continue;
            files_.append(m.captured(2));
            titles_.append(m.captured(1));
        }
    }
    // The number shown is the row itself, since the index takes row 0 unnumbered: the first
    // chapter is "1. ...".
    for (int i = 0; i < titles_.size(); ++i)
        list_->addItem(i == 0 ? titles_[i] : QStringLiteral("%1. %2").arg(i).arg(titles_[i]));
}

void GuideWindow::Open(const QString& chapter) {
    // "04-precision.md#zero" splits into the file "04-precision.md" and the fragment "zero". The
    // fragment is used only if the file exists, so an unknown name leads to the top of the index.
    const QString file = chapter.section(QLatin1Char('#'), 0, 0);
    QUrl url = ChapterUrl(QFile::exists(Root() + file) ? file : Index());
    if (chapter.contains(QLatin1Char('#')) && QFile::exists(Root() + file))
        url.setFragment(chapter.section(QLatin1Char('#'), 1));
    // For the address already shown the page is not set again, and the window only comes to the
    // front. The fragment is part of the comparison, so another anchor in the same chapter does
    // count as new.
    if (text_->source() != url) text_->setSource(url, QTextDocument::MarkdownResource);
    show();
    raise();
    activateWindow();
}

void GuideWindow::Follow(const QUrl& link) {
    if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https") ||
        link.scheme() == QLatin1String("mailto")) {
        QDesktopServices::openUrl(link);
        return;
    }
    // A relative link is taken from the current page: "05-x.md" on "qrc:/guide/README.md" becomes
    // "qrc:/guide/05-x.md", and a bare "#zero" keeps the current path.
    const QUrl target = text_->source().resolved(link);
    // A link within the page only scrolls; the source stays as it was, so neither a reload nor
    // Shown follows.
    if (target.path() == text_->source().path()) {
        text_->scrollToAnchor(target.fragment());
        return;
    }
    text_->setSource(target, QTextDocument::MarkdownResource);
}

// The path and fragment are dropped, so the result can be compared with the entries of files_. It
// is empty before the first page.
QString GuideWindow::Chapter() const { return text_->source().fileName(); }

// A new page shown: its entry marked in the list, its title on the window.
void GuideWindow::Shown(const QUrl& url) {
    // A page that is not in the list gives -1, which clears the current row.
    const int row = int(files_.indexOf(url.fileName()));
    {
        // Without the blocker the row change would call Open while source() may still name the
        // previous page, so the test against Chapter() in that handler would not stop it.
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(row);
    }
    // Row 0, the index, and -1, an unlisted page, both get the plain window title.
    const QString title = row > 0 ? titles_[row] : QString();
    setWindowTitle(title.isEmpty() ? tr("用户手册") : tr("用户手册 - %1").arg(title));
}

}  // namespace tiltlink

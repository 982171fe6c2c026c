// The text files the tools write for people: UTF-8 with a byte-order mark, so editors and
// spreadsheets on Windows read the Chinese in them right.
#pragma once
#include <QByteArray>
#include <QString>

namespace tiltlink::ui {

// The mark and the text in UTF-8; line ends are the caller's.
QByteArray Utf8WithBom(const QString& text);
// Creates the file anew (emptied) with Utf8WithBom(text). Empty string on success, else the
// reason, as CreateFileWith gives it.
QString WriteUtf8WithBom(const QString& nativePath, const QString& text);

}  // namespace tiltlink::ui

/*
 * Puts a byte-order mark before the UTF-8 bytes and leaves creating the file to CreateFileWith.
 */
#include "Utf8File.h"

#include "UserPaths.h"

namespace tiltlink::ui {

QByteArray Utf8WithBom(const QString& text) { return QByteArray("\xEF\xBB\xBF") + text.toUtf8(); }

QString WriteUtf8WithBom(const QString& nativePath, const QString& text) {
    return CreateFileWith(nativePath, Utf8WithBom(text));
}

}  // namespace tiltlink::ui

/*
 * Creates a record file holding just the record file head; an empty error text means success,
 * anything else is shown to the operator with the path.
 */
#include "FlowHost.h"

#include <QCoreApplication>
#include <QDir>

#include "RecordFormats.h"
#include "UserPaths.h"

namespace tiltlink::flow {

bool CreateRecordFile(FlowHost& host, const QString& file) {
    const QString error = CreateFileWith(file, QByteArray::fromStdString(RecordFileHead()));
    if (error.isEmpty()) return true;
    host.Op().Message(QCoreApplication::translate("FlowHost", "无法创建文件 %1: %2")
                          .arg(QDir::toNativeSeparators(file), error));
    return false;
}

}  // namespace tiltlink::flow

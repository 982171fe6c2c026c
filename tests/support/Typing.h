// Typing into a field as a user does: select all, delete, then the keys of the new text, so the
// field's edit signals fire as they do at the station.
#pragma once
#include <QLineEdit>
#include <QString>
#include <QTest>

namespace tiltlink::testing {

inline void Type(QLineEdit* e, const QString& text) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

}  // namespace tiltlink::testing

// What a calculation's figures are shown with, in the figure window and in the certificate's
// charts alike: the Chinese text of the names and labels the calculation gives in English, and
// the colours of the errors before and after a calibration.
#pragma once
#include <QColor>
#include <QString>
#include <string>

namespace tiltlink::ui {

// The text shown for a name or label the calculation gives in English, in the interface's
// language (Chinese unless a translation is loaded); unknown text is returned as given.
QString FigureText(const std::string& text);
// The Chinese text whatever the interface's language, for files whose contents must not change
// with it (the certificate's CSV).
QString FigureChineseText(const std::string& text);

// Red for the errors before a calibration, blue for those after.
inline QColor BeforeColour() { return QColor(0xd6, 0x45, 0x2f); }
inline QColor AfterColour() { return QColor(0x1f, 0x6f, 0xc0); }

}  // namespace tiltlink::ui

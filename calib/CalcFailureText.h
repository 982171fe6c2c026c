// The reason a calculation gave for not computing, in the operator's words: what was found
// and what was expected, with the numbers, the line and the record where they help.
#pragma once
#include <QString>

#include "Calc.h"

namespace tiltlink {

// One sentence without a full stop; a temperature file is named by its caption in the path
// window ("X轴+30°面数据: ..."). Empty for FailureKind::None.
QString CalcFailureText(const calc::Failure& f);

}  // namespace tiltlink

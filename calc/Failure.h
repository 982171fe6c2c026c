// The result of an operation that could not compute: the reason, the version, no rows.
#pragma once
#include <string>

#include "Calc.h"

namespace tiltlink::calc {

inline Result Fail(const std::string& error) {
    Result r;
    r.error = error;
    r.version = Version;
    return r;
}

}  // namespace tiltlink::calc

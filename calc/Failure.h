// The result of an operation that could not compute: the reason, the version, no rows.
#pragma once
#include <string>

#include "Calc.h"

namespace tiltlink::calc {

inline Result Fail(const std::string& error, const Failure& failure) {
    Result r;
    r.error = error;
    r.failure = failure;
    r.version = Version;
    return r;
}

inline Failure Why(FailureKind kind) {
    Failure f;
    f.kind = kind;
    return f;
}

}  // namespace tiltlink::calc

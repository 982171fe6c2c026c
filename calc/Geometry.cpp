/*
 * Formats a number with a fixed count of decimals through a string stream.
 */
#include "Geometry.h"

#include <sstream>

namespace tiltlink::calc {

std::string Text(double v, int decimals) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(decimals);
    s << v;
    return s.str();
}

}  // namespace tiltlink::calc

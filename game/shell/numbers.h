// Small numeric helpers the entities share. Main thread or not: pure.
#pragma once

#include <climits>
#include <cmath>
#include <cstdlib>

// |trunc(v)|, defined for any float: INT_MAX for a value outside int's range
// or NaN, so distances compared against a bound never overflow.
inline int absTrunc(float v) {
    if (!(std::fabs(v) < 2147483520.0f)) return INT_MAX;
    return std::abs(static_cast<int>(v));
}

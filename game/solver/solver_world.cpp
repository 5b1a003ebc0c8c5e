/*
 * Formats a move for a tap script, one branch per kind.
 */
#include "game/solver/solver_world.h"

#include <cstdio>

std::string SolverMove::action() const {
    switch (kind) {
        case Kind::Wait: return "";
        case Kind::Tap: {
            char text[48];
            // %g drops trailing zeros: 480.0 and 320.5 give "480 320.5".
            std::snprintf(text, sizeof text, "%g %g", x, y);
            return text;
        }
        case Kind::Cell: return "cell " + name;
        case Kind::Tip: return "tip " + name;
    }
    return "";
}

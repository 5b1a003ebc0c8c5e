/*
 * Fixed switch without state; the ids do not follow position order.
 */
#include "game/shell/tool_type.h"

int getToolType(int position) {
    switch (position) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    case 3: return 8;
    default: return 0;
    }
}

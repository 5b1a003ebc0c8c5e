// Names for the numbers an entity carries, for people reading a level's
// state (the headless host's run answer, log lines): its kind (RoleType) and
// its state code. The names are the enumerators' in snake_case without the
// `k` (kInnerDoor -> "inner_door", Hero::kTakingOver -> "taking_over").
#pragma once

// The RoleType's name; null for a number that is no RoleType.
const char* roleTypeName(int type);

// The name of `state` for an entity of `type`: the hero's states (hero.h),
// the guards' (e_enemy.h, with the maidservant's and the scarecrow's own),
// and the items' and triangle pieces' (0 bobbing, 1 flying, keys 2 pulled by
// the magnet). Null for a code the kind does not name, and for kinds whose
// state means nothing.
const char* roleStateName(int type, int state);

// The named writers. Each reads the in-memory values on the calling thread
// (the main thread) at the moment of the call and hands the statements to
// the write path; none waits for the database.
#pragma once

// tovelextend '100' := sGlobal::money (secondary buffer).
void updatemoney();

// Gives tool k a tool-bar slot if it has none (setToolIndex), then stores
// its stock (primary buffer). Tool 7 has no row: only the slot lasts.
void updatetool(int k);

// Stores the stock of every stored tool (ids 1..6, then 17..20), in order.
void updatealltool();

// Level end: with storeKeys 1 stores keysThisPlay as the best key count of
// sGlobal::level (keynum, or modekeynum in challenge mode), then in every
// case opens level + 1 in the current mode. Nothing without a hero (person).
void updatekey(int storeKeys, int keysThisPlay);

// Keeps the found-things set of the current world in memory
// (LevelScene_worldsuit entry bigworldnum + 1, when that array exists) and
// stores it in that world's tovelsuit row.
void updatesuit(int suits);

// Stores an achievement family's whole value into every row of the family
// ("update tovelachievement set processnum='%d' where achievementname like
// '<family>%'", primary buffer). A family name that is not plain lower-case
// letters is refused with a log line.
void updateachievement(const char* family, int value);

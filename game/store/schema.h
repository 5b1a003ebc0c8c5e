// The tables of "tovel.db" and the fixed lists that seed and load them.
// Readers that use "select *" address columns by position, so the column
// order is part of the file format. Numbers are decimal text ("%d").
#pragma once

// The six tables, created in this order ("interger" is spelled so in every
// stored file; SQLite still gives those columns integer affinity).
inline constexpr const char* kCreateTables[6] = {
    "create table tovellevel(level interger primary key,islock TEXT,keynum interger,"
    "score interger,isget interger,ismodelock interger,modekeynum interger,ismodeget interger,"
    "timescore interger,toolscores interger,killscores interger)",
    "create table toveltip(tipname TEXT primary key,isshow interger)",
    "create table tovelloginreward(rewardid TEXT primary key,times TEXT,date TEXT)",
    "create table tovelsuit(worldid TEXT primary key,suits TEXT)",
    "create table tovelextend(extendid TEXT primary key,describe TEXT)",
    "create table tovelachievement(achievementname TEXT primary key,processnum TEXT,isreward TEXT)",
};

// Columns of tovellevel.
enum LevelColumn {
    kLevelNumber = 0, kLevelIsLock, kLevelKeyNum, kLevelScore, kLevelIsGet, kLevelIsModeLock,
    kLevelModeKeyNum, kLevelIsModeGet, kLevelTimeScore, kLevelToolScores, kLevelKillScores,
};

// tovelextend ids. Tool k (1..11) is stored under k for k < 8 and k + 9
// otherwise; tool 7 has no row.
inline constexpr int kExtendMoney = 100;
inline constexpr int kExtendChallenge = 9;
inline constexpr int toolExtendId(int tool) { return tool < 8 ? tool : tool + 9; }

// One-time tips: the row name and the slot of sGlobal::bTip it loads into.
struct TipRow {
    const char* name;
    int slot;
};
// In seed order.
inline constexpr TipRow kTipSeedOrder[11] = {
    {"hidebodytip", 11}, {"shoetip", 12},   {"forcerevivetip", 10}, {"forceshoptip", 9},
    {"forcebedtip", 8},  {"movetip", 0},    {"safetip", 3},         {"picktip", 1},
    {"attacktip", 6},    {"puttooltip", 7}, {"controltip", 5},
};
// In load order.
inline constexpr TipRow kTipLoadOrder[11] = {
    {"hidebodytip", 11}, {"shoetip", 12},  {"forcebedtip", 8}, {"forceshoptip", 9},
    {"forcerevivetip", 10}, {"attacktip", 6}, {"movetip", 0}, {"picktip", 1},
    {"safetip", 3},      {"controltip", 5}, {"puttooltip", 7},
};

inline constexpr const char* kLoginRewardId = "888";

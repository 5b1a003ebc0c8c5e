/*
 * Defines the plain variables that the screens, the store and the audio wrappers share. Three
 * lists of them have to agree: the initialisers, restoreInitialValues and visitState. A new
 * variable that changes in play belongs in all three, or it would keep its old value through a
 * reset or be absent from a level snapshot. Nothing here checks ranges, so code that writes an
 * index such as smallnum must keep it inside the tables it is used with.
 */
#include "game/shell/global.h"
#include "engine/core/state_archive.h"

#include <cstring>

namespace sGlobal {

float screenx = 0, screeny = 0;
float xscale = 1.0f, yscale = 1.0f;
float tilex = 0, tiley = 0;
float mapw = 0, maph = 0;

// bootLevel sets level, world and position together: level 17 gives world (17 - 1) / 15 = 1 and
// position (17 - 1) % 15 = 1.
int level = 3;
int bigworldnum = 0;
int smallnum = 1;
// Stays 0 until the strings file supplies a count; bootLevel takes 0 to mean 90 levels.
int levelnum = 0;
int gamemode = 0;
// One row of fifteen for each of the six worlds, so the order of the values matters. World 1 at
// position 1 reads index 1 * 15 + 1 = 16, which is the 60 in the second row.
const int challengetime[90] = {
    12,  12,  35, 11, 23, 35, 60,  80,  75,  120, 110, 140, 180, 80,  150, // world 1
    8,   60,  40, 40, 40, 60, 100, 100, 150, 90,  135, 130, 150, 150, 180, // world 2
    11,  23,  20, 50, 65, 70, 60,  100, 150, 150, 150, 150, 130, 80,  40,  // world 3
    20,  40,  50, 35, 60, 65, 90,  90,  80,  80,  130, 100, 120, 150, 80,  // world 4
    25,  55,  40, 25, 40, 40, 100, 120, 120, 50,  120, 120, 120, 120, 120, // world 5
    130, 150, 80, 160, 90, 30, 180, 150, 150, 150, 180, 150, 120, 180, 120, // world 6
};
int enablechallenge = 0;
int isfirstenable = 0;
// 0 until a screen is stored. The audio wrappers hold back only for 9, so this start value does
// not mute anything.
int cursceneid = 0;

int isover = 0;
int ispass = 0;
int scores = 0;
int toolscores = 0;
int killscores = 0;
int isusetool = 0;
bool isPGame = false;
bool isRepeat = false;
bool isSecode = false;
int selshoptype = 1;

int money = 0;
int buytoolnumber[20] = {};
int keys = 0;
// Entry i is 45 * (i + 1), from 45 at entry 0 to 270 at entry 5.
const int needkeynum[6] = {45, 90, 135, 180, 225, 270};
int tili = 0;
int timerIndex = 0;
int tiliTip = 0;
int rewards = -1;
int isgetreward = 0;
int getpretime = 1;

// The audio wrappers test these two against 0, so any other value counts as on.
int havesound = 1;
int havemusic = 1;
int isresumemusic = 0;

int hitcooks = 0, hitclowns = 0, controlcooks = 0, controlclowns = 0;
int dizzinessnum = 0, lurebutchers = 0, lureclowns = 0, luremaidservants = 0, hidebeds = 0;
int passnum = 0, jointwonum = 0, jointhreenum = 0, joinfournum = 0, joinfivenum = 0, joinsixnum = 0;
int frozennum = 0, ruinnum = 0, eyenum = 0, passwithouttools = 0, successwithchallenges = 0;
int successwithall = 0, findthingnum = 0, accshoenum = 0, hidebodynum = 0, revivenum = 0, adsorbnum = 0;

bool bTip[20] = {};
bool isTip3 = false, isTip4 = false, isTip6 = false, isTip7 = false, isTip9 = false;
bool isTipSpellBook = false, isFoceLeavl4 = false, isTipHidy = false;
bool isOneLeavelTwoBed = false;
bool isLeavleBulletRun = false;
int newget1 = 0, newget2 = 0, newget3 = 0;
bool isShowNewTip = false;
bool isfirstlead = false;
// Separate variables rather than an array, so readStringsFile needs a table of pointers to fill
// tip1 to tip15 in a loop.
std::string tip1, tip2, tip3, tip4, tip5, tip6, tip7, tip8, tip9, tip10;
std::string tip11, tip12, tip13, tip14, tip15, tip60, tip100, tip101;
// Entry i takes the text "tip" followed by 16 + i, so entry 3 holds "tip19". The reader fills the
// first eight entries and leaves the others empty.
std::string tiparr[20];
// Sized 55 so that the number in the key is the index: "achievement54" goes to entry 54, and the
// reader leaves entry 0 empty.
std::string achievementarr[55];
std::string loadtip;
// The order in which loading tips are shown, as keys into the strings file. Keys repeat on purpose
// of the sequence: entries 0 and 9 both give "loadtip1". chooseLoadTip uses entries 0 to 32, so
// the two blank ones at the end are not picked. A key must fit 31 characters and its terminator.
const char tipmap[35][32] = {
    "loadtip1", "loadtip2",  "loadtip3",  "loadtip4",  "loadtip5",  "loadtip6",  "loadtip7",
    "loadtip2", "loadtip4",  "loadtip1",  "loadtip8",  "loadtip5",  "loadtip9",  "loadtip4",
    "loadtip2", "loadtip10", "loadtip5",  "loadtip11", "loadtip1",  "loadtip4",  "loadtip5",
    "loadtip12", "loadtip2", "loadtip13", "loadtip14", "loadtip4",  "loadtip5",  "loadtip1",
    "loadtip2", "loadtip15", "loadtip16", "loadtip2",  "loadtip5",  "",          "",
};

// bootLevel also reads this: null after the first preparation means the database was closed, and
// everything is loaded again.
std::atomic<sqlite3*> pdb{nullptr};
char sqlstr[256] = {};
char sqlstr1[256] = {};
char writepath[256] = {};
// Slashes instead of dots, because JNI looks classes up by that form of the name.
char packagename[128] = "com/quorvel/game/Tovel";

// Repeats the initialisers by hand, so a changed starting value has to be changed in both places.
// The const tables need no reset. The texts and writepath end up empty, so the strings file must
// be read and the path recorded again before they are used.
void restoreInitialValues() {
    screenx = screeny = 0;
    xscale = yscale = 1.0f;
    tilex = tiley = mapw = maph = 0;

    level = 3;
    bigworldnum = 0;
    smallnum = 1;
    levelnum = 0;
    gamemode = 0;
    enablechallenge = isfirstenable = cursceneid = 0;

    isover = ispass = scores = toolscores = killscores = isusetool = 0;
    isPGame = isRepeat = isSecode = false;
    selshoptype = 1;

    money = 0;
    std::memset(buytoolnumber, 0, sizeof buytoolnumber);
    keys = tili = timerIndex = tiliTip = 0;
    // -1 stands for no reward due, so this cannot join the group set to 0.
    rewards = -1;
    isgetreward = 0;
    getpretime = 1;

    havesound = havemusic = 1;
    isresumemusic = 0;

    hitcooks = hitclowns = controlcooks = controlclowns = 0;
    dizzinessnum = lurebutchers = lureclowns = luremaidservants = hidebeds = 0;
    passnum = jointwonum = jointhreenum = joinfournum = joinfivenum = joinsixnum = 0;
    frozennum = ruinnum = eyenum = passwithouttools = successwithchallenges = 0;
    successwithall = findthingnum = accshoenum = hidebodynum = revivenum = adsorbnum = 0;

    std::memset(bTip, 0, sizeof bTip);
    isTip3 = isTip4 = isTip6 = isTip7 = isTip9 = false;
    isTipSpellBook = isFoceLeavl4 = isTipHidy = false;
    isOneLeavelTwoBed = isLeavleBulletRun = isShowNewTip = isfirstlead = false;
    newget1 = newget2 = newget3 = 0;
    // These strings are separate objects that manage their own memory, so each is cleared through
    // a pointer; memset, as used on the plain arrays, would corrupt them. A new single tip has to
    // be added to this list.
    for (std::string* s : {&tip1, &tip2, &tip3, &tip4, &tip5, &tip6, &tip7, &tip8, &tip9, &tip10,
                           &tip11, &tip12, &tip13, &tip14, &tip15, &tip60, &tip100, &tip101, &loadtip})
        s->clear();
    for (auto& s : tiparr) s.clear();
    for (auto& s : achievementarr) s.clear();

    std::memset(sqlstr, 0, sizeof sqlstr);
    std::memset(sqlstr1, 0, sizeof sqlstr1);
    std::memset(writepath, 0, sizeof writepath);
    std::strcpy(packagename, "com/quorvel/game/Tovel");
}

} // namespace sGlobal

// Hands over each value under its variable's name. The set is wider than the level run: money,
// stamina, the sound switches and the achievement counters are included, so a snapshot carries
// those as well.
void sGlobal::visitState(engine::StateArchive& a) {
    using namespace sGlobal;
    a.field("screenx", screenx);
    a.field("screeny", screeny);
    a.field("xscale", xscale);
    a.field("yscale", yscale);
    a.field("tilex", tilex);
    a.field("tiley", tiley);
    a.field("mapw", mapw);
    a.field("maph", maph);
    a.field("level", level);
    a.field("bigworldnum", bigworldnum);
    a.field("smallnum", smallnum);
    a.field("levelnum", levelnum);
    a.field("gamemode", gamemode);
    a.field("enablechallenge", enablechallenge);
    a.field("isfirstenable", isfirstenable);
    a.field("cursceneid", cursceneid);
    a.field("isover", isover);
    a.field("ispass", ispass);
    a.field("scores", scores);
    a.field("toolscores", toolscores);
    a.field("killscores", killscores);
    a.field("isusetool", isusetool);
    a.field("isPGame", isPGame);
    a.field("isRepeat", isRepeat);
    a.field("isSecode", isSecode);
    a.field("selshoptype", selshoptype);
    a.field("money", money);
    a.field("buytoolnumber", buytoolnumber);
    a.field("keys", keys);
    a.field("tili", tili);
    a.field("timerIndex", timerIndex);
    a.field("tiliTip", tiliTip);
    a.field("rewards", rewards);
    a.field("isgetreward", isgetreward);
    a.field("getpretime", getpretime);
    a.field("havesound", havesound);
    a.field("havemusic", havemusic);
    a.field("isresumemusic", isresumemusic);
    a.field("hitcooks", hitcooks);
    a.field("hitclowns", hitclowns);
    a.field("controlcooks", controlcooks);
    a.field("controlclowns", controlclowns);
    a.field("dizzinessnum", dizzinessnum);
    a.field("lurebutchers", lurebutchers);
    a.field("lureclowns", lureclowns);
    a.field("luremaidservants", luremaidservants);
    a.field("hidebeds", hidebeds);
    a.field("passnum", passnum);
    a.field("jointwonum", jointwonum);
    a.field("jointhreenum", jointhreenum);
    a.field("joinfournum", joinfournum);
    a.field("joinfivenum", joinfivenum);
    a.field("joinsixnum", joinsixnum);
    a.field("frozennum", frozennum);
    a.field("ruinnum", ruinnum);
    a.field("eyenum", eyenum);
    a.field("passwithouttools", passwithouttools);
    a.field("successwithchallenges", successwithchallenges);
    a.field("successwithall", successwithall);
    a.field("findthingnum", findthingnum);
    a.field("accshoenum", accshoenum);
    a.field("hidebodynum", hidebodynum);
    a.field("revivenum", revivenum);
    a.field("adsorbnum", adsorbnum);
    a.field("bTip", bTip);
    a.field("isTip3", isTip3);
    a.field("isTip4", isTip4);
    a.field("isTip6", isTip6);
    a.field("isTip7", isTip7);
    a.field("isTip9", isTip9);
    a.field("isTipSpellBook", isTipSpellBook);
    a.field("isFoceLeavl4", isFoceLeavl4);
    a.field("isTipHidy", isTipHidy);
    a.field("isOneLeavelTwoBed", isOneLeavelTwoBed);
    a.field("isLeavleBulletRun", isLeavleBulletRun);
    a.field("newget1", newget1);
    a.field("newget2", newget2);
    a.field("newget3", newget3);
    a.field("isShowNewTip", isShowNewTip);
    a.field("isfirstlead", isfirstlead);
}

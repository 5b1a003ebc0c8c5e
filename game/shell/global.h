// The global game state: plain globals that every screen reads and writes on
// the main thread. Values live from library load to process end. The loader
// (game/store/loaddata.h) fills the stored ones at start; every lasting
// change goes back through the write path (game/store/write_path.h).
//
// Threads: only the main thread touches these, with three exceptions: the
// database loader writes the values it loads before it advances the start
// scene's step counter (the start scene reads them only afterwards); `pdb` is
// shared with the writer thread and is atomic; `sqlstr`/`sqlstr1` are copied
// by the write path at request time, never read by another thread.
#pragma once

#include <atomic>
#include <string>

struct sqlite3;
namespace engine {
class StateArchive;
}

namespace sGlobal {

// Display and map geometry.
extern float screenx, screeny;  // window size in points, set at launch
extern float xscale, yscale;    // level layer scale; 1.0 until a level loads
extern float tilex, tiley;      // tile size of the current map
extern float mapw, maph;        // map size in map pixels

// Current level and mode.
extern int level;         // 1..90, starts at 3
extern int bigworldnum;   // world, 0-based
extern int smallnum;      // position in the world, 0..14, starts at 1
extern int levelnum;      // levels available (strings file "levelnum")
extern int gamemode;      // 0 normal, 1 challenge
extern const int challengetime[90]; // seconds, index bigworldnum * 15 + smallnum
extern int enablechallenge;
extern int isfirstenable;
extern int cursceneid;    // screen id for music and sound (game/shell/audio.h)

// Level run, outcome and score.
extern int isover;
extern int ispass;
extern int scores;
extern int toolscores;
extern int killscores;
extern int isusetool;
extern bool isPGame;
extern bool isRepeat;
extern bool isSecode;
extern int selshoptype;   // starts at 1

// Money, tools, keys, worlds, stamina.
extern int money;
extern int buytoolnumber[20]; // stock by tool id (1..11 used)
extern int keys;
extern const int needkeynum[6];
extern int tili;
extern int timerIndex;
extern int tiliTip;
extern int rewards;       // login reward day due; -1 none
extern int isgetreward;
extern int getpretime;    // starts at 1

// Sound.
extern int havesound;     // starts at 1
extern int havemusic;     // starts at 1
extern int isresumemusic;

// Achievement family counters (value format: game/store/achievements.h).
extern int hitcooks, hitclowns, controlcooks, controlclowns;
extern int dizzinessnum, lurebutchers, lureclowns, luremaidservants, hidebeds;
extern int passnum, jointwonum, jointhreenum, joinfournum, joinfivenum, joinsixnum;
extern int frozennum, ruinnum, eyenum, passwithouttools, successwithchallenges;
extern int successwithall, findthingnum, accshoenum, hidebodynum, revivenum, adsorbnum;

// Tips and tutorials.
extern bool bTip[20];
extern bool isTip3, isTip4, isTip6, isTip7, isTip9;
extern bool isTipSpellBook, isFoceLeavl4, isTipHidy;
extern bool isOneLeavelTwoBed;
extern bool isLeavleBulletRun;
extern int newget1, newget2, newget3;
extern bool isShowNewTip;
extern bool isfirstlead;
extern std::string tip1, tip2, tip3, tip4, tip5, tip6, tip7, tip8, tip9, tip10;
extern std::string tip11, tip12, tip13, tip14, tip15, tip60, tip100, tip101;
extern std::string tiparr[20];          // 0..7: strings "tip16".."tip23"
extern std::string achievementarr[55];  // 1..54: strings "achievement1".."achievement54"
extern std::string loadtip;
extern const char tipmap[35][32];

// Handles and buffers.
extern std::atomic<sqlite3*> pdb;  // the progress database; null until opened
extern char sqlstr[256];           // primary statement / scratch buffer
extern char sqlstr1[256];          // secondary statement / scratch buffer
extern char writepath[256];        // writable directory, ending in '/'
extern char packagename[128];      // JNI class path of the Java activity

// Puts every member back to its value at library load (tests, a fresh host
// session). Leaves `pdb` alone: the store owns the connection.
void restoreInitialValues();
// Every value above that changes in play, for level snapshots. Not visited:
// the texts read from the strings file at launch, the database handle, its
// statement buffers and the paths.
void visitState(engine::StateArchive& a);

} // namespace sGlobal

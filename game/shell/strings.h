// The strings file "strings.xml" of the assets (a plist dictionary, key ->
// text) and what the start screen takes from it. Main thread only.
#pragma once

#include <string>

// Reads the strings file and fills sGlobal: "levelnum", "tip1".."tip15",
// "tip60", "tip100", "tip101", sGlobal::tiparr[0..7] from "tip16".."tip23" and
// sGlobal::achievementarr[1..54] from "achievement1".."achievement54". A key
// the file lacks leaves its member as it was. Returns false (with one log
// line) when the file is missing or is not a dictionary.
bool readStringsFile();

// A text of the strings file read last, "" when absent.
std::string gameString(const std::string& key);

// Chooses the loading-screen tip into sGlobal::loadtip from the settings key
// "tiporder" and advances the key: absent, empty, not a number, negative or
// above 32 -> entry 0 of sGlobal::tipmap and "tiporder" = "1"; else entry n
// and "tiporder" = n + 1.
void chooseLoadTip();

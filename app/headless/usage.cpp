/*
 * Holds the program's help as one piece of text. The commands print it to their error stream after
 * the message about a bad option and then return 2, so it ends with a newline of its own.
 */
#include "app/headless/commands.h"

namespace headless {

// The pointer is to a string literal, which lives as long as the program; callers must not free or
// change it.
const char* usage() {
    // The adjacent literals join into one string, so each printed line needs its own \n. The
    // figures are typed in, not taken from the constants: a change to the default frame limit, the
    // 60 s solver budgets or the exit codes has to be repeated here. At 60 frames a second, the
    // 36000 frames come to 600 s of play.
    return "usage: tovel-headless COMMAND [options]\n"
           "  run (--level N | --from-start) [--taps FILE] [--frames N] [--until-decided]\n"
           "      play level N headless, or the game from its start screen (logo, loading,\n"
           "      title; taps and presses lead on); prints the final state as one JSON object\n"
           "      (RUN_JSON.md).\n"
           "      --frames N alone: exactly N frames, exit code 0. --until-decided (the default\n"
           "      without --frames): until won or lost, at most N (or 36000) frames;\n"
           "      exit code 0 won, 3 lost, 4 undecided\n"
           "  path --level N --from X,Y --to X,Y\n"
           "      the path a tap at window point TO gives a hero at map point FROM\n"
           "  screenshot (--level N | --from-start | --demo) --out FILE.png [--frames N] [--taps FILE] [--pixels WxH]\n"
           "      draw N frames offscreen and write the last one\n"
           "  verify-levels [--assets DIR] [--solutions DIR] [--frames N] [--runner PATH] [--solver-budget SECONDS]\n"
           "      replay every shipped level's solution; fails unless all are won within their\n"
           "      time limits (frames and seconds used are printed against each limit); beside\n"
           "      each, the solver's best found in SECONDS (default 60, 0 for none), \"too easy\"\n"
           "      when it wins with fewer than three taps of the player's own\n"
           "  solve --level N [--budget SECONDS] [--taps FILE --frames F] [--first]\n"
           "      search tap sequences for a win of level N as a new player plays it (default\n"
           "      budget 60 s) and print the shortest found as a tap script; exit code 0 won,\n"
           "      3 no win found within the budget. --taps/--frames: search from frame F of\n"
           "      FILE's play; --first: the first win found\n"
           "  demo [--frames N] [--taps FILE] [--out FILE.png]\n"
           "      run the engine demo scene and say what happened\n"
           "shared options: --seed N, --data-dir DIR (default: a fresh temporary one),\n"
           "  --assets DIR, --window WxH (default 960x640), --utc-offset ±HH:MM (default +00:00)\n"
           "window points: origin at the window's bottom-left, y up; tap scripts: TAP_SCRIPTS.md\n";
}

} // namespace headless

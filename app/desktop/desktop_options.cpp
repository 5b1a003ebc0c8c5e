/*
 * Turns the desktop command line into a DesktopOptions and holds the help text. Options go to the
 * shared parser first, and only those it does not take are compared here. A complaint does not
 * stop the loop; the reader keeps it and the result is decided at the end, so a failed parse can
 * leave the output partly filled.
 */
#include "app/desktop/desktop_options.h"

namespace desktop {

bool parseDesktopOptions(int argc, char** argv, DesktopOptions& out, std::string* error) {
    host::ArgReader args(argc, argv);
    for (std::string o = args.next(); !o.empty(); o = args.next()) {
        if (args.shared(o, out.host)) continue;
        std::string v;
        if (o == "--record") {
            args.value(out.recordPath);
        } else if (o == "--frames") {
            // A missing value skips the number check, so it does not draw this complaint too. 0 is
            // refused here, although it is the default that means no limit.
            if (args.value(v) && !host::parseInt(v, 1, 1000000000, out.maxFrames))
                args.fail("--frames needs a frame count from 1, not \"" + v + "\"");
        } else if (o == "--renderer") {
            if (args.value(v)) {
                // Stored only after the check, so a refused name leaves the renderer as it was.
                if (v == "sdl" || v == "gles")
                    out.renderer = v;
                else
                    args.fail("--renderer is sdl or gles, not \"" + v + "\"");
            }
        } else if (o == "--statistics") {
            if (args.value(v)) {
                if (v == "on" || v == "off")
                    out.statistics = v == "on" ? 1 : 0;
                else
                    args.fail("--statistics is on or off, not \"" + v + "\"");
            }
        } else if (o == "--help" || o == "-h") {
            out.help = true;
        } else {
            args.fail("unknown option " + o);
        }
    }
    // The caller may pass null for the text; the result is false all the same.
    if (!args.error().empty()) {
        if (error) *error = args.error();
        return false;
    }
    return true;
}

// The defaults in this text are written by hand, so a changed default has to be changed here too.
const char* desktopUsage() {
    return "usage: tovel [options]\n"
           "  --data-dir DIR   saves and settings (default: $XDG_DATA_HOME/tovel or ~/.local/share/tovel)\n"
           "  --assets DIR     the asset pack (default: the build's)\n"
           "  --seed N         seed of the random generator (default 0)\n"
           "  --window WxH     window size in points (default 960x640); resized, the picture keeps\n"
           "                   its shape with bars at the sides or above and below\n"
           "  --utc-offset ±HH:MM  local time at that offset (default: the machine's time zone)\n"
           "  --level N        boot straight into level N\n"
           "  --record FILE    write every tap and back key with its frame to a tap script\n"
           "                   (plays on a fresh data directory unless --data-dir is given,\n"
           "                   so tovel-headless replays it the same way)\n"
           "  --frames N       quit after N frames (smoke tests)\n"
           "  --renderer R     sdl (default) or gles: OpenGL ES 2, the renderer the phone draws with\n"
           "  --statistics S   on or off: send usage statistics from now on (stored; off on a\n"
           "                   fresh install)\n"
           "keys: Escape = back key, F11 = full screen; the mouse is the finger\n";
}

} // namespace desktop

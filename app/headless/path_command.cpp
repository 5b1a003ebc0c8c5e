// path --level N --from X,Y --to X,Y [shared options]
// Where a tap would send the hero: loads the level, runs no frame, and
// prints the path finder's answer as one JSON object.
#include <charconv>
#include <cmath>
#include <ostream>

#include "app/headless/commands.h"
#include "app/headless/path_query.h"
#include "app/headless/session.h"
#include "app/host/game_screens.h"
#include "game/shell/app_entry.h"

namespace headless {
namespace {

// Accepts exactly two numbers with a comma between: "120,80.5" gives x 120 and y 80.5. A space, a
// leading plus or a third number is refused, because each half must be used up to its end. On
// failure out may already hold the new x.
bool parsePoint(const std::string& text, engine::Vec2& out) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto number = [](std::string_view s, float& v) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars also reads "inf" and "nan", which the last test turns away.
        return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
    };
    std::string_view all(text);
    return number(all.substr(0, comma), out.x) && number(all.substr(comma + 1), out.y);
}

} // namespace

int pathCommand(host::ArgReader& args, std::ostream& out, std::ostream& err) {
    host::HostOptions opts;
    engine::Vec2 from, to;
    bool haveFrom = false, haveTo = false;
    std::string v;
    for (std::string o = args.next(); !o.empty(); o = args.next()) {
        if (args.shared(o, opts)) continue;
        if (o == "--from" || o == "--to") {
            if (!args.value(v)) continue;
            engine::Vec2& p = o == "--from" ? from : to;
            if (!parsePoint(v, p)) args.fail(o + " needs X,Y, not \"" + v + "\"");
            (o == "--from" ? haveFrom : haveTo) = true;
        } else {
            args.fail("unknown option " + o);
        }
    }
    // Asks for missing options only when there is no earlier error, so that one is what gets
    // printed. A level of 0 counts as not given.
    if (args.error().empty() && (opts.level == 0 || !haveFrom || !haveTo)) args.fail("path needs --level N --from X,Y --to X,Y");
    if (!args.error().empty()) {
        err << "tovel-headless path: " << args.error() << "\n" << usage();
        return 2;
    }
    Session session(opts);
    // The level screen is installed before the application starts, and a build without one ends
    // here with 2.
    if (!host::installLevelScreen()) {
        err << "tovel-headless: " << kNoLevelRuntime << "\n";
        return 2;
    }
    startApplication(opts.window.width, opts.window.height);
    std::optional<std::string> answer = pathQuery(opts.level, from, to, opts.window);
    if (!answer) {
        err << "tovel-headless path: no answer for level " << opts.level << " (see the log)\n";
        return 2;
    }
    out << *answer << "\n";
    return 0;
}

} // namespace headless

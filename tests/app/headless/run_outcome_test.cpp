// The run command as scripts use it: the exit code says what the play came
// to, and the answer names kinds and states beside their numbers.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "app/headless/json_fields.h"

namespace {

struct Played {
    int code = -1;
    std::string out;
};

// Runs the built program; stdout collected, stderr dropped.
Played run(const std::string& args) {
    Played r;
    std::string line = std::string(TOVEL_HEADLESS_BIN) + " run " + args + " 2>/dev/null";
    FILE* p = popen(line.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kFalls = std::string(" --assets ") + TOVEL_FIXTURES + "/falls";
const std::string kLevel1Solution = std::string(" --taps ") + TOVEL_SOURCE_DIR + "/assets/levels/1.taps";

TEST(RunOutcome, TheExitCodeSaysWonLostOrUndecided) {
    struct Case {
        std::string args;
        int code;
        const char* ispass;
        const char* isover;
    } cases[] = {
        {"--level 1 --until-decided" + kLevel1Solution, 0, "true", "false"}, // the shipped level and its solution
        {"--level 1 --until-decided" + kFalls, 3, "false", "true"},           // the hero falls off the map
        {"--level 1" + kFalls, 3, "false", "true"},                           // no --frames: until decided
        {"--level 1 --frames 5 --until-decided" + kFalls, 4, "false", "false"}, // the limit comes first
        {"--level 1 --frames 40" + kFalls, 0, "false", "true"},               // a fixed run says nothing
        {"--level 1 --frames x" + kFalls, 2, nullptr, nullptr},               // bad usage stays 2
        {"--level 1 --until-decided --assets /no/such/folder", 2, nullptr, nullptr}, // cannot start
    };
    for (const Case& c : cases) {
        Played r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        headless::JsonFields state(r.out);
        if (!c.ispass) {
            EXPECT_EQ(r.out, "") << c.args;
            continue;
        }
        EXPECT_EQ(state.text("ispass"), c.ispass) << c.args << ": " << r.out;
        EXPECT_EQ(state.text("isover"), c.isover) << c.args << ": " << r.out;
    }
}

TEST(RunOutcome, KindsAndStatesComeByNameBesideTheirNumbers) {
    Played won = run("--level 1 --until-decided" + kLevel1Solution);
    ASSERT_EQ(won.code, 0) << won.out;
    // Level 1 ends with the hero waiting inside the open door.
    for (const char* part : {R"({"type": 9, "typename": "hero",)", R"("state": 7, "statename": "waiting")",
                             R"({"type": 38, "typename": "inner_door",)", R"("detectable": true)",
                             R"("active": true)"})
        EXPECT_NE(won.out.find(part), std::string::npos) << "no " << part << " in " << won.out;

    // A piece still in its place bobs; the frame of the door has no named state.
    Played start = run("--level 1 --frames 5");
    ASSERT_EQ(start.code, 0) << start.out;
    for (const char* part : {R"({"type": 41, "typename": "triangle_one",)", R"("state": 0, "statename": "bobbing")",
                             R"({"type": 42, "typename": "triangle_frame",)", R"("statename": null)"})
        EXPECT_NE(start.out.find(part), std::string::npos) << "no " << part << " in " << start.out;

    Played lost = run("--level 1" + kFalls);
    EXPECT_NE(lost.out.find(R"("state": 15, "statename": "dying")"), std::string::npos) << lost.out;
}

} // namespace

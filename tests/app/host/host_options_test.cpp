// The shared command line and the JSON writer of the hosts' answers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/host/host_options.h"
#include "app/host/json_writer.h"

namespace {

// Checks how window sizes, shared command-line options and JSON answers are read and written. The
// option tests go through parse(), which builds an argv, lets ArgReader hand out one option after
// another and returns the filled HostOptions with the reader's error text. Options that shared()
// does not take are collected for the caller. The JSON test builds one nested document and
// compares the whole text.
TEST(HostOptions, WindowSizes) {
    struct Case {
        const char* text;
        bool ok;
        float w, h;
    } cases[] = {
        {"960x640", true, 960, 640}, {"1920X1080", true, 1920, 1080}, {"1x1", true, 1, 1},
        {"0x640", false, 0, 0},      {"960x", false, 0, 0},           {"x640", false, 0, 0},
        {"960*640", false, 0, 0},    {"960x640x2", false, 0, 0},      {"-960x640", false, 0, 0},
        {"16385x10", false, 0, 0},   {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // 7x7 is none of the listed sizes, so a refused text that still wrote to the output would
        // show.
        engine::Size s{7, 7};
        EXPECT_EQ(host::parseWindowSize(c.text, s), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(s, engine::Size(c.w, c.h)) << c.text;
        else EXPECT_EQ(s, engine::Size(7, 7)) << c.text; // untouched
    }
}

host::HostOptions parse(std::vector<std::string> args, std::string* error, std::vector<std::string>* rest = nullptr) {
    std::vector<char*> argv{const_cast<char*>("prog")};
    // The pointers lead into the strings of args, which is taken by value: the characters are
    // writable and outlive the reader.
    for (auto& a : args) argv.push_back(a.data());
    host::ArgReader r(static_cast<int>(argv.size()), argv.data());
    host::HostOptions o;
    // An empty string ends the loop. shared() takes an option's value as well, so "-5" after
    // "--seed" never turns up in rest.
    for (std::string opt = r.next(); !opt.empty(); opt = r.next())
        if (!r.shared(opt, o) && rest) rest->push_back(opt);
    *error = r.error();
    return o;
}

TEST(HostOptions, SharedOptionsAndTheirMistakes) {
    std::string error;
    std::vector<std::string> rest;
    auto o = parse({"--seed", "-5", "--frames", "--window", "320x200", "--level", "12", "--data-dir", "/d",
                    "--assets", "/a"},
                   &error, &rest);
    EXPECT_EQ(error, "");
    EXPECT_EQ(o.seed, -5);
    EXPECT_EQ(o.window, engine::Size(320, 200));
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(rest, std::vector<std::string>{"--frames"}); // not a shared option: left to the host

    // 99999999999 is a whole number but lies above 2147483647, so it is refused like 1.5.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {
        {{"--level"}, "--level needs a value"},
        {{"--level", "0"}, "--level needs a level number"},
        {{"--seed", "1.5"}, "--seed needs a whole number"},
        {{"--seed", "99999999999"}, "--seed needs a whole number"},
        {{"--window", "big"}, "--window needs WxH"},
    };
    for (const Case& c : bad) {
        parse(c.args, &error);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.args[0] << ": " << error;
    }
}

TEST(JsonWriter, NestsEscapesAndFormatsNumbers) {
    // NaN has no JSON form and becomes null. 18446744073709551615 is the largest 64-bit value;
    // passing through a double would round it up by one.
    host::JsonWriter j;
    j.beginObject()
        .key("found").value(true)
        .key("name").value("a \"b\"\\\n\x01")
        .key("hero").beginObject().key("width").value(21.5f).key("height").value(40).endObject()
        .key("nodes").beginArray()
            .beginObject().key("x").value(1.0).endObject()
            .beginObject().key("x").value(std::nan("")).endObject()
        .endArray()
        .key("empty").beginArray().endArray()
        .key("frames").value(uint64_t{18446744073709551615ULL})
        .key("raw").raw("{\"k\": 1}")
        .endObject();
    EXPECT_EQ(j.str(),
              "{\"found\": true, \"name\": \"a \\\"b\\\"\\\\\\n\\u0001\", "
              "\"hero\": {\"width\": 21.5, \"height\": 40}, "
              "\"nodes\": [{\"x\": 1}, {\"x\": null}], \"empty\": [], "
              "\"frames\": 18446744073709551615, \"raw\": {\"k\": 1}}");
}

} // namespace

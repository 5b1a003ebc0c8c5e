/*
 * Looks up files by name through the search paths and the asset root, and works out the folder for
 * written data. Lookups try the search paths in order and the root last. Names leading outside the
 * root are refused with a log line, as are relative names that climb too far from their base file.
 * The last test changes environment variables and restores them at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "asset_test_support.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

std::string text(const std::string& name) { return files().readText(name).value_or("<none>"); }

class FileUtilsTest : public AssetTest {};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderBeforeTheRoot) {
    files().setAssetRoot(fixture("search"));
    EXPECT_EQ(text("both.txt"), "root");

    files().addSearchPath("tovelshop_1");
    files().addSearchPath("second");
    EXPECT_EQ(text("both.txt"), "sub");
    EXPECT_EQ(text("only_in_root.txt"), "root only") << "the root is still tried last";

    // Setting replaces the whole list, which turns the order round.
    files().setSearchPaths({"second", "tovelshop_1"});
    EXPECT_EQ(text("both.txt"), "second");

    files().addSearchPath("second"); // already there: no second entry
    EXPECT_EQ(files().searchPaths().size(), 2u);

    EXPECT_TRUE(files().exists("only_in_sub.png"));
    EXPECT_FALSE(files().exists("nothing.txt"));
}

TEST_F(FileUtilsTest, NamesReachingOutsideTheRootAreRefusedWithOneLine) {
    // The root is one folder lower than in the test before, so "../both.txt" names a file that
    // exists; it is refused for its place, not for being absent.
    files().setAssetRoot(fixture("search/tovelshop_1"));
    for (const char* name : {"../both.txt", "a/../../both.txt", "/etc/passwd", "..\\both.txt"}) {
        log::Capture cap;
        EXPECT_EQ(files().fullPath(name), "") << name;
        EXPECT_FALSE(files().readBytes(name)) << name;
        // fullPath() and readBytes() each log once, which makes two lines per name.
        EXPECT_EQ(cap.count("refused"), 2) << name << ": one line per call";
        EXPECT_EQ(cap.lines().size(), 2u) << name;
    }
    log::Capture cap;
    files().addSearchPath("../second");
    EXPECT_TRUE(cap.contains("refused"));
    EXPECT_TRUE(files().searchPaths().empty());
}

TEST_F(FileUtilsTest, MissingAssetGivesNulloptAndOneLine) {
    log::Capture cap;
    EXPECT_FALSE(files().readBytes("nowhere/missing.bin"));
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_TRUE(cap.contains("missing.bin"));
}

TEST_F(FileUtilsTest, RelativeNamesResolveAgainstTheirFileAndStayInside) {
    struct Case {
        const char* base;
        const char* relative;
        const char* expected;
    } cases[] = {
        {"maps/1.tmx", "tiles.tsx", "maps/tiles.tsx"},
        {"maps/1.tmx", "../tilesets/t.tsx", "tilesets/t.tsx"},
        {"tilesets/t.tsx", "./../pictures//a.png", "pictures/a.png"},
        {"1.tmx", "sub/b.png", "sub/b.png"},
        {"1.tmx", "../b.png", ""},
        {"a/b/c.tmx", "../../../b.png", ""},
        {"maps/1.tmx", "/abs/b.png", ""},
    };
    // Each ".." takes away one folder of the base: "maps/1.tmx" with "../tilesets/t.tsx" gives
    // "tilesets/t.tsx". "a/b/c.tmx" has two folders, so three steps up are refused with an empty
    // result and one line.
    for (auto& c : cases) {
        log::Capture cap;
        EXPECT_EQ(path::resolveRelative(c.base, c.relative), c.expected) << c.base << " + " << c.relative;
        EXPECT_EQ(cap.lines().size(), c.expected[0] ? 0u : 1u) << c.base << " + " << c.relative;
    }
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgThenHomeAndIsCreated) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path tmp = fs::temp_directory_path() / ("tovel-files-test-" + std::to_string(::getpid()));
    fs::remove_all(tmp);
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    // The variables must be set before the first writablePath() call on an instance, so the HOME
    // case below needs an instance of its own.
    FileUtils f; // a fresh instance: the default is read on first use
    ::setenv("XDG_DATA_HOME", (tmp / "xdg").c_str(), 1);
    EXPECT_EQ(f.writablePath(), (tmp / "xdg" / "tovel").string() + "/");
    EXPECT_TRUE(fs::is_directory(tmp / "xdg" / "tovel"));

    FileUtils g;
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", (tmp / "home").c_str(), 1);
    EXPECT_EQ(g.writablePath(), (tmp / "home" / ".local/share/tovel").string() + "/");
    EXPECT_TRUE(fs::is_directory(tmp / "home" / ".local/share/tovel"));

    // A path set by hand wins over the environment, and its folder is created as well.
    g.setWritablePath((tmp / "override").string());
    EXPECT_EQ(g.writablePath(), (tmp / "override").string() + "/");
    EXPECT_TRUE(fs::is_directory(tmp / "override"));

    // The environment belongs to the whole process, so later tests would otherwise see the
    // temporary folders.
    if (oldXdg.empty()) ::unsetenv("XDG_DATA_HOME");
    else ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
    fs::remove_all(tmp);
}

} // namespace

/*
 * Checks how the data and client roots are derived from the program's path, how names resolve
 * beneath them, and how data folders move from the client root to the data root. The two roots are
 * global state, so each test that changes them holds them in ScopedGlobal objects while it runs.
 * The migration tests lay out files in a temporary folder, call MigrateDataFolders, then read both
 * sides back to see what moved and what stayed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "base/diag.h"
#include "base/globals.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

namespace fs = std::filesystem;

TEST(DataRoot, MainAFolderSplitsIntoShareAndMaina) {
    struct Case {
        const char* exe;
        const char* data;
        const char* client;
    };
    // The match ignores case and needs only the start of a folder name: "/MainAdmin" counts, and
    // "/x/mainA/bin" is cut at "/x/", dropping "bin". A path without it, like the Client one,
    // serves as both roots. None of these folders is expected to exist, so the results carry the
    // default lower-case names.
    const Case cases[] = {
        {"/nonexistent/Game/MainA", "/nonexistent/Game/share/", "/nonexistent/Game/maina/"},
        {"/nonexistent/Game/Client/", "/nonexistent/Game/Client/", "/nonexistent/Game/Client/"},
        {"/MainAdmin", "/share/", "/maina/"},
        {"/x/mainA/bin", "/x/share/", "/x/maina/"},
    };
    for (const Case& c : cases) {
        auto [data, client] = ComputeDataRoots(c.exe);
        EXPECT_EQ(data, c.data) << c.exe;
        EXPECT_EQ(client, c.client) << c.exe;
    }
}

TEST(DataRoot, RootFoldersMatchExistingFoldersWithoutCase) {
    test::TempDir dir;
    ASSERT_TRUE(platform::CreateDirs(dir.path() / "MainA"));
    ASSERT_TRUE(platform::CreateDirs(dir.path() / "Share"));
    auto [data, client] = ComputeDataRoots(dir.path() / "MainA");
    EXPECT_EQ(data, (dir.path() / "Share").string() + "/");
    EXPECT_EQ(client, (dir.path() / "MainA").string() + "/");
}

TEST(DataRoot, PathsResolveUnderTheirRoot) {
    test::TempDir dir;
    // SetDataRoots changes these globals, so they are held before it is called.
    ScopedGlobal<std::string> d(DataRoot(), ""), c(ClientRoot(), "");
    SetDataRoots(dir.path() / "share", dir.path() / "maina");
    ASSERT_TRUE(platform::CreateDirs(dir.path() / "share" / "Dat"));
    EXPECT_EQ(DataPath("dat\\Item3.dat"), dir.path() / "share" / "Dat" / "Item3.dat");
    // A name that already begins with the data root is not prefixed a second time.
    EXPECT_EQ(DataPath(DataRoot() + "dat\\Item3.dat"), dir.path() / "share" / "Dat" / "Item3.dat");
    EXPECT_EQ(ClientPath("server.ini"), dir.path() / "maina" / "server.ini");
    // With an outside origin, a name that climbs out of the root gives no path.
    EXPECT_FALSE(DataPath("..\\maina\\server.ini", platform::NameOrigin::Outside));
}

class MigrationTest : public ::testing::Test {
protected:
    MigrationTest()
        : data_(DataRoot(), (dir_.path() / "share").string() + "/"),
          client_(ClientRoot(), (dir_.path() / "MainA").string() + "/"),
          sink_([this](LogLevel, std::string_view line) { log_.emplace_back(line); }) {
        platform::CreateDirs(dir_.path() / "share");
        platform::CreateDirs(dir_.path() / "MainA");
    }
    bool Put(const fs::path& rel, const std::string& bytes) {
        platform::CreateDirs((dir_.path() / rel).parent_path());
        return platform::WriteFileReplacing(dir_.path() / rel, bytes);
    }
    // An empty optional means the file could not be read, so EXPECT_FALSE(Get(...)) tests for
    // absence, not for empty content.
    std::optional<std::string> Get(const fs::path& rel) { return platform::ReadWholeFile(dir_.path() / rel); }

    // Declared first because the root values below are built from its path.
    test::TempDir dir_;
    ScopedGlobal<std::string> data_, client_;
    std::vector<std::string> log_;
    // Declared after log_, so the vector outlives the sink whose callback appends to it.
    ScopedLogSink sink_;
};

TEST_F(MigrationTest, MovesFilesCreatingTheDestinationAndRemovesEmptiedFolders) {
    ASSERT_TRUE(Put("MainA/dat/Item3.dat", "items"));
    ASSERT_TRUE(Put("MainA/dat/ab", "short name"));
    // This file keeps MainA/dat from becoming empty, so that folder survives while MainA/pic is
    // removed.
    ASSERT_TRUE(Put("MainA/dat/sub/deep.txt", "stays"));
    ASSERT_TRUE(Put("MainA/pic/menu.mrg", "pictures"));
    ASSERT_TRUE(Put("share/pic/menu.mrg", "old copy"));
    ASSERT_TRUE(Put("MainA/notmoved/x", "x"));
    MigrateDataFolders();
    EXPECT_EQ(Get("share/dat/Item3.dat"), "items");
    EXPECT_EQ(Get("share/dat/ab"), "short name");
    EXPECT_FALSE(Get("MainA/dat/Item3.dat"));
    EXPECT_EQ(Get("MainA/dat/sub/deep.txt"), "stays");  // subfolders are not descended into
    EXPECT_EQ(Get("share/pic/menu.mrg"), "pictures");   // replaced
    EXPECT_FALSE(platform::DirExists(dir_.path() / "MainA" / "pic"));
    EXPECT_TRUE(platform::DirExists(dir_.path() / "MainA" / "dat"));
    EXPECT_EQ(Get("MainA/notmoved/x"), "x");
}

TEST_F(MigrationTest, AFileWhoseCopyFailsIsKeptAndLogged) {
    ASSERT_TRUE(Put("MainA/font/a.fnt", "glyphs"));
    ASSERT_TRUE(Put("MainA/font/b.fnt", "more"));
    ASSERT_TRUE(platform::CreateDirs(dir_.path() / "share" / "font" / "a.fnt"));  // blocks the copy
    MigrateDataFolders();
    EXPECT_EQ(Get("MainA/font/a.fnt"), "glyphs");
    EXPECT_EQ(Get("share/font/b.fnt"), "more");
    EXPECT_FALSE(Get("MainA/font/b.fnt"));
    // Only the blocked file logs a line; b.fnt moves silently. The count is taken before the
    // second run, when a.fnt is still blocked.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("a.fnt"), std::string::npos);

    // A destination that cannot be created keeps the whole folder.
    ASSERT_TRUE(Put("MainA/sound/s.wav", "wave"));
    ASSERT_TRUE(Put("share/sound", "a file where the folder should be"));
    MigrateDataFolders();
    EXPECT_EQ(Get("MainA/sound/s.wav"), "wave");
}

TEST_F(MigrationTest, NothingMovesOutsideAMainAInstall) {
    // Only the client root differs from the fixture's setup; the data root still points at share.
    ScopedGlobal<std::string> client(ClientRoot(), (dir_.path() / "Client").string() + "/");
    ASSERT_TRUE(Put("Client/dat/Item3.dat", "items"));
    MigrateDataFolders();
    EXPECT_EQ(Get("Client/dat/Item3.dat"), "items");
    EXPECT_FALSE(Get("share/dat/Item3.dat"));
}

}  // namespace
}  // namespace qc

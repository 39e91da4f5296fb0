/*
 * Checks how game paths are mapped onto a real folder: any letter case, '\\' or '/' as separator,
 * and a leading separator for an absolute path. The mapping feeds resolvePath, fileExists,
 * openFile, readWholeFile, getFileStatus, listDirectory, writeWholeFile and keepUnderFreeName.
 * Each test starts in a temporary directory that holds base/Maps/x.map with "map!", so relative
 * game paths resolve inside it. The tests cover lookups that must notice later changes on disk,
 * the order and filtering of listings, and writeWholeFile. That writer replaces a file while
 * keeping its mode and any symlink to it, and on failure it leaves the old file and no stray
 * temporary beside it.
 */
#include "platform/FileSystem.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file is written before enter(), which makes the temporary folder the current
        // directory that relative game paths are resolved from.
        dir.write("base/Maps/x.map", "map!");
        dir.enter();
    }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(FileSystemTest, ResolvesAnyCaseAndEitherSeparator)
{
    struct Case {
        const char* gamePath;
        const char* disk;
    };
    // Each component that exists on disk takes the disk's spelling, and the rest keep the given
    // letters with '\\' turned into '/'. For example, "base\\maps\\missing.map" becomes
    // "base/Maps/missing.map", while "NOPE\\x" only changes its separator. "." components and a
    // trailing separator are kept, and an empty path stays empty.
    const Case cases[] = {
        {"BASE\\maps\\X.MAP", "base/Maps/x.map"},
        {"base/Maps/x.map", "base/Maps/x.map"},
        {"Base\\MAPS/x.Map", "base/Maps/x.map"},
        {"BASE\\MAPS\\", "base/Maps/"},
        {".\\Base\\.\\maps\\x.map", "./base/./Maps/x.map"},
        {"base\\maps\\missing.map", "base/Maps/missing.map"},
        {"NOPE\\x", "NOPE/x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::resolvePath(c.gamePath), c.disk) << c.gamePath;

    // fileExists goes through the same case-blind lookup.
    EXPECT_TRUE(kv::fileExists("BASE\\maps\\X.MAP"));
    EXPECT_FALSE(kv::fileExists("BASE\\maps\\missing.map"));

    // An absolute game path starts with a separator.
    std::string absolute;
    // Builds the temporary folder's full path with '\\' separators and wrong-case components, so
    // the only thing marking it absolute is its leading separator.
    for (char c : (dir.path() / "BASE/MAPS/X.MAP").string())
        absolute += c == '/' ? '\\' : c;
    EXPECT_EQ(kv::resolvePath(absolute), (dir.path() / "base/Maps/x.map").string());
}

TEST_F(FileSystemTest, SeesChangesMadeAfterALookup)
{
    // Missed once, then created within the same timestamp tick (the folder's time is put back
    // to what the cached listing saw): the cache must not hide the new file.
    fs::path maps = dir.path() / "base/Maps";
    // The folder's time is saved and restored after new.map is created, so a cache that checked
    // only that time would still treat its old listing as current.
    fs::file_time_type seen = fs::last_write_time(maps);
    ASSERT_FALSE(kv::fileExists("BASE\\MAPS\\NEW.MAP"));
    dir.write("base/Maps/new.map", "");
    fs::last_write_time(maps, seen);
    EXPECT_EQ(kv::resolvePath("BASE\\MAPS\\NEW.MAP"), "base/Maps/new.map");

    // A cached name that is gone gives way to its new spelling.
    ASSERT_EQ(kv::resolvePath("base\\maps\\X.MAP"), "base/Maps/x.map");
    fs::remove(dir.path() / "base/Maps/x.map");
    dir.write("base/Maps/X.Map", "");
    EXPECT_EQ(kv::resolvePath("base\\maps\\X.MAP"), "base/Maps/X.Map");
}

TEST_F(FileSystemTest, NewFileLandsInTheCaseMatchedFolder)
{
    // "BASE\\MAPS" is matched to the existing base/Maps folder. The new file's name is not on disk
    // yet, so it keeps its given case.
    FILE* f = kv::openFile("BASE\\MAPS\\made.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("hello", f);
    std::fclose(f);
    EXPECT_EQ(dir.read("base/Maps/made.txt"), "hello");

    std::string text;
    EXPECT_TRUE(kv::readWholeFile("Base/maps/MADE.TXT", text));
    EXPECT_EQ(text, "hello");
    // On failure the out string is emptied, even though it held "hello".
    EXPECT_FALSE(kv::readWholeFile("base\\maps\\none.txt", text));
    EXPECT_TRUE(text.empty());

    // A size of 4 is the four bytes of "map!" written in SetUp.
    kv::FileStatus st = kv::getFileStatus("BASE\\MAPS\\X.MAP");
    EXPECT_TRUE(st.exists);
    EXPECT_FALSE(st.isDirectory);
    EXPECT_EQ(st.size, 4u);
    EXPECT_TRUE(kv::getFileStatus("base\\MAPS").isDirectory);
}

TEST_F(FileSystemTest, ListingIsSortedAndLeavesOutDotFoldersAndOddEntries)
{
    // The listing folder holds names that differ only in case, a dotfile, a dot folder, a
    // subfolder, a symlink to that subfolder, a dangling symlink and a FIFO.
    dir.write("list/b.txt", "bb");
    dir.write("list/A.txt", "a");
    dir.write("list/a.txt", "aaa");
    dir.write("list/.dotfile", "");
    dir.write("list/.git/config", "");
    dir.write("list/Sub/x", "");
    fs::create_directory_symlink("Sub", dir.path() / "list/link");
    fs::create_symlink("nowhere", dir.path() / "list/dangling");
    ASSERT_EQ(mkfifo((dir.path() / "list/pipe").c_str(), 0600), 0);

    std::vector<kv::ListedFile> l = kv::listDirectory("LIST");
    std::vector<std::string> names;
    for (const auto& f : l)
        names.push_back(f.name);
    // The order ignores case, with "A.txt" just before "a.txt" and "link" before "Sub". The
    // dotfile stays, while .git, the dangling link and the pipe are left out.
    EXPECT_EQ(names, (std::vector<std::string>{".dotfile", "A.txt", "a.txt", "b.txt", "link", "Sub"}));
    ASSERT_EQ(l.size(), 6u);
    // l[2] is a.txt, whose "aaa" is 3 bytes.
    EXPECT_EQ(l[2].size, 3u);
    EXPECT_FALSE(l[2].isDirectory);
    // A symlink to a folder is listed as a folder and is also marked isLink.
    EXPECT_TRUE(l[4].isDirectory);
    EXPECT_TRUE(l[4].isLink);
    EXPECT_TRUE(l[5].isDirectory);
    EXPECT_FALSE(l[5].isLink);
    // A folder reports size 0.
    EXPECT_EQ(l[5].size, 0u);

    // Listing a plain file or a missing path gives an empty result rather than an error.
    EXPECT_TRUE(kv::listDirectory("list\\b.txt").empty());
    EXPECT_TRUE(kv::listDirectory("missing").empty());
}

TEST_F(FileSystemTest, WholeFileWriterReplacesTheFileAndReportsAFailedClose)
{
    const std::string bytes = "new contents";
    ASSERT_TRUE(kv::writeWholeFile("BASE\\maps\\X.MAP", bytes.data(), bytes.size()));
    EXPECT_EQ(dir.read("base/Maps/x.map"), bytes);
    // A device is never renamed over, so /dev/full stays and the write is refused.
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(kv::writeWholeFile("/dev/full", bytes.data(), bytes.size()));
    }
    // The missing parent folder makes the write fail.
    EXPECT_FALSE(kv::writeWholeFile("no/such/folder/file", bytes.data(), bytes.size()));
}

TEST_F(FileSystemTest, AFailedWholeFileWriteLeavesTheOldFileAndNoTemporary)
{
    // The 4096 bytes written in every case are more than the limit set for the disk-full case.
    const std::string big(4096, 'x');
    // folder.map is a non-empty folder, so no file can be put in its place.
    dir.write("base/Maps/folder.map/inside", "");
    struct Case {
        const char* what;
        const char* gamePath;
        bool diskFull;
    };
    const Case cases[] = {
        {"the disk fills up", "base\\maps\\x.map", true},
        {"the parent is a file", "base\\maps\\x.map\\y.map", false},
        {"the target is a folder", "base\\maps\\folder.map", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool written = true;
        {
            // The limit exists only for the disk-full case and only inside this block, so it is
            // lifted before the checks below read files.
            std::optional<testsupport::FileSizeLimit> limit;
            if (c.diskFull)
                limit.emplace(1000);
            written = kv::writeWholeFile(c.gamePath, big.data(), big.size());
        }
        EXPECT_FALSE(written);
        // The old contents survive every failed write.
        EXPECT_EQ(dir.read("base/Maps/x.map"), "map!");
        std::vector<std::string> names;
        // After a failure, base/Maps must hold only its two original entries, so no temporary file
        // is left behind.
        for (const auto& entry : fs::directory_iterator(dir.path() / "base/Maps"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"folder.map", "x.map"}));
    }
}

TEST_F(FileSystemTest, AReplacedFileKeepsItsModeAndItsLink)
{
    // A mode unlike the usual default, so a replacement file created with default permissions
    // would be caught.
    fs::permissions(dir.path() / "base/Maps/x.map", fs::perms::owner_read | fs::perms::owner_write |
                                                         fs::perms::group_read);
    // The link's target is relative to base/, so it names base/Maps/x.map.
    fs::create_symlink("Maps/x.map", dir.path() / "base/link.map");
    const std::string bytes = "through the link";
    // Writing through the link must update the file it names and leave the link itself a symlink.
    ASSERT_TRUE(kv::writeWholeFile("base\\link.map", bytes.data(), bytes.size()));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "base/link.map"));
    EXPECT_EQ(dir.read("base/Maps/x.map"), bytes);
    EXPECT_EQ(fs::status(dir.path() / "base/Maps/x.map").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A second name for a file leaves the first where it is, holding what it held once a write has
// replaced it; a link is kept as the file it names, and a name already taken is never replaced.
TEST_F(FileSystemTest, AKeptNameHoldsTheOldFileOnceTheWriterReplacedIt)
{
    // base/link.map names Maps/x.map, for the case that keeps a name taken through a link.
    fs::create_symlink("Maps/x.map", dir.path() / "base/link.map");
    dir.write("base/Maps/taken", "taken");
    const struct {
        const char* from;
        const char* to;
        bool kept;
    } cases[] = {
        {"BASE\\maps\\X.MAP", "base/Maps/x.map.bad", true},
        {"base\\link.map", "base/link.map.bad", true},
        {"base\\Maps\\x.map", "base/Maps/taken", false},
        {"base\\no such file", "base/none.bad", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // keepUnderFreeName returns false when the new name already exists or the game path names
        // no file.
        EXPECT_EQ(kv::keepUnderFreeName(c.from, c.to), c.kept);
        if (!c.kept)
            continue;
        // symlink_status does not follow links, so this proves the kept name is a plain file even
        // when the source was a link.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / c.to)));
        EXPECT_EQ(dir.read(c.to), "map!");
        EXPECT_EQ(dir.read("base/Maps/x.map"), "map!");
        const std::string bytes = "new";
        // After the source is rewritten, the kept name still shows "map!", so the writer never
        // changes the shared file in place.
        ASSERT_TRUE(kv::writeWholeFile(c.from, bytes.data(), bytes.size()));
        EXPECT_EQ(dir.read(c.to), "map!");
        // Each case starts over from x.map holding "map!" and no kept name.
        fs::remove(dir.path() / c.to);
        dir.write("base/Maps/x.map", "map!");
    }
    // The refused cases changed nothing: "taken" still holds its text, and no none.bad was
    // created.
    EXPECT_EQ(dir.read("base/Maps/taken"), "taken");
    EXPECT_FALSE(fs::exists(dir.path() / "base/none.bad"));
}

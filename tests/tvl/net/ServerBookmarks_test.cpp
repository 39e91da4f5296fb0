/*
 * Checks the server bookmark list end to end: encodeServerBookmarks, ServerBookmarkTable,
 * cutBookmarkField, and ServerBookmarkFile's load and save of ServerList.dat. Helpers build file
 * bytes by hand: a padded 32-byte signature and a 32-bit version, a 16-bit count, then each
 * bookmark as three strings led by 16-bit lengths, little-endian as the literals in the first test
 * show. Load reports Missing, BadHeader, Damaged or Read and keeps the records read before any
 * damage. Save writes only when the table differs from its baseline, copying an unreadable file
 * aside first. Forked children supply dead process IDs and saves killed partway through.
 */
#include "net/ServerBookmarks.h"

#include "platform/FileSystem.h"
#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using tvl::ServerBookmark;
using tvl::ServerBookmarkFile;
using tvl::ServerBookmarkTable;
using tvl::ServerListSave;
using tvl::ServerListState;
using testsupport::le16;

// The header is always 36 bytes, the signature padded to 32 and then the version in four; the
// defaults give the header a valid list starts with.
std::string header(int32_t version = 1, const std::string& signature = "TVL Server List")
{
    return testsupport::padded(signature, 32) + testsupport::le32(static_cast<uint32_t>(version));
}

// A length prefix and the text, with no terminator after it.
std::string str16(const std::string& text)
{
    return le16(static_cast<uint16_t>(text.size())) + text;
}

// A bookmark record is its description, its host and its port, in that order, each written as a
// str16.
std::string record(const std::string& description, const std::string& host, const std::string& port)
{
    return str16(description) + str16(host) + str16(port);
}

// Bookmarks "B1" ... "Bn" with hosts "10.0.0.i" and ports "600i".
std::string records(int n)
{
    std::string out;
    // The index is appended after "600", so from the tenth record on the ports grow a digit:
    // records(70) ends with the port "60070".
    for (int i = 1; i <= n; i++)
        out += record("B" + std::to_string(i), "10.0.0." + std::to_string(i), "600" + std::to_string(i));
    return out;
}

ServerBookmarkTable tableOf(const std::vector<ServerBookmark>& bookmarks)
{
    ServerBookmarkTable table;
    for (const ServerBookmark& b : bookmarks)
        table.add(b);
    return table;
}

// Three bookmarks, one with an empty port and one with a host name instead of an IP, shared
// read-only by several tests.
const ServerBookmarkTable threeBookmarks =
    tableOf({{"Home", "127.0.0.1", "6000"}, {"LAN party", "192.168.0.12", ""},
             {"Club", "game.example.org", "5911"}});

class ServerBookmarksTest : public ::testing::Test {
protected:
    // Each test runs inside its own temporary directory, so the default ServerList.dat and any
    // copies or temporaries left by one test never reach another.
    void SetUp() override { dir.enter(); }
    testsupport::TempDir dir;
};

} // namespace

TEST(ServerBookmarks, OneBookmarkEncodesToTheDocumentedBytes)
{
    const std::string expected = header() + "\x01\x00"s + "\x04\x00" "Home"s
                                 + "\x09\x00" "127.0.0.1"s + "\x04\x00" "6000"s;
    ASSERT_EQ(expected.size(), 61u);
    EXPECT_EQ(tvl::encodeServerBookmarks(tableOf({{"Home", "127.0.0.1", "6000"}})), expected);
}

TEST_F(ServerBookmarksTest, SavedListLoadsBackInOrderAndWritesTheSameBytes)
{
    ServerBookmarkFile out;
    // With no file present, load reports Missing, and a later save still writes.
    EXPECT_EQ(out.load(), ServerListState::Missing);
    out.bookmarks = threeBookmarks;
    ASSERT_EQ(out.save(), ServerListSave::Saved);
    const std::string written = dir.read("ServerList.dat");
    EXPECT_EQ(written, tvl::encodeServerBookmarks(threeBookmarks));

    ServerBookmarkFile in;
    ASSERT_EQ(in.load(), ServerListState::Read);
    EXPECT_EQ(in.bookmarks, threeBookmarks);
    // Adding a fourth bookmark and then removing index 3 returns the table to what was first
    // saved, so the final file must equal the first bytes written.
    in.bookmarks.add({"Extra", "10.1.1.1", ""});
    ASSERT_EQ(in.save(), ServerListSave::Saved);
    in.bookmarks.remove(3);
    ASSERT_EQ(in.save(), ServerListSave::Saved);
    EXPECT_EQ(dir.read("ServerList.dat"), written);
}

TEST_F(ServerBookmarksTest, EachFileKeepsWhatCanBeTrusted)
{
    struct Case {
        const char* name;
        std::string bytes;
        ServerListState state;
        // How many bookmarks load leaves in the table; they are expected to be B1 onward, in
        // order.
        std::size_t kept;
    };
    // A fault in the header keeps nothing, even when the header is cut inside its version. Damage
    // after a good header keeps every record read whole before it. A count of 70 keeps 64, the
    // table's limit, and records beyond the count mark the file Damaged while keeping the counted
    // ones.
    const Case cases[] = {
        {"empty file", "", ServerListState::BadHeader, 0},
        {"wrong signature", header(1, "TVL Server Lisp") + le16(0), ServerListState::BadHeader, 0},
        {"obsolete version", header(0) + le16(1) + records(1), ServerListState::BadHeader, 0},
        {"newer version", header(2) + le16(1) + records(1), ServerListState::BadHeader, 0},
        {"header cut short", header().substr(0, 34), ServerListState::BadHeader, 0},
        {"no count", header(), ServerListState::Damaged, 0},
        {"count above the records", header() + le16(3) + records(2), ServerListState::Damaged, 2},
        {"count above 64", header() + le16(70) + records(70), ServerListState::Damaged, 64},
        {"records after the count", header() + le16(1) + records(2), ServerListState::Damaged, 1},
        {"string cut short", header() + le16(2) + records(1) + str16("B2") + le16(9) + "10.0",
         ServerListState::Damaged, 1},
        {"length cut short", header() + le16(2) + records(1) + str16("B2") + "\x09",
         ServerListState::Damaged, 1},
        {"a long field cut short", header() + le16(2) + records(1) + str16("B2") + le16(65535) + "h",
         ServerListState::Damaged, 1},
        {"no bookmarks", header() + le16(0), ServerListState::Read, 0},
        {"full table", header() + le16(64) + records(64), ServerListState::Read, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("ServerList.dat", c.bytes);
        ServerBookmarkFile file;
        // A stale entry is added before each load, so a case that keeps fewer bookmarks proves
        // that load replaced the table rather than appending to it.
        file.bookmarks.add({"stale", "stale", ""});
        EXPECT_EQ(file.load(), c.state);
        ASSERT_EQ(file.bookmarks.size(), c.kept);
        for (std::size_t i = 0; i < c.kept; i++)
            EXPECT_EQ(file.bookmarks[i].description, "B" + std::to_string(i + 1));
    }
    // With the file removed, Missing must clear the stale entry as well.
    std::filesystem::remove("ServerList.dat");
    ServerBookmarkFile missing;
    missing.bookmarks.add({"stale", "stale", ""});
    EXPECT_EQ(missing.load(), ServerListState::Missing);
    EXPECT_TRUE(missing.bookmarks.empty());
}

TEST_F(ServerBookmarksTest, StringsEndAtTheirFirstNul)
{
    // The lengths cover the bytes after each NUL, and the second record is still read in place, so
    // the reader consumes the full lengths even though each string stops at its NUL.
    dir.write("ServerList.dat", header() + le16(2) + record(std::string("a\0b", 3), "h", "")
                                    + record("", "10.0.0.2", std::string("\0\0", 2)));
    ServerBookmarkFile file;
    ASSERT_EQ(file.load(), ServerListState::Read);
    EXPECT_EQ(file.bookmarks, tableOf({{"a", "h", ""}, {"", "10.0.0.2", ""}}));
}

TEST_F(ServerBookmarksTest, WritesOnlyWhenTheListChanged)
{
    ServerBookmarkFile none;
    // Loading a missing file leaves an empty table, and adding then removing returns it to empty;
    // save compares contents rather than counting edits, so it reports Unchanged and creates no
    // file.
    none.load();
    none.bookmarks.add({"Gone", "1.2.3.4", ""});
    none.bookmarks.remove(0);
    EXPECT_EQ(none.save(), ServerListSave::Unchanged);
    EXPECT_FALSE(std::filesystem::exists("ServerList.dat"));

    // Bytes after the signature's NUL are ignored by the reader but would not survive a write.
    const std::string odd = header(1, std::string("TVL Server List\0keep", 20)) + le16(1) + records(1);
    dir.write("ServerList.dat", odd);
    ServerBookmarkFile file;
    ASSERT_EQ(file.load(), ServerListState::Read);
    file.bookmarks[0].port = "7000";
    // Setting the port back to its loaded value undoes the change, so save finds nothing new and
    // the odd bytes on disk stay untouched.
    file.bookmarks[0].port = "6001";
    EXPECT_EQ(file.save(), ServerListSave::Unchanged);
    EXPECT_EQ(dir.read("ServerList.dat"), odd);

    file.bookmarks[0].port = "7000";
    EXPECT_EQ(file.save(), ServerListSave::Saved);
    // After a save, the saved table becomes the new baseline, so saving again at once writes
    // nothing.
    EXPECT_EQ(file.save(), ServerListSave::Unchanged);
    // The rewrite is a fresh encoding, so the bytes after the signature's NUL are gone.
    EXPECT_EQ(dir.read("ServerList.dat"), tvl::encodeServerBookmarks(file.bookmarks));
}

// A save killed between its write and its rename (kill -9) leaves its temporary; the next load
// or save removes those whose writer is gone, and nothing else: not a live writer's, not a name
// of another shape, not another file's.
TEST_F(ServerBookmarksTest, TemporariesOfAKilledSaveAreRemovedOnTheNextLoadOrSave)
{
    // The child exits at once and is reaped below, which gives a process ID that belongs to no
    // running process, for use in the temporaries' names.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child), self = std::to_string(getpid()),
                      parent = std::to_string(getppid());
    // Only names of the exact form ServerList.dat.<pid>-<digits>.tmp whose pid is not running are
    // expected to go. The test's own pid and its parent's are running, so those stay. Names with
    // another suffix, a missing pid or counter, or a different file's prefix also stay.
    const struct {
        std::string name;
        bool removed;
    } files[] = {
        {"ServerList.dat." + dead + "-0.tmp", true},
        {"ServerList.dat." + dead + "-17.tmp", true},
        {"ServerList.dat." + self + "-0.tmp", false},   // a writer that runs
        {"ServerList.dat." + parent + "-3.tmp", false}, // another copy that runs
        {"ServerList.dat." + dead + "-0.tmp.old", false},
        {"ServerList.dat." + dead + "-x.tmp", false},
        {"ServerList.dat." + dead + ".tmp", false},
        {"ServerList.dat.-0.tmp", false},
        {"ServerList.dat.bad", false},
        {"Other.dat." + dead + "-0.tmp", false},
        {"tvl.ini." + dead + "-0.tmp", false},
    };
    const auto write = [&] {
        for (const auto& f : files)
            dir.write(f.name, "x");
        // A directory with a matching name must survive, because only files are removed.
        std::filesystem::create_directory("ServerList.dat." + dead + "-5.tmp"); // not a file
    };
    const auto expectRemoved = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const auto& f : files)
            EXPECT_EQ(std::filesystem::exists(f.name), !f.removed) << f.name;
        EXPECT_TRUE(std::filesystem::is_directory("ServerList.dat." + dead + "-5.tmp"));
    };
    dir.write("ServerList.dat", tvl::encodeServerBookmarks(threeBookmarks));
    // The temporaries are written after the list, so the load below must both read the list intact
    // and remove them.
    write();
    ServerBookmarkFile file;
    ASSERT_EQ(file.load(), ServerListState::Read);
    EXPECT_EQ(file.bookmarks, threeBookmarks);
    expectRemoved("after a load");

    // Written again because the load removed some of them; the save must do the same removal on
    // its own.
    write();
    file.bookmarks.remove(0);
    ASSERT_EQ(file.save(), ServerListSave::Saved);
    expectRemoved("after a save");
}

// A file that did not read whole is kept beside the list, under a name no earlier copy has,
// before the changed list is written; one never read is never replaced.
TEST_F(ServerBookmarksTest, ADamagedOrForeignFileIsKeptAsideBeforeTheNewListIsWritten)
{
    // A newer version reads as BadHeader, an unreadable file that must not be replaced without
    // first being copied aside.
    const std::string newer = header(2) + le16(1) + records(1);
    dir.write("ServerList.dat", newer);
    ServerBookmarkFile file;
    ASSERT_EQ(file.load(), ServerListState::BadHeader);
    // An unchanged table is not saved, so the unreadable file stays where it is and no copy is
    // made.
    EXPECT_EQ(file.save(), ServerListSave::Unchanged);
    EXPECT_FALSE(std::filesystem::exists("ServerList.dat.bad"));
    file.bookmarks.add({"New", "10.9.9.9", ""});
    EXPECT_EQ(file.save(), ServerListSave::Saved);
    // The first real change moves the old bytes to ServerList.dat.bad and writes the new list in
    // their place.
    EXPECT_EQ(dir.read("ServerList.dat.bad"), newer);
    EXPECT_EQ(dir.read("ServerList.dat"), header() + le16(1) + record("New", "10.9.9.9", ""));
    // The new list is the file's now: the next change replaces it, keeping nothing more.
    file.bookmarks.add({"Two", "10.9.9.8", ""});
    // The file now on disk was written by this object, so it is replaced without making another
    // copy.
    EXPECT_EQ(file.save(), ServerListSave::Saved);
    EXPECT_FALSE(std::filesystem::exists("ServerList.dat.bad2"));

    // A damaged file next: the earlier copy stays as it was.
    const std::string damagedBytes = header() + le16(3) + records(2);
    // A count of 3 with only two records loads as Damaged, holding B1 and B2.
    dir.write("ServerList.dat", damagedBytes);
    ServerBookmarkFile damaged;
    ASSERT_EQ(damaged.load(), ServerListState::Damaged);
    EXPECT_EQ(damaged.save(), ServerListSave::Unchanged);
    damaged.bookmarks.remove(0);
    EXPECT_EQ(damaged.save(), ServerListSave::Saved);
    EXPECT_EQ(dir.read("ServerList.dat"), header() + le16(1) + record("B2", "10.0.0.2", "6002"));
    // The name .bad is already taken, so this copy goes to .bad2, the next free name.
    EXPECT_EQ(dir.read("ServerList.dat.bad"), newer);
    EXPECT_EQ(dir.read("ServerList.dat.bad2"), damagedBytes);

    // Every name taken: the file stays, and so do the copies.
    for (int n = 3; n <= tvl::maxKeptServerLists; n++)
        dir.write("ServerList.dat.bad" + std::to_string(n), "kept");
    // With .bad and .bad2 already present, the loop above fills .bad3 through maxKeptServerLists,
    // leaving no free name to offer.
    EXPECT_EQ(tvl::freeKeptServerListName("ServerList.dat"), "");
    dir.write("ServerList.dat", newer);
    ServerBookmarkFile full;
    ASSERT_EQ(full.load(), ServerListState::BadHeader);
    full.bookmarks.add({"New", "10.9.9.9", ""});
    // With nowhere to keep the unreadable file, save refuses, leaving the file and all its copies
    // as they were.
    EXPECT_EQ(full.save(), ServerListSave::Refused);
    EXPECT_EQ(dir.read("ServerList.dat"), newer);
    EXPECT_EQ(dir.read("ServerList.dat.bad"), newer);
    EXPECT_EQ(dir.read("ServerList.dat.bad2"), damagedBytes);

    // A file object that was never loaded must not replace an existing list, whatever its table
    // holds.
    ServerBookmarkFile unloaded;
    unloaded.bookmarks.add({"New", "10.9.9.9", ""});
    EXPECT_EQ(unloaded.save(), ServerListSave::Refused);
    EXPECT_EQ(dir.read("ServerList.dat"), newer);
}

// A save over a damaged list killed (kill -9) after any of its steps leaves a ServerList.dat
// that reads: the old one, with its copy beside it, until the new one is renamed over it. The
// next load removes the dead save's temporary.
TEST_F(ServerBookmarksTest, ASaveKilledAfterAnyStepLeavesAListToRead)
{
    // Static so the lambda set as the hook can read it without capturing anything; it names the
    // step at which the child kills itself.
    static const char* killAt = nullptr;
    const std::string damagedBytes = header() + le16(3) + records(2);
    const ServerBookmarkTable before = tableOf({{"B1", "10.0.0.1", "6001"}, {"B2", "10.0.0.2", "6002"}});
    const ServerBookmarkTable after = tableOf({{"B2", "10.0.0.2", "6002"}});
    const struct {
        const char* step;
        bool temporaryLeft;
        // Whether the killed save is expected to have renamed its new list over ServerList.dat;
        // until then the old damaged list is the one that loads.
        bool renamed;
    } steps[] = {
        {"kept", false, false},
        {"temporary written", true, false},
        {"renamed", false, true},
    };
    int n = 0;
    for (const auto& c : steps) {
        SCOPED_TRACE(c.step);
        // Each step gets its own folder, so the .bad copy and the temporaries of one killed save
        // never meet another's.
        const std::string folder = "case" + std::to_string(++n);
        const std::string path = folder + "/ServerList.dat";
        dir.write(path, damagedBytes);
        killAt = c.step;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set only in the child, so the parent's own loads and saves below are never killed.
            kv::fileStepHook = [](const char* step) {
                if (std::string(step) == killAt)
                    raise(SIGKILL);
            };
            ServerBookmarkFile file(path);
            file.load();
            file.bookmarks.remove(0);
            file.save();
            // Reached only if the hook never fired, and the check below then fails.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Proves that the save reached the named step, since a normal exit means that step name
        // never came through the hook.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed there";

        const auto temporaries = [&] {
            int count = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                count += entry.path().extension() == ".tmp";
            return count;
        };
        EXPECT_EQ(temporaries(), c.temporaryLeft ? 1 : 0);
        // Whatever the step, the damaged file has already been copied aside, because "kept" comes
        // first.
        EXPECT_EQ(dir.read(path + ".bad"), damagedBytes);
        ServerBookmarkFile next(path);
        // Until the rename, the old damaged list is the one read, with B1 and B2; after it, the
        // new list with B2 alone.
        EXPECT_EQ(next.load(), c.renamed ? ServerListState::Read : ServerListState::Damaged);
        EXPECT_EQ(next.bookmarks, c.renamed ? after : before);
        // The load has removed the dead child's temporary, whichever step it died after.
        EXPECT_EQ(temporaries(), 0);
    }
}

// Fields longer than the editor's boxes, up to what a u16 length allows, are read and written
// back byte for byte, and the bookmarks after them stay.
TEST_F(ServerBookmarksTest, FieldsOfAnyLengthTheFileAllowsAreKept)
{
    const std::string longest(65535, 'p');
    // The first record is B1; the second's fields are 21, 65 and 65535 bytes long, the last being
    // the most a 16-bit length can hold; B3 follows to show that reading continues past the long
    // record.
    const std::string bytes = header() + le16(3) + records(1) + record(std::string(21, 'd'), std::string(65, 'h'), longest)
                              + record("B3", "10.0.0.3", "");
    dir.write("ServerList.dat", bytes);
    ServerBookmarkFile file;
    ASSERT_EQ(file.load(), ServerListState::Read);
    EXPECT_EQ(file.bookmarks, tableOf({{"B1", "10.0.0.1", "6001"}, {std::string(21, 'd'), std::string(65, 'h'), longest},
                                       {"B3", "10.0.0.3", ""}}));
    file.bookmarks.remove(0);
    ASSERT_EQ(file.save(), ServerListSave::Saved);
    // After B1 is removed, the file must be the header, a count of 2 and the original bytes from
    // the second record on: the offset is 36 + 2 + 20, where 20 is B1's record of 2+2, 2+8 and 2+4
    // bytes.
    EXPECT_EQ(dir.read("ServerList.dat"), header() + le16(2) + bytes.substr(header().size() + 2 + records(1).size()));
}

TEST_F(ServerBookmarksTest, AFailedSaveIsReportedAndTriedAgain)
{
    // The path's folder does not exist, and load treats that as Missing.
    ServerBookmarkFile file("no such folder/ServerList.dat");
    EXPECT_EQ(file.load(), ServerListState::Missing);
    file.bookmarks.add({"Home", "127.0.0.1", ""});
    EXPECT_EQ(file.save(), ServerListSave::Failed);
    // A failed save is not remembered as done: the second call tries again and fails again, and
    // the folder is never created.
    EXPECT_EQ(file.save(), ServerListSave::Failed);
    EXPECT_FALSE(std::filesystem::exists("no such folder"));
}

TEST_F(ServerBookmarksTest, FieldsTooLongForTheFileAreCutSoItReadsBackWhole)
{
    ServerBookmarkFile file;
    file.load();
    file.bookmarks.add({std::string(30, 'd'), std::string(70000, 'h'), "123456789012345"});
    // Save cuts the 70000-byte host to 65535 bytes in the table itself, so the table in memory
    // matches what a later load reads.
    ASSERT_EQ(file.save(), ServerListSave::Saved);
    const ServerBookmarkTable cut = tableOf({{std::string(30, 'd'), std::string(65535, 'h'), "123456789012345"}});
    EXPECT_EQ(file.bookmarks, cut);

    ServerBookmarkFile again;
    ASSERT_EQ(again.load(), ServerListState::Read);
    EXPECT_EQ(again.bookmarks, cut);
}

TEST(ServerBookmarks, FieldsAreCutAtNulsAndNeverInsideACharacter)
{
    struct Case {
        std::string text;
        // The cap counts bytes, not characters.
        std::size_t cap;
        std::string expected;
    } const cases[] = {
        {"abc", 3, "abc"},
        {"abcd", 3, "abc"},
        {std::string("a\0bc", 4), 3, "a"},
        {"ab\xC3\xA9", 3, "ab"},          // a two-byte character across the cap
        {"a\xE2\x82\xAC", 3, "a"},        // a three-byte one
        {"a\xE2\x82\xAC", 4, "a\xE2\x82\xAC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tvl::cutBookmarkField(c.text, c.cap), c.expected) << c.text;
}

TEST(ServerBookmarks, TableHoldsSixtyFourAndRemovalKeepsTheOrder)
{
    ServerBookmarkTable table = threeBookmarks;
    table.remove(1);
    EXPECT_EQ(table, tableOf({threeBookmarks[0], threeBookmarks[2]}));
    // An index past the end is ignored, and the table keeps its two bookmarks.
    table.remove(5);
    EXPECT_EQ(table.size(), 2u);

    // add returns false once the table is full, which ends the loop.
    while (table.add({"x", "y", ""})) {
    }
    EXPECT_EQ(table.size(), ServerBookmarkTable::capacity);
    EXPECT_TRUE(table.full());
    EXPECT_EQ(table[63].description, "x");
}

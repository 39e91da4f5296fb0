/*
 * Reads, encodes and keeps the server bookmark file. One table of member pointers walks the three
 * string fields of a bookmark, so reading, cutting and encoding all handle description, host and
 * port in that order. ServerBookmarkTable is a fixed 64-slot array with a count.
 * readServerBookmarks fills it from a BinaryFile, stops at the first damage and keeps every
 * complete bookmark. ServerBookmarkFile::load() records the file's state and a copy of the list as
 * read (onDisk); save() writes only when the list differs from that copy, keeping a damaged or
 * foreign file aside first.
 */
#include "net/ServerBookmarks.h"

#include "core/BinaryFile.h"
#include "core/LittleEndian.h"
#include "core/MessagePrint.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace tvl {

namespace {

// A bookmark field reached through a member pointer, with the name used in damage messages.
struct Field {
    std::string ServerBookmark::*member;
    const char* name;
};

// The order of this table is the order of the fields in the file, for reading and for encoding
// alike.
constexpr Field bookmarkFields[] = {
    {&ServerBookmark::description, "description"},
    {&ServerBookmark::host, "host"},
    {&ServerBookmark::port, "port"},
};

// One u16-length string, of any length.
bool readField(kv::BinaryFile& file, const Field& field, std::string& out, std::string& problem)
{
    // When the read fails, out may hold nothing useful; the caller then drops the whole bookmark.
    out = file.readStdString();
    if (file.hasFailed()) {
        // The caller prefixes this with the bookmark's place, giving for example "bookmark 3 of 5:
        // its host is cut short".
        problem = std::string("its ") + field.name + " is cut short";
        return false;
    }
    return true;
}

// Gives a bookmark the text it would have after being written and read back, so comparing it with
// onDisk matches what the file would hold.
void cutToTheFile(ServerBookmark& bookmark)
{
    for (const Field& field : bookmarkFields)
        bookmark.*field.member = cutBookmarkField(bookmark.*field.member, maxBookmarkFieldBytes);
}

} // namespace

bool ServerBookmarkTable::add(ServerBookmark bookmark)
{
    if (full())
        return false;
    // count is only raised after the move, so a full table is never written past slot 63.
    entries[count++] = std::move(bookmark);
    return true;
}

void ServerBookmarkTable::remove(std::size_t index)
{
    if (index >= count)
        return;
    // Each later bookmark moves up one slot. For example, with count 3, remove(0) moves slots 1
    // and 2 into 0 and 1.
    for (std::size_t i = index + 1; i < count; i++)
        entries[i - 1] = std::move(entries[i]);
    // The now unused last slot is reset to an empty bookmark rather than left as a moved-from
    // value.
    entries[--count] = ServerBookmark{};
}

void ServerBookmarkTable::clear()
{
    // Only slots below count can hold text, because remove() and clear() reset every slot they
    // free.
    for (std::size_t i = 0; i < count; i++)
        entries[i] = ServerBookmark{};
    count = 0;
}

bool ServerBookmarkTable::operator==(const ServerBookmarkTable& other) const
{
    // Slots at or past count are ignored, so two tables with the same live bookmarks compare
    // equal.
    if (count != other.count)
        return false;
    for (std::size_t i = 0; i < count; i++)
        if (!(entries[i] == other.entries[i]))
            return false;
    return true;
}

ServerListState readServerBookmarks(kv::BinaryFile& file, ServerBookmarkTable& out,
                                    std::string& problem)
{
    // out is emptied first, so on damage it holds exactly the complete bookmarks read before it.
    out.clear();
    problem.clear();
    if (!file.readHeader(serverListSignature)) {
        problem = file.getLastError();
        return ServerListState::BadHeader;
    }
    uint16_t count = 0;
    // The count is a u16, so a file may claim up to 65535 bookmarks; the loop below stops at the
    // table's capacity.
    if (!file.readU16(count)) {
        problem = "the bookmark count is missing";
        return ServerListState::Damaged;
    }
    for (std::size_t i = 0; i < count; i++) {
        // Checked before each bookmark is read. With a count of 70, the 64 bookmarks read so far
        // are kept and the 65th is never read.
        if (out.full()) {
            problem = "it lists " + std::to_string(count) + " bookmarks, more than "
                      + std::to_string(ServerBookmarkTable::capacity);
            return ServerListState::Damaged;
        }
        ServerBookmark bookmark;
        for (const Field& field : bookmarkFields) {
            if (!readField(file, field, bookmark.*field.member, problem)) {
                problem = "bookmark " + std::to_string(i + 1) + " of " + std::to_string(count)
                          + ": " + problem;
                return ServerListState::Damaged;
            }
        }
        // A bookmark is added only once all three of its fields were read whole; a cut one is
        // dropped.
        out.add(std::move(bookmark));
    }
    uint8_t extra = 0;
    // Reading one more byte must fail. If it succeeds, the file is reported Damaged but every
    // bookmark stays in out.
    if (file.readBytes(&extra, 1)) {
        problem = "there are bytes after the last bookmark";
        return ServerListState::Damaged;
    }
    return ServerListState::Read;
}

std::string cutBookmarkField(const std::string& text, std::size_t cap)
{
    // find returns npos when there is no NUL, and min turns that into the whole length.
    std::size_t end = std::min(text.find('\0'), text.size());
    if (end > cap) {
        // With cap 4 and "abcé" followed by more, text[4] is the second byte of é, so end backs
        // off to 3 and the result is "abc".
        end = cap;
        // Back off over continuation bytes so that no character is split.
        while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
            end--;
    }
    return text.substr(0, end);
}

std::string freeKeptServerListName(const std::string& path)
{
    for (int n = 1; n <= maxKeptServerLists; n++) {
        // n 1 gives path + ".bad", n 2 gives ".bad2", up to ".bad9".
        const std::string name = path + ".bad" + (n > 1 ? std::to_string(n) : "");
        if (!kv::fileExists(name))
            return name;
    }
    // Every kept name is in use: save() then refuses to replace the file.
    return "";
}

std::string encodeServerBookmarks(const ServerBookmarkTable& table)
{
    // The signature is copied into a zero-filled block of the header's signature size, so its
    // unused bytes stay zero.
    std::string bytes(kv::binarySignatureSize, '\0');
    std::memcpy(bytes.data(), serverListSignature, std::strlen(serverListSignature));
    kv::appendU32(bytes, static_cast<uint32_t>(kv::binaryFileVersion));
    // The table holds at most 64 bookmarks, so the count always fits the u16.
    kv::appendU16(bytes, static_cast<uint16_t>(table.size()));
    for (std::size_t i = 0; i < table.size(); i++) {
        for (const Field& field : bookmarkFields) {
            // Cut to 65535 bytes or less, so the u16 length written next matches the text.
            const std::string text = cutBookmarkField(table[i].*field.member, maxBookmarkFieldBytes);
            kv::appendU16(bytes, static_cast<uint16_t>(text.size()));
            bytes += text;
        }
    }
    return bytes;
}

ServerBookmarkFile::ServerBookmarkFile(std::string path) : path(std::move(path)) {}

ServerListState ServerBookmarkFile::load()
{
    // Runs before the open, whether the file turns out missing, unreadable or read.
    kv::removeStaleTemporaries(path);
    kv::BinaryFile file;
    std::string problem;
    if (!file.open(path)) {
        bookmarks.clear();
        // A failed open is Missing only when nothing exists at path; anything there that cannot be
        // opened is Unreadable, and save() will never replace it.
        state = kv::fileExists(path) ? ServerListState::Unreadable : ServerListState::Missing;
        problem = file.getLastError();
    } else {
        state = readServerBookmarks(file, bookmarks, problem);
    }
    // onDisk is the list as read, partial for a damaged file. A load alone therefore never causes
    // a save; only an edit does.
    onDisk = bookmarks;
    if (state == ServerListState::Unreadable)
        kv::printWarning(problem + "; no server bookmarks, and the file is left as it is");
    else if (state == ServerListState::BadHeader)
        kv::printWarning(problem + "; no server bookmarks (the file is kept aside when the list is saved)");
    else if (state == ServerListState::Damaged)
        kv::printWarning(path + " is damaged (" + problem + "); "
                         + std::to_string(bookmarks.size()) + " bookmarks kept");
    return state;
}

bool ServerBookmarkFile::hasChanges()
{
    // The cut changes bookmarks in place, so hasChanges() is not read-only.
    for (std::size_t i = 0; i < bookmarks.size(); i++)
        cutToTheFile(bookmarks[i]);
    return !(bookmarks == onDisk);
}

ServerListSave ServerBookmarkFile::save()
{
    // Checked before the Unreadable refusal, so an unedited list over an unreadable file returns
    // Unchanged and prints nothing.
    if (!hasChanges())
        return ServerListSave::Unchanged;
    // What a save killed half-way left, before this one may leave its own.
    kv::removeStaleTemporaries(path);
    if (state == ServerListState::Unreadable) {
        kv::printError(path + " could not be read, so it is left as it is and the bookmark "
                              "changes are not saved");
        return ServerListSave::Refused;
    }
    // What a damaged file holds beyond what was read is the player's: kept, not overwritten.
    // It keeps its own name too until the new list is renamed over it, so that a save killed
    // half-way leaves a list to read.
    std::string kept;
    // A file that was Read or Missing is simply replaced.
    if (state == ServerListState::Damaged || state == ServerListState::BadHeader) {
        kept = freeKeptServerListName(path);
        // Both no free name and a failed keep leave the file alone, and the list stays unsaved.
        if (kept.empty() || !kv::keepUnderFreeName(path, kept)) {
            kv::printError(path + " could not be kept aside, so it is left as it is and the bookmark "
                                  "changes are not saved");
            return ServerListSave::Refused;
        }
        kv::printWarning(path + " kept as " + kept);
    }
    const std::string bytes = encodeServerBookmarks(bookmarks);
    if (!kv::writeWholeFile(path, bytes.data(), bytes.size())) {
        // The file is still where it was: the next save keeps it again.
        if (!kept.empty())
            std::remove(kv::resolvePath(kept).c_str());
        kv::printError("Unable to save the server bookmarks to " + path);
        return ServerListSave::Failed;
    }
    // Once saved, the file counts as read whole, so later saves replace it without keeping it
    // aside again.
    onDisk = bookmarks;
    state = ServerListState::Read;
    return ServerListSave::Saved;
}

} // namespace tvl

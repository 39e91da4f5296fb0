/*
 * Runs the join-network-game window: a modal list whose row 0 is a quick-connect entry and whose
 * rows 1 to n are the saved server bookmarks, with buttons to add, edit and delete bookmarks, to
 * move the selection, and to connect. newClientNetworkGame loads the bookmark file, builds a
 * JoinWindow over it and runs its frame loop; each frame draws the form, the list and the buttons,
 * shows the frame, and then acts on whichever button fired. Every bookmark change is saved at once
 * through saveServerBookmarks and followed by rebuildRows, which refills the list and clamps the
 * selection. Connecting resolves the host, picks a port with chooseConnectPort and hands over to
 * connectToServer.
 */
#include "frontend/JoinWindow.h"
#include "frontend/WindowParts.h"

#include "app/Compositor.h"
#include "app/WindowLog.h"
#include "core/Framework.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/StringUtils.h"
#include "dialogs/Dialogs.h"
#include "dialogs/ModalBackdrop.h"
#include "graphics/Text.h"
#include "graphics/Textures.h"
#include "net/Network.h"
#include "sim/GameSettings.h"
#include "sim/ProgramState.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/TextBox.h"

#include <SFML/Window/Keyboard.hpp>

#include <algorithm>
#include <cmath>

namespace tvl {

namespace {

// Icon indices passed to kv::Icons::getIcon for the window's buttons.
constexpr int iconBack = 3, iconConnect = 19, iconNew = 141, iconEdit = 34, iconDelete = 24,
              iconMoveUp = 160, iconMoveDown = 30, iconSave = 175, iconCancel = 10;

sf::Vector2f viewSize()
{
    return kv::renderWindow->getView().getSize();
}

void makeIconButton(kv::Button& button, const std::string& caption, int icon, uint32_t key, sf::Vector2f at)
{
    const kv::sfSprite sprite(kv::Icons::getIcon(icon));
    button.create(caption, &sprite, at, key, caption, false);
}

void runButton(kv::Button& button)
{
    // Update comes before draw, so the drawn state and the clicked flag that act() reads later
    // both come from this frame's input.
    button.update();
    button.draw();
}

// Shown and logged.
void report(const std::string& text)
{
    kv::printMessage(text);
    kv::writeLog(text);
}

// The join window's widgets over the bookmark file.
class JoinWindow {
public:
    explicit JoinWindow(ServerBookmarkFile& file) : file(file)
    {
        const sf::Vector2f view = viewSize();
        // Centres the 400 by 400 form; for example, a 1024 by 768 view puts it at (312, 184).
        const sf::Vector2f at((view.x - 400) / 2, (view.y - 400) / 2);
        form.create(at, {400, 400}, "Join Network Game");
        const float lineSpacing = kv::standardFont->getLineSpacing(kv::componentTextSize);
        // The list holds a whole number of rows in about 240 pixels; for example, a line spacing
        // of 17.6 floors to 17, giving floor(240 / 17) = 14 rows and a height of 14 * 18.6 =
        // 260.4.
        const float rows = std::floor(240 / std::floor(lineSpacing));
        const float listHeight = rows * (lineSpacing + 1);
        list.create("Server Bookmarks", {at.x + 5, at.y + 50}, {390, listHeight}, *kv::standardFont,
                    kv::componentTextSize);
        // The Move Up and Move Down shortcuts move the selection; the list must not move it too.
        list.keyboard = false;
        makeTextButton(back, "Back", iconBack, sf::Keyboard::Escape, {at.x + 5, at.y + 360});
        makeTextButton(connect, "Connect", iconConnect, sf::Keyboard::Enter, {at.x + 245, at.y + 360});
        // The tool buttons sit 8 pixels below the list, whatever height the list was given.
        const float rowY = at.y + 50 + listHeight + 8;
        kv::Button* tools[] = {&add, &edit, &remove, &moveUp, &moveDown};
        const char* captions[] = {"New Server Bookmark", "Edit Server Bookmark", "Delete Server Bookmark", "Move Up",
                                  "Move Down"};
        const int icons[] = {iconNew, iconEdit, iconDelete, iconMoveUp, iconMoveDown};
        const uint32_t keys[] = {sf::Keyboard::Insert, sf::Keyboard::E, sf::Keyboard::Delete, sf::Keyboard::Up,
                                 sf::Keyboard::Down};
        // Walks the five parallel arrays by index, so they must keep the same length and order;
        // the buttons are spaced 36 pixels apart.
        for (int i = 0; i < 5; i++)
            makeIconButton(*tools[i], captions[i], icons[i], keys[i], {at.x + 5 + 36.0f * static_cast<float>(i), rowY});
        // Fills row 0 and one row per bookmark, and selects the quick-connect row.
        rebuildRows(0);
    }

    // Runs until Back or a played game.
    void run()
    {
        // The frame already on screen is captured and redrawn dimmed under the window on every
        // pass.
        kv::ModalBackdrop backdrop;
        backdrop.capture();
        kv::WindowLog log("Join Network Game");
        log.shown({form.getPosition(), form.getSize()});
        bool done = false;
        while (!done) {
            kv::drawModalBackground(backdrop);
            form.update();
            form.draw();
            list.update();
            list.draw();
            for (kv::Button* button : {&back, &connect, &add, &edit, &remove, &moveUp, &moveDown})
                runButton(*button);
            kv::displayFrame(0);
            // After the frame is shown, so a dialog a button opens dims this window.
            done = act();
        }
    }

private:
    // The bookmark of the selected row, when a bookmark row is selected.
    ServerBookmark* selectedBookmark()
    {
        // Rows are offset by one from bookmarks because row 0 is quick connect; for example, row 3
        // is bookmarks[2]. Row 0, or a row past the last bookmark, gives null.
        if (list.selected < 1 || static_cast<std::size_t>(list.selected) > file.bookmarks.size())
            return nullptr;
        return &file.bookmarks[static_cast<std::size_t>(list.selected - 1)];
    }

    // The button that fired this frame; true when the window closes.
    bool act()
    {
        // Only one button is handled per frame, in this order, and Back wins over all the others.
        if (back.clicked)
            return true;
        if (add.clicked)
            addBookmark();
        else if (edit.clicked)
            editBookmark();
        else if (remove.clicked)
            removeBookmark();
        else if (moveUp.clicked || moveDown.clicked)
            select(joinRowAfterMove(list.selected, moveUp.clicked ? -1 : 1, file.bookmarks.size()));
        else if (connect.clicked)
            return connectSelected();
        return false;
    }

    void addBookmark()
    {
        // A full table is refused before the editor opens, so nothing is typed only to be lost.
        if (file.bookmarks.full()) {
            kv::showMessagef("Server bookmarks limit reached (%d max)", static_cast<int>(ServerBookmarkTable::capacity));
            return;
        }
        ServerBookmark bookmark;
        if (!editServerBookmark(bookmark, true))
            return;
        file.bookmarks.add(bookmark);
        saveServerBookmarks(file);
        // The appended bookmark is the last one, and because rows are one-based its row equals the
        // new size.
        rebuildRows(static_cast<int>(file.bookmarks.size()));
    }

    void editBookmark()
    {
        ServerBookmark* bookmark = selectedBookmark();
        // With no bookmark selected, or after Cancel, nothing is saved and the list is left alone.
        if (!bookmark || !editServerBookmark(*bookmark, false))
            return;
        saveServerBookmarks(file);
        rebuildRows(list.selected);
    }

    void removeBookmark()
    {
        const ServerBookmark* bookmark = selectedBookmark();
        // Anything other than 1 from the confirm dialog leaves the bookmark in place.
        if (!bookmark || kv::showConfirmDialog("Delete " + bookmark->description + "?") != 1)
            return;
        // The row is kept before the rebuild, which clamps it: deleting row 3 of 3 leaves 2
        // bookmarks, so row 3 becomes row 2.
        const int row = list.selected;
        file.bookmarks.remove(static_cast<std::size_t>(row - 1));
        saveServerBookmarks(file);
        rebuildRows(row);
    }

    bool connectSelected()
    {
        // Row 0 asks for a host each time; typedHost lives only in this window and is never
        // written to the bookmark file. Its blank port text falls back to the local server port.
        if (list.selected == 0) {
            if (kv::showInputDialog(typedHost, "", "Enter Remote Host Address") != 1)
                return false;
            return joinServer(typedHost, chooseConnectPort("", program.gameSettings.localServerPort));
        }
        const ServerBookmark* bookmark = selectedBookmark();
        // Gives false when no bookmark row is selected; true only once a game was played, which
        // closes the window.
        return bookmark &&
               joinServer(bookmark->host, chooseConnectPort(bookmark->port, program.gameSettings.localServerPort));
    }

    // Clearing the list selects row 0; the selection is kept where it was, within the rows.
    void rebuildRows(int selectRow)
    {
        list.clear();
        // The bound is inclusive: one row for quick connect plus one per bookmark.
        for (std::size_t row = 0; row <= file.bookmarks.size(); row++)
            list.addItem(joinRowText(file.bookmarks, row), "", "");
        // A step of 0 only clamps the row asked for to the rows that now exist.
        select(joinRowAfterMove(selectRow, 0, file.bookmarks.size()));
    }

    void select(int row)
    {
        list.selected = row;
        list.scrollToSelection();
    }

    // Refers to the file owned by newClientNetworkGame, which outlives the window.
    ServerBookmarkFile& file;
    std::string typedHost;
    kv::Form form;
    kv::ListBox list;
    kv::Button back, connect, add, edit, remove, moveUp, moveDown;
};

} // namespace

std::string joinRowText(const ServerBookmarkTable& table, std::size_t row)
{
    if (row == 0)
        return quickConnectRow;
    if (row > table.size())
        return "";
    const ServerBookmark& bookmark = table[row - 1];
    return bookmark.description + " (" + bookmark.host + ")";
}

int joinRowAfterMove(int row, int step, std::size_t bookmarkCount)
{
    // Clamps to row 0 through the last bookmark's row; for example, row 5, step 1, with 5
    // bookmarks gives 5, and row 0, step -1, gives 0.
    const long moved = static_cast<long>(row) + step;
    return static_cast<int>(std::clamp(moved, 0L, static_cast<long>(bookmarkCount)));
}

std::string bookmarkProblem(const ServerBookmark& bookmark)
{
    // The description is checked first, so when both fields are empty only its message is shown.
    if (bookmark.description.empty())
        return "A description is required!";
    if (bookmark.host.empty())
        return "An IP address or hostname is required!";
    return "";
}

uint16_t chooseConnectPort(const std::string& portText, int32_t localServerPort)
{
    const auto inRange = [](int32_t port) { return port >= 1 && port <= 65535; };
    // For example, "7000" is used as typed; "70000" falls outside the range, so the local server
    // port is used, and if that is also out of range, the default GameSettings port is used.
    const int32_t typed = kv::stringToInt(portText);
    if (inRange(typed))
        return static_cast<uint16_t>(typed);
    return static_cast<uint16_t>(inRange(localServerPort) ? localServerPort : GameSettings{}.localServerPort);
}

std::optional<sf::IpAddress> resolveHost(const std::string& host)
{
    // The sf::IpAddress string constructor accepts a dotted address or a host name, and gives None
    // when neither resolves.
    const sf::IpAddress address(host);
    if (address == sf::IpAddress::None)
        return std::nullopt;
    return address;
}

bool joinServer(const std::string& host, uint16_t port, std::optional<sf::IpAddress> (*resolve)(const std::string&))
{
    // resolve is a parameter so a caller can stand in for a name lookup.
    const std::optional<sf::IpAddress> address = resolve(host);
    if (!address) {
        kv::showMessage("Unable to resolve host " + host);
        return false;
    }
    return connectToServer(NetAddress{address, port});
}

bool editServerBookmark(ServerBookmark& bookmark, bool isNew)
{
    // With the program window closed, the editor returns false and leaves bookmark untouched.
    if (!frontendWindowOpen())
        return false;
    kv::ModalScope scope;
    const sf::Vector2f view = viewSize();
    const sf::Vector2f at((view.x - 530) / 2, (view.y - 260) / 2);
    kv::Form form;
    const std::string title = isNew ? "New Server Bookmark" : "Edit Server Bookmark";
    form.create(at, {530, 260}, title);
    // start is the baseline each field is compared with on Save; a new bookmark starts from empty
    // fields.
    const ServerBookmark start = isNew ? ServerBookmark{} : bookmark;
    kv::TextBox description, host, port;
    description.createWithCaption(start.description, "Description", at.x + 10, at.y + 60, 350,
                                  maxBookmarkDescription);
    host.createWithCaption(start.host, "Host Address (e.g. 192.168.0.1)", at.x + 10, at.y + 120, 400,
                           maxBookmarkHost);
    port.createWithCaption(start.port, "Server Port (leave blank to use default)", at.x + 10, at.y + 180, 120,
                           maxBookmarkPort);
    // The description box takes the focus only when its id is within the focus range.
    if (description.id < kv::maxComponentIds)
        kv::focusedComponentId = static_cast<uint32_t>(description.id);
    kv::Button save, cancel;
    makeTextButton(save, "Save", iconSave, sf::Keyboard::Enter, {at.x + 220, at.y + 220});
    makeTextButton(cancel, "Cancel", iconCancel, sf::Keyboard::Escape, {at.x + 375, at.y + 220});

    kv::ModalBackdrop backdrop;
    backdrop.capture();
    kv::WindowLog log(title);
    log.shown({form.getPosition(), form.getSize()});
    for (;;) {
        kv::drawModalBackground(backdrop);
        form.update();
        form.draw();
        for (kv::TextBox* box : {&description, &host, &port}) {
            box->update();
            box->draw();
        }
        // Cancel first: Save taking its key empties the tick's other presses.
        runButton(cancel);
        runButton(save);
        kv::displayFrame(0);
        // Cancel is checked before Save, so a frame where both fired discards the edit.
        if (cancel.clicked)
            return false;
        if (!save.clicked)
            continue;
        // A paste may run past a box's limit, and is cut to it; a field left as it was keeps
        // its whole text, however long the file had it.
        const auto field = [](const std::string& text, const std::string& before, std::size_t cap) {
            return text == before ? before : cutBookmarkField(text, cap);
        };
        // The edited copy is checked before it is assigned, so a refused Save leaves bookmark
        // untouched and the boxes as typed.
        const ServerBookmark edited{field(description.edit.text, start.description, maxBookmarkDescription),
                                    field(host.edit.text, start.host, maxBookmarkHost),
                                    field(port.edit.text, start.port, maxBookmarkPort)};
        const std::string problem = bookmarkProblem(edited);
        if (problem.empty()) {
            bookmark = edited;
            return true;
        }
        // After the message the loop goes on, so the user can correct the fields.
        kv::showMessage(problem);
    }
}

void newClientNetworkGame()
{
    if (!frontendWindowOpen())
        return;
    kv::ModalScope scope;
    // The file is local and stays alive for as long as the window runs.
    ServerBookmarkFile file;
    file.load();
    JoinWindow window(file);
    window.run();
}

ServerListSave saveServerBookmarks(ServerBookmarkFile& file)
{
    // Without changes nothing is written or reported, and Unchanged is returned.
    if (!file.hasChanges())
        return ServerListSave::Unchanged;
    report("newClientNetworkGame: Saving server bookmark list");
    const ServerListSave result = file.save();
    // The path is reported only on Saved; any other result goes back to the caller without a
    // second report.
    if (result == ServerListSave::Saved)
        report("newClientNetworkGame: Server bookmark list saved to " + file.getPath());
    return result;
}

} // namespace tvl

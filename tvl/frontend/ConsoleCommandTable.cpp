/*
 * Runs one typed console line: the line is split into words, and the first word picks a command by
 * case-insensitive comparison. Each command reads the shared game, session, program and network
 * state, then acts or prints replies through print, so every reply and refusal becomes a message
 * line. Commands limited to one game type or network role check that before touching any player.
 * runConsoleCommand turns the outcome into the consoleCommand* codes that the game loop reads.
 */
#include "frontend/ConsoleCommandTable.h"

#include "core/Framework.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/StringUtils.h"
#include "frontend/GameSession.h"
#include "net/Network.h"
#include "net/Packets.h"
#include "sim/GameState.h"
#include "sim/Items.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "ui/Console.h"

#include <SFML/Config.hpp>

#include <cstdint>
#include <vector>

namespace tvl {

namespace {

using Words = std::vector<std::string>;

// help prints these in this order; the aliases quit, ?, say and ver are accepted but not listed
// here.
const char* const helpLines[] = {
    "exit - Exit to main menu",
    "gameInfo - Show game information",
    "chat - Send a multiplayer chat message",
    "about - Show version information",
    "fps - Toggle fps display",
    "kick - Kick a player by their player ID",
    "net - Multiplayer commands and utilities",
    "pbug - Toggle physics debug",
    "nitro - Refill nitro bar (singleplayer only)",
    "giveitem - Give items to player (singleplayer only)",
};

const char* const syntaxLine = "The syntax for this command is...";
const char* const notInSinglePlayer = "This command is not available in single player";
const char* const notInMultiplayer = "This command is not available in mutiplayer";
const char* const noLocalPlayer = "Local player not found";

void print(const std::string& text)
{
    kv::printMessage(text);
}

// Prints the shared heading, then each of one command's syntax lines; N comes from the array, so
// each command's static syntax list can be any length.
template <std::size_t N>
void printSyntax(const char* const (&lines)[N])
{
    print(syntaxLine);
    for (const char* line : lines)
        print(line);
}

// Every command and sub-command name is matched through this, so "EXIT", "Exit" and "exit" all run
// the same command.
bool is(const std::string& word, const char* name)
{
    return kv::equalsIgnoreCase(word, name);
}

// Prints the game type by name and then by number, then whether this machine simulates the game
// and whether it is the server, each as 1 or 0.
void gameInfo()
{
    switch (game.gameType) {
    case NoGame: print("None"); break;
    case SinglePlayerGame: print("Single player"); break;
    case MultiplayerGame: print("Multiplayer"); break;
    default: print("Unknown game type " + std::to_string(game.gameType));
    }
    print("gameType = " + std::to_string(game.gameType));
    print("hasAuthority= " + std::to_string(simulatesGame() ? 1 : 0));
    print("server = " + std::to_string(program.netRole == ServerRole ? 1 : 0));
}

void say(const Words& words)
{
    static const char* const syntax[] = {"say MESSAGE (in quotes)", "For example: say \"Hello all!\""};
    // Exactly one word must follow the command; "say" alone, or followed by two separate words,
    // prints the syntax instead of sending anything.
    if (game.gameType != MultiplayerGame) {
        print(notInSinglePlayer);
    } else if (words.size() != 2) {
        printSyntax(syntax);
    } else {
        sendTextLine(words[1]);
    }
}

void about()
{
    // __DATE__ and __TIME__ give the time this file was compiled, not the time the program runs.
    print(kv::getAppNameAndVersion() + " (built: " + __DATE__ + ", " + __TIME__ + " UK time)");
    print("Built on the KVUI3 framework");
    print(kv::formatString("SFML v%d.%d.%d", SFML_VERSION_MAJOR, SFML_VERSION_MINOR, SFML_VERSION_PATCH));
}

void toggleFps()
{
    kv::showFPS = !kv::showFPS;
    // The new state is also written into the settings, so the settings follow the toggle.
    kv::settings.displayFPS = kv::showFPS;
    print(kv::showFPS ? "Enabled FPS display" : "Disabled FPS display");
}

void kick(const Words& words)
{
    static const char* const syntax[] = {"kick <player ID>", "Use net info to list all players and IDs"};
    if (words.size() != 2) {
        printSyntax(syntax);
        return;
    }
    // The checks run in this order: syntax, then server role, then game type; a client typing
    // "kick 3" learns only that the server must do it.
    if (program.netRole != ServerRole) {
        print("This command can only be used by the server");
        return;
    }
    if (game.gameType != MultiplayerGame) {
        print(notInSinglePlayer);
        return;
    }
    // The whole number is checked before it is narrowed: 65537 is no player 1.
    const int id = kv::stringToInt(words[1]);
    if (id < 0 || id > UINT16_MAX || !findPlayer(static_cast<uint16_t>(id))) {
        print("No such player");
        return;
    }
    const auto playerId = static_cast<uint16_t>(id);
    // The ID exists, but a player this machine controls itself is refused, so the server never
    // kicks its own player.
    if (isLocallyControlled(playerId)) {
        print("You cannot kick the server!");
        return;
    }
    kickPlayer(static_cast<int16_t>(playerId), "Kicked via command console");
}

// The list index of the first player with that typed ID; -1 when none has it. The whole number
// is checked before it is narrowed: 65537 is no player 1.
int typedPlayerIndex(int id)
{
    return id < 0 || id > UINT16_MAX ? -1 : playerIndexOf(static_cast<uint16_t>(id));
}

void net(const Words& words)
{
    static const char* const syntax[] = {
        "net info (shows network and players info)",
        "net ping (pings the server)",
        "net id (displays this machine's player id)",
        "net ResolvePlayerId <ID> (resolves a player number for the specified ID)",
    };
    // A missing sub-command becomes an empty word, which matches none of the names below and
    // prints the syntax.
    const std::string sub = words.size() >= 2 ? words[1] : std::string();
    if (is(sub, "info")) {
        printNetworkInfo();
    } else if (is(sub, "ping")) {
        if (program.netRole == ServerRole) {
            print("Cannot ping server because this machine is the server");
        } else {
            print("Sending ping message to server");
            sendClientPing(true);
        }
    } else if (is(sub, "id")) {
        const Player* local = localPlayer();
        print(local ? "Local player ID: " + std::to_string(local->playerId) : noLocalPlayer);
    } else if (is(sub, "ResolvePlayerId")) {
        // Without an ID this resolves 0; an ID outside 0..65535 prints -1.
        const int id = words.size() >= 3 ? kv::stringToInt(words[2]) : 0;
        print("Player ID " + std::to_string(id) + " resolved to player number: " + std::to_string(typedPlayerIndex(id)));
    } else {
        printSyntax(syntax);
    }
}

void togglePhysicsDebug()
{
    session.physicsDebug = !session.physicsDebug;
    print(session.physicsDebug ? "Enabled physics debug" : "Disabled physics debug");
}

void nitro()
{
    if (game.gameType != SinglePlayerGame) {
        print(notInMultiplayer);
        return;
    }
    // The bar is set to 5 seconds; with no local player the command prints nothing.
    if (Player* local = localPlayer()) {
        local->nitroSeconds = 5.0f;
        print("Filled nitro");
    }
}

void giveItem(const Words& words)
{
    static const char* const syntax[] = {
        "giveitem all - gives all items",
        "giveitem <ITEM> - gives 1 of the specified item",
        "giveitem <ITEM> <COUNT> - gives <COUNT> of the specified item",
    };
    // The game type is checked first, then the local player, then the words, so "giveitem" alone
    // in multiplayer reports the game type, not the syntax.
    if (game.gameType != SinglePlayerGame) {
        print(notInMultiplayer);
        return;
    }
    Player* local = localPlayer();
    if (!local) {
        print(noLocalPlayer);
        return;
    }
    if (words.size() < 2) {
        printSyntax(syntax);
        return;
    }
    if (is(words[1], "all")) {
        // Each type gets one more item, and the selected item ends on the last type, itemTypeCount
        // - 1.
        for (int type = 0; type < itemTypeCount; ++type) {
            addItems(*local, type, 1);
            local->currentItem = type;
        }
        print("Issued all items to " + local->name);
        return;
    }
    // The first item whose name matches the word, ignoring case, wins; the count defaults to 1 and
    // is passed on as typed, so "giveitem <ITEM> 3" adds 3 and selects that type.
    for (int type = 0; type < itemTypeCount; ++type) {
        const std::string name = itemName(static_cast<ItemType>(type));
        if (!kv::equalsIgnoreCase(words[1], name))
            continue;
        const int count = words.size() >= 3 ? kv::stringToInt(words[2]) : 1;
        addItems(*local, type, count);
        local->currentItem = type;
        print("Issued " + std::to_string(count) + "x " + name + " to " + local->name);
        return;
    }
    // Reached only when no item name matched; this reply goes out as an error rather than as a
    // plain message.
    kv::printError("Item " + words[1] + " not found");
}

} // namespace

int runConsoleCommand(const std::string& line)
{
    kv::ConsoleTokens tokens;
    kv::Console::tokenize(tokens, line);
    const Words& words = tokens.words;
    // A blank line gives consoleCommandEmpty before any command is looked up.
    if (words.empty())
        return consoleCommandEmpty;
    const std::string& command = words[0];
    // exit and quit print nothing and only return the code; the caller ends the game.
    if (is(command, "exit") || is(command, "quit"))
        return consoleCommandExit;
    if (is(command, "help") || is(command, "?")) {
        print("Valid console commands...");
        for (const char* help : helpLines)
            print(help);
    } else if (is(command, "gameInfo")) {
        gameInfo();
    } else if (is(command, "chat") || is(command, "say")) {
        say(words);
    } else if (is(command, "about") || is(command, "ver")) {
        about();
    } else if (is(command, "fps")) {
        toggleFps();
    } else if (is(command, "kick")) {
        kick(words);
    } else if (is(command, "net")) {
        net(words);
    } else if (is(command, "pbug")) {
        togglePhysicsDebug();
    } else if (is(command, "nitro")) {
        nitro();
    } else if (is(command, "giveitem")) {
        giveItem(words);
    } else {
        // Any unmatched word falls through to consoleCommandUnknown so the caller can print its
        // own reply; every matched command, refusals included, gives consoleCommandRan.
        return consoleCommandUnknown;
    }
    return consoleCommandRan;
}

} // namespace tvl

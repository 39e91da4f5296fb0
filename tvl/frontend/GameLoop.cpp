#include "frontend/GameLoop.h"

#include "app/NestedLoop.h"
#include "app/WindowLog.h"
#include "assets/GameAssets.h"
#include "core/FrameUpdate.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "core/Scene.h"
#include "dialogs/Dialogs.h"
#include "frontend/Game.h"
#include "frontend/GameOverWindow.h"
#include "frontend/GameSession.h"
#include "net/Network.h"
#include "net/Packets.h"
#include "sim/GameEvents.h"
#include "sim/GameState.h"
#include "sim/Player.h"
#include "sim/ProgramState.h"
#include "sim/Projectiles.h"
#include "view/EventEffects.h"
#include "view/EventSounds.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tvl {

namespace {

// How many of game.events have been heard and shown. A network tick's arrive between frames and
// are presented and sent as the tick ends, when a receive once played and made them itself; the
// step's after the step.
size_t eventsPresented = 0;

void presentNewEvents()
{
    playEventSounds(game.events, eventsPresented);
    spawnEventEffects(game.events, eventsPresented);
    eventsPresented = game.events.size();
}

// The events heard and shown, then told to the other machines and emptied.
void finishEvents()
{
    presentNewEvents();
    sendEventPackets(game.events);
    game.events.clear();
    eventsPresented = 0;
}

// A network game has ended under us: the last tick found the network gone.
bool networkLost()
{
    return game.gameType == MultiplayerGame && session.netTicked && !session.netAlive;
}

void endNetworkGame()
{
    if (program.netRole != NoNetRole)
        shutdownNetwork();
}

// What the receive that ended the network game left to tell the player, in a message box.
void tellNetworkNotice()
{
    if (netGame.notice.empty())
        return;
    kv::showMessage(std::exchange(netGame.notice, std::string()));
}

// A network game that ended under us: the player is told what net left to tell, the network
// ended (a receive that left a notice kept it up until then), and on a machine that joined as a
// client "Server disconnected" is printed and the newest message line shown in a message box.
void endLostNetworkGame()
{
    tellNetworkNotice();
    endNetworkGame();
    if (session.joinedAsClient) {
        kv::printMessage("Server disconnected");
        kv::showMessage(kv::messageList.empty() ? std::string() : kv::messageList.back().text);
    }
    game.gameEnded = true;
}

// The game-over window dims the frame the compositor kept last, and it keeps only the frames
// that follow a tick: the winning score is drawn until one of those shows it.
void drawFinalScore()
{
    bool kept = false;
    while (!kept && !kv::SceneManager::quitRequested) {
        kept = kv::pollerTicked || !kv::tickGateStarted;
        drawGameFrame();
    }
}

// Each winner's window in turn, over a frame that shows the winning score. Those frames and
// each window run network ticks, which may take players away: a winner is looked up by ID only
// as its window opens (one that left has none).
void announceWinners(const std::vector<uint16_t>& winners)
{
    for (const uint16_t id : winners) {
        drawFinalScore();
        gameOver(playerIndexOf(id));
    }
    if (!winners.empty())
        game.gameEnded = true;
}

} // namespace

void gameTick(float)
{
    // A network a tick found gone is not ticked again, though a notice may keep it up until the
    // frame loop has shown it.
    if (game.gameType == MultiplayerGame && program.netRole != NoNetRole && !networkLost()) {
        session.netAlive = networkTick();
        session.netTicked = true;
        // Told on now, not after the next step: a window over the game (the game-over window, a
        // question) runs ticks and no step, and the list would grow for as long as it stayed.
        finishEvents();
    }
}

void simulateGameFrame(float dt)
{
    const std::vector<uint16_t> winners = updateGameWorld(dt);
    // What the step did: heard and shown here, told to the other machines.
    finishEvents();
    updateGameCamera();
    announceWinners(winners);
}

void runGameFrame()
{
    // A network game that ended inside the last pump ends here, before anything steps or draws
    // its players (the network's end empties the list).
    if (networkLost()) {
        endLostNetworkGame();
        return;
    }
    simulateGameFrame(kv::frameTime);
    drawGameFrame();
}

void endGameOnQuit()
{
    endNetworkGame();
    if (game.gameType != NoGame)
        reportLeftOutShotLines(true);
}

bool playGame(int type, const std::string& mapFile, const GameStartSettings& settings)
{
    finishGameAssets(); // what start-up left for later frames, before the game needs it
    if (!setUpGame(type, mapFile, settings)) {
        game.gameType = NoGame;
        // Nobody may be left waiting on a game that never started.
        endNetworkGame();
        return false;
    }
    // The game is a nested loop under the menu: the menu gets its cursor, clip and draw style
    // back, and a first frame of time 0, whichever way the game ends.
    eventsPresented = 0; // what setUpGame reported is presented with the first step's
    session.joinedAsClient = type == MultiplayerGame && program.netRole == ClientRole;
    kv::NestedLoop scope;
    kv::registerOnTickCallback(gameTick);
    kv::logWindowShown("Game", {{0, 0}, kv::renderWindow->getView().getSize()});
    while (!game.gameEnded) {
        runGameFrame();
        if (kv::SceneManager::quitRequested)
            break;
    }
    kv::unregisterOnTickCallback(gameTick);
    // A game that ended otherwise as its network went (a win, the player's Escape) still tells
    // the player why the network went.
    if (!kv::SceneManager::quitRequested)
        tellNetworkNotice();
    endNetworkGame();
    tearDownGame();
    return true;
}

} // namespace tvl

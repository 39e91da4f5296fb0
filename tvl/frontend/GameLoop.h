#pragma once
// The game's frame loop: playGame sets a game up, runs frames until it is over and tears it
// down. It strings the world's step together with what reaches beyond the world: the sounds,
// particles and packets of the step's events, the network tick and the game-over window.
#include "sim/GameSettings.h"

#include <string>

namespace tvl {

// Runs one game of type (1 single player, 2 multiplayer) on mapFile (below "Base\Maps\") with
// settings. false after a message box when the map or the physics world cannot be set up (a
// network game is then ended); true after a game was played (a notice the network left as the
// game ended otherwise is shown first, in a message box).
bool playGame(int type, const std::string& mapFile, const GameStartSettings& settings);

// One frame of the loop: simulateGameFrame with the frame time, then drawGameFrame. A lost
// network game ends it first: netGame.notice in a message box, the network ended, and on a
// machine that joined as a client "Server disconnected" printed and the newest message line
// shown in a message box; gameEnded. For a driver that steps a game itself after setUpGame (the
// benchmark), simulateGameFrame is the step alone: the world's update (updateGameWorld), the
// events turned into sounds, particles and packets, the camera, then a game-over window for each
// player the step named a winner, over a frame that shows the winning score, and gameEnded; dt
// in seconds.
void runGameFrame();
void simulateGameFrame(float dt);

// The tick callback: in a multiplayer game with a network role, until a tick found the network
// gone, session.netAlive = networkTick() and session.netTicked = true, and the events the tick
// reported are heard, shown and sent at once, and emptied (a window over the game runs ticks and
// no step).
// It opens no dialog: what the network left to tell the player is shown by the frame loop.
void gameTick(float tickSeconds);

// The close road's end of a game (an on-quit callback: closing the window, or a quit signal,
// ends the program inside the frame pump, and playGame never gets to end its game): the
// network ended as a game's end ends it (a server's clients hear ServerShutdown, a client's
// server Leave), and the shot lines the log left out of the last burst counted.
void endGameOnQuit();

} // namespace tvl

#pragma once
// Dear ImGui on SFML: feeds a window's events into ImGui 1.86's input fields and renders the
// frame through imgui_impl_opengl2 inside SFML's saved GL states. One window, one ImGui context.
//
// Per frame: ProcessEvent for every event, Update once before any ImGui:: call, Render once
// after them. Keys are reported by SFML key code (io.KeysDown[sf::Keyboard::Key]).
//
// ImGui 1.86 has no event queue: it reads which keys and buttons are down once a frame. The events
// wait here and every frame takes the next of them in order, one change of each key or button
// and one press at most, so two taps between two frames reach ImGui as press, release, press,
// release, and two keys pressed together reach it in the order they were pressed.
#include <SFML/System/Time.hpp>

#include <cstdint>

namespace sf {
class Event;
class RenderTarget;
class RenderWindow;
class Window;
} // namespace sf

namespace ImGui {
namespace SFML {

// Creates the ImGui context (when none is current), maps the keys and starts the OpenGL2
// renderer with the window's context active. loadDefaultFont adds ImGui's built-in font;
// without it the caller adds fonts and calls UpdateFontTexture. False when the renderer
// could not start. The window is kept: when kv::displayModeChanged says it was made again, the
// frame in progress is begun again on it (at its new size).
bool Init(sf::RenderWindow& window, bool loadDefaultFont = true);

// Keys, typed characters (32 and up, not 127), mouse position and buttons join the queue; the
// wheel and focus act at once (a lost focus releases everything and drops what waits).
void ProcessEvent(const sf::Window& window, const sf::Event& event);

// Display size, frame time (a zero or negative dt counts as a tiny step: ImGui needs dt > 0),
// this frame's share of the queue, mouse buttons and modifiers; then starts the ImGui frame.
void Update(sf::RenderWindow& window, sf::Time dt);

// Places in the event stream, to tell which presses came after a window opened: the last event
// ProcessEvent took, and the last one fed to ImGui. A window opened by input ImGui saw starts
// from FedInput() (what follows is the new window's); one opened by a key or click the program
// read from its own keyboard and mouse, from DropWaitingInput().
uint32_t ReceivedInput();
uint32_t FedInput();

// For a window that opens on input the program read itself, ImGui lagging behind: what ImGui was
// not yet fed came before the opening and is dropped (a key or button it leaves held is hidden
// from ImGui until released); returns ReceivedInput().
uint32_t DropWaitingInput();

// The next Update feeds ImGui nothing. ImGui reads its input for the keyboard's window at the
// start of a frame and moves the focus to a window that opens, or away from one that closes,
// only later in it: a window that opens or closes in the next frame calls it first, so that no
// key of that frame goes to a window that is not there.
void HoldInput();

// This ImGui frame's press of key (an sf::Keyboard code), when it came after mark, taken: a window
// loop that runs twice in one ImGui frame (a frame of no time does not begin a new one) sees it once.
bool TakeKeyPress(int key, uint32_t mark);

// Ends the ImGui frame and draws it onto target (window pixels), keeping SFML's GL state.
void Render(sf::RenderTarget& target);

// Stops the renderer and destroys the context that Init created.
void Shutdown();

// After fonts were added to the atlas: drops the font texture, and the next Update builds the
// atlas and its texture anew (needs the GL context). Start-up's first frame draws no ImGui and
// need not wait for the rasterised fonts.
void UpdateFontTexture();

} // namespace SFML
} // namespace ImGui

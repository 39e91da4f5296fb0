#pragma once
// The end of every frame: composes the render layers into layerDisplay's target (the window),
// runs the lighting and thermal passes, draws messages, cursor, ImGui, hints and the frame
// rate, writes a requested screenshot, displays the window and runs pumpFrame.
#include "core/LazyObject.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>

namespace kv {

// cursorKind: 0 the system cursor; 1 none; 2, 3, 4 the drawn cursor sprite of that number at
// the mouse; any other value leaves the cursor as the previous frame left it.
void displayFrame(int cursorKind);

// The world's part of displayFrame, done now: the world layers, the cursor, night vision, the
// lighting and thermal passes go onto the display, and displayFrame leaves them out. What this
// frame then draws on layerUI goes straight onto the display where the layer's texture would
// show it texel for pixel (RenderLayer::skipTextureFor), saving its clear and composite; not in
// a dialog's loop, whose messages lie beneath the interface. For a frame that draws nothing more
// on the world layers or the display.
void composeWorld(int cursorKind);
// Set by composeWorld until displayFrame ends the frame; a nested loop's frames start without it.
extern bool worldComposed;
// Set by a nested loop that showed frames of its own inside a frame that had composed its world:
// they were drawn over that frame's world and interface in the back buffer. displayFrame then
// ends the frame without showing, keeping or screenshotting it; the caller's next frame is whole.
extern bool composedFrameLost;

// Writes the window's content to "screenshot_YYYYMMDD_HHMMSS.png" (UTC) in the current folder,
// or the first free "_NN" form of it. "Saved screenshot to " + name on screen and in the log
// only when the whole file was written; any failure is reported through printError, and a
// partly written file removed.
void takeScreenshot();

// The screenshot file name for the UTC time utc: the plain name when exists() says it is free,
// else the first free suffix 1..9999 ("_01", "_02", ... "_9999"); "" when every one is taken.
std::string chooseScreenshotName(const std::tm& utc, const std::function<bool(const std::string&)>& exists);

// Frames counted per whole second.
struct FpsCounter {
    uint32_t count = 0;
    uint32_t shownRate = 0;     // the frames of the last completed second
    double secondStart = 0;     // seconds on the counter's clock at which the count began
    // Counts one frame at nowSeconds; when a second or more has passed, the count becomes the
    // shown rate and counting restarts.
    void countFrame(double nowSeconds);
};
extern FpsCounter fpsCounter;

// The frame-rate text, set up once by start-up (initFpsText) and drawn while showFPS is set.
extern LazyObject<sf::Text> fpsText;
extern LazyObject<sf::RectangleShape> fpsBackground;
extern float fpsTextWidth;
extern float fpsLineSpacing;
extern bool fpsTextReady;
// First call only: medium font, size 24, white; width of 8 digits and the font's line spacing;
// background (0,0,0,192).
void initFpsText();
// Where the frame-rate text and its background go on a view of viewSize: a box for a text at
// most textWidth wide and one line high with 5 px of background around it, 10 px in from the
// edges, in the first corner that no rectangle of covered touches: bottom right, bottom left,
// top right, top left; the bottom ones stand above a footer bar footerHeight high (the menu's).
// With every corner covered it is the bottom right: a window that fills the view ends above
// it (frameRateClearance). The game's scoreboard and gauges hold the top of the screen and
// report nothing: the box stays at the bottom right there, and the map view keeps clear of it.
sf::FloatRect fpsTextBox(sf::Vector2f viewSize, float textWidth, float lineSpacing, float footerHeight = 0,
                         std::span<const sf::FloatRect> covered = {});
// The box the frame rate took in the last frame that showed it, and whether it was clear of all
// that frame reported covered (coveredThisFrame).
extern sf::FloatRect fpsBoxShown;
extern bool fpsBoxClear;

// Cursor sprites 2, 3 and 4 (0 and 1 unused), made by start-up.
extern sf::Sprite cursorSprites[5];

// A recent frame as it was shown, without its hints and frame-rate text: displayFrame copies the
// window into it just before drawing those in every frame that follows a tick (and whenever the
// window's size changed), since after a swap the back buffer may hold anything (on Mesa it reads
// back as zeros). Window-sized; empty before the first displayed frame. Modal dialogs dim it for
// their backdrop.
const sf::Texture& lastShownFrame();
// Composes what the frame has drawn so far, as displayFrame would, and keeps it as the last
// shown frame without showing it: for a loop about to open a window over a picture that changed
// since its last frame (a dialog dims the kept frame for its backdrop). The layers are spent, as
// after a frame; the caller's next frame draws whole. Outside a dialog's loop.
void keepDrawnFrame();
// Makes frame the last shown one again (swapped in) when it is of the kept frame's size; a
// dialog gives back the frame it found, as it is no longer on screen once it has gone.
void restoreShownFrame(sf::Texture& frame);

// The innermost frame loop is a modal dialog's (ModalScope sets it; every nested loop starts
// without it and puts the outer loop's value back). Then the message list is drawn on the
// display under the UI layer, so the dialog's widgets cover it and stay readable.
extern bool modalDialogRunning;

// Incremented at the very end of every displayFrame; lights update once per number.
extern uint32_t frameNumber;

} // namespace kv

#pragma once
// The framework's program-wide objects and its display modes (start-up is app/KVCore.h).
#include "core/LazyObject.h"
#include "core/Notifier.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/VideoMode.hpp>

#include <functional>
#include <span>
#include <string>

namespace kv {

// The one window; built on first use, created by KVCore::setDisplayMode.
extern LazyObject<sf::RenderWindow> renderWindow;

// (Re)creates renderWindow with SFML's drawing states set in its new GL context, so that render
// textures made before it draw right in that context from their first draw.
void createWindow(const sf::VideoMode& mode, const sf::String& caption, sf::Uint32 style = sf::Style::Default,
                  const sf::ContextSettings& context = sf::ContextSettings());

extern std::string appName;
extern std::string appVersion;
extern std::string appWebsite;
extern std::string appCredits;
extern std::string uiConfigPath;

// Seconds since program start; never restarted.
extern sf::Clock programClock;
// The clock the interface and the animations read (a double-click, the caret, the frame-rate
// count, shader time): programClock's seconds, unless a test puts a clock of its own here, so
// that what it checks cannot hang on how fast a loaded machine draws.
extern double (*programClockSeconds)();

extern bool frameworkInitialised;
extern bool displayWindowed;
extern bool showFPS;
// The height of the footer bar across the bottom of the loop's picture (the menu's draw sets
// it), which the frame-rate text stands above. A nested loop starts without one, a dialog with
// its caller's (whose picture lies beneath it), and each puts the caller's back.
extern float frameFooterHeight;
// What the interface covers in the frame being drawn, in view units: every widget reports its
// rectangle as it draws (a window's plain background aside), the compositor each Dear ImGui
// window's. The frame rate takes a corner none of them covers; displayFrame empties the list.
// Never allocates: past its capacity the last entry grows to hold what comes.
void reportCovered(const sf::FloatRect& area);
std::span<const sf::FloatRect> coveredThisFrame();
void clearCovered();
// The height a window that fills the view leaves free at its bottom for the frame rate while it
// is shown (0 otherwise): the footer bar, the box and its margins (initFpsText measures the box).
float frameRateClearance();
extern float frameRateBoxHeight;
extern bool imguiEnabled;

// Resolution emulation.
extern bool emulatingResolution;
extern int emulatedViewWidth;
extern int emulatedViewHeight;

// The logical view and letterbox viewport for emulating width x height in a W x H window.
// Both requested sizes are raised to at least 640 x 480; the view is widened (or heightened)
// so its aspect matches the window's, then scaled to fit.
struct Emulation {
    float viewWidth = 0, viewHeight = 0;
    float viewportLeft = 0, viewportTop = 0, viewportWidth = 1, viewportHeight = 1;
};
Emulation computeEmulation(float windowWidth, float windowHeight, int width, int height);

// The window size asked for width x height on a desktop of that size: at most the desktop in
// each direction, and at least 640 x 480 even on a smaller one.
sf::Vector2u fitWindowSize(int width, int height, sf::Vector2u desktop);

// Where a window of that size goes on a desktop of that size: centred, its top-left corner
// never off the desktop.
sf::Vector2i centredWindowPosition(sf::Vector2u window, sf::Vector2u desktop);

// The emulated size used for width x height in a windowWidth x windowHeight window: raised to at
// least 640 x 480, then scaled down together (aspect kept) until the view computeEmulation widens
// it to is at most maxTextureSize whole pixels on each side: the world is drawn on a texture of
// the view's size.
sf::Vector2i fitEmulatedSize(int width, int height, float windowWidth, float windowHeight,
                             unsigned maxTextureSize);

// Runs before KVCore::shutdown when the window is closed, so the game can save its settings.
void registerOnQuitCallback(std::function<void()> callback);
void runOnQuitCallbacks();

// Windows fitted to the old display mode rebuild themselves on it.
extern Notifier displayModeChanged;

namespace KVCore {

// (Re)creates the window at the size fitWindowSize gives on this desktop (a window centred on
// it) and records the mode in the settings; every call after the first notifies
// displayModeChanged. Returns whether the window is open.
bool setDisplayMode(int width, int height, unsigned bpp, bool windowed);

// Emulates the size fitEmulatedSize gives for this window and the driver's largest texture;
// storeInSettings records that fitted size.
void emulateResolution(int width, int height, int ignored, bool storeInSettings);
void applyEmulatedView();

// SFML's fullscreen mode list at index (best first); all zero outside the list.
sf::VideoMode getFullscreenMode(int index);

} // namespace KVCore

// The fatal error box: "Error" caption.
void showErrorBox(const std::string& text);

} // namespace kv

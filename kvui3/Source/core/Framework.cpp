// The program-wide objects that exist before main, and the on-quit callbacks.
#include "core/Framework.h"

#include "platform/MessageBox.h"

#include <vector>

namespace kv {

std::string appName = "My app";
std::string appVersion = "0.0";
std::string appWebsite = "https://example.org/";
std::string appCredits;
std::string uiConfigPath = "uiConfig.ini";
sf::Clock programClock;
// A lambda with no captures, so it converts to the plain function pointer a test may replace.
double (*programClockSeconds)() = [] { return static_cast<double>(programClock.getElapsedTime().asSeconds()); };
bool frameworkInitialised = false;
bool imguiEnabled = false;

namespace {
// Kept in registration order. runOnQuitCallbacks calls them in that order and never clears the
// list, so running it twice calls each callback twice.
std::vector<std::function<void()>> onQuitCallbacks;
} // namespace

void registerOnQuitCallback(std::function<void()> callback)
{
    onQuitCallbacks.push_back(std::move(callback));
}

void runOnQuitCallbacks()
{
    for (auto& callback : onQuitCallbacks)
        callback();
}

void showErrorBox(const std::string& text)
{
    // Shown through the platform's plain message box, so it needs no window or framework state.
    showPlainMessageBox(text, "Error");
}

} // namespace kv

#pragma once
// The window a display test draws in, framework only: from a bare window of a given size up to
// one with the render layers and fonts. The ASSERT helpers are called through
// ASSERT_NO_FATAL_FAILURE.
#include "app/KVCore.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "graphics/Lights.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"
#include "platform/FileSystem.h"
#include "ui/Hints.h"

#include <SFML/Window/VideoMode.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

namespace kv::test {

// Default framework settings without antialiasing: what the tests' pictures are drawn with.
inline void useTestSettings()
{
    settings = FrameworkSettings();
    settings.antialiasingLevel = 0;
}

// Daylight with no light queued: lights an earlier test queued and never drew would otherwise
// be drawn over the next test's first frame.
inline void startInDaylight()
{
    ambientLightLevel = 1.0f;
    clearLightQueues();
}

// useTestSettings, then a width x height window through setDisplayMode, in daylight.
inline void openTestWindow(int width, int height)
{
    useTestSettings();
    startInDaylight();
    ASSERT_TRUE(KVCore::setDisplayMode(width, height, 32, true));
}

// A bare window of that size made as the framework makes it (settings untouched), in the runtime
// tree, in daylight.
inline void openBareWindow(unsigned width, unsigned height, const char* title)
{
    ASSERT_EQ(chdir(TVL_GAME_DIR), 0);
    startInDaylight();
    createWindow(sf::VideoMode(width, height), title);
    ASSERT_TRUE(renderWindow->isOpen());
}

// A width x height window over the runtime tree with its fonts and render layers, ImGui and the
// frame rate off, in daylight, and no message, hint, light or menu footer of an earlier test on it.
inline void openFrameworkWindow(int width, int height)
{
    ASSERT_EQ(chdir(TVL_GAME_DIR), 0);
    messageList.clear();
    hints.clear();
    frameFooterHeight = 0; // a menu drawn outside a nested loop leaves its status bar's height
    clearCovered();        // widgets drawn by an earlier test without a frame to end
    clearPathCache();
    ASSERT_NO_FATAL_FAILURE(openTestWindow(width, height));
    imguiEnabled = false;
    showFPS = false;
    initRenderLayers();
    resetLighting(); // lights queued and not drawn by an earlier test would be drawn on this one
    ASSERT_TRUE(Text::init());
}

// layerDisplay draws into target while this lives, the texture layers matched to it, and into
// what it drew into before once it ends, however the test ends: no layer of a later test draws
// into a target that is gone.
class DisplayTarget {
public:
    explicit DisplayTarget(sf::RenderTarget& target) : saved_(getRenderLayer(layerDisplay, true)->target)
    {
        getRenderLayer(layerDisplay, true)->target = &target;
        resizeLayerTextures();
    }
    ~DisplayTarget()
    {
        getRenderLayer(layerUI, true)->skipTextureFor(nullptr);
        getRenderLayer(layerDisplay, true)->target = saved_;
    }
    DisplayTarget(const DisplayTarget&) = delete;
    DisplayTarget& operator=(const DisplayTarget&) = delete;

private:
    sf::RenderTarget* saved_;
};

// Closes the window, if one was ever made.
inline void closeTestWindow()
{
    if (renderWindow.isBuilt())
        renderWindow->close();
}

} // namespace kv::test

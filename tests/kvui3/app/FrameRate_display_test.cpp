// The frame rate over the framework's windows at the sizes a player picks, windowed and emulated:
// it stands in a corner that nothing the window shows touches, or in the room a window that
// fills the view leaves it.
#include "app/Compositor.h"
#include "audio/Audio.h"
#include "core/Framework.h"
#include "core/Keyboard.h"
#include "dialogs/Dialogs.h"
#include "dialogs/AudioPanelModal.h"
#include "dialogs/DisplayModeDialog.h"
#include "dialogs/FileDialog.h"
#include "graphics/ImGuiBackend.h"
#include "support/DialogScript.h"
#include "support/Display.h"
#include "support/TestWindow.h"
#include "ui/Console.h"
#include "ui/CoolMenu.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <string>

using namespace kv;
using test::DialogScript;

namespace {

struct ViewSize {
    int width, height;
    bool emulated; // a 640 x 480 view emulated in a window of width x height
};

sf::FloatRect boundsOf(Component& widget)
{
    return {widget.getPosition(), widget.getSize()};
}

class FrameRateDisplay : public ::testing::TestWithParam<ViewSize> {
protected:
    void SetUp() override
    {
        REQUIRE_DISPLAY();
        const ViewSize s = GetParam();
        ASSERT_NO_FATAL_FAILURE(test::openFrameworkWindow(s.width, s.height));
        if (s.emulated)
            KVCore::emulateResolution(640, 480, 0, false);
        Keyboard::buildKeyNames();
        initFpsText();
        showFPS = true;
        fpsCounter.shownRate = 9999; // at its widest
        fpsCounter.secondStart = 1e12;
        view = renderWindow->getView().getSize();
        test::FakeInput::view = view;
    }
    void TearDown() override
    {
        showFPS = false;
        fpsCounter = FpsCounter();
        emulatingResolution = false;
        frameFooterHeight = 0;
        fullscreenModeSource = KVCore::getFullscreenMode;
        InputHooks::reset();
        test::closeTestWindow();
    }
    // A dialog's frame rate as shown in its fourth tick, after which the script answers it.
    DialogScript& seeAtTick4(DialogScript& script, sf::Keyboard::Key answer)
    {
        fpsBoxShown = {};
        fpsBoxClear = false;
        script.at(4, [this](DialogScript&) {
            box = fpsBoxShown;
            clear = fpsBoxClear;
        });
        return script.press(5, answer);
    }
    void expectInViewAndClear(const char* window)
    {
        SCOPED_TRACE(window);
        EXPECT_GT(box.width, 0) << "no frame rate shown";
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.left + box.width <= view.x && box.top + box.height <= view.y)
            << box.left << ", " << box.top << " in " << view.x << " x " << view.y;
        EXPECT_TRUE(clear) << "over what the window shows, at " << box.left << ", " << box.top;
    }

    sf::Vector2f view;
    sf::FloatRect box;
    bool clear = false;
    test::FakeInput fake;
};

// In the game and over the menu, whose footer bar the frame rate stands above.
TEST_P(FrameRateDisplay, StandsClearOfTheConsole)
{
    resetComponentIds();
    ASSERT_TRUE(createConsole());
    for (const float footer : {0.0f, coolMenuFooterHeight}) {
        SCOPED_TRACE(footer > 0 ? "over the menu" : "in the game");
        frameFooterHeight = footer;
        Console::draw();
        displayFrame(0);
        box = fpsBoxShown;
        clear = fpsBoxClear;
        expectInViewAndClear("console");
        EXPECT_FALSE(box.intersects(boundsOf(consoleWidgets->consoleEdit))) << "the edit line";
        EXPECT_FALSE(box.intersects(boundsOf(consoleWidgets->consoleLinePanel))) << "the lines";
    }

    // Without the frame rate the console fills the view again.
    frameFooterHeight = 0;
    showFPS = false;
    Console::draw();
    displayFrame(0);
    EXPECT_EQ(consoleWidgets->consoleForm.getSize().y, view.y - 10);
}

// A Dear ImGui window (the game's host, settings and game-over windows are) in the bottom right
// corner of the window sends the frame rate to the bottom left.
TEST_P(FrameRateDisplay, StandsClearOfDearImGuiWindows)
{
    ASSERT_TRUE(ImGui::SFML::Init(*renderWindow));
    ImGui::GetIO().IniFilename = nullptr;
    imguiEnabled = true;
    ImGui::SFML::Update(*renderWindow, sf::seconds(1.0f / 60));
    const sf::Vector2u pixels = renderWindow->getSize();
    ImGui::SetNextWindowPos(ImVec2(float(pixels.x) - 300, float(pixels.y) - 200));
    ImGui::SetNextWindowSize(ImVec2(290, 190));
    ImGui::Begin("Bottom right");
    ImGui::Text("Launch");
    ImGui::End();
    frameTime = 1.0f / 60;
    displayFrame(0);
    box = fpsBoxShown;
    clear = fpsBoxClear;
    ImGui::SFML::Render(*renderWindow);
    ImGui::SFML::Shutdown();
    imguiEnabled = false;
    expectInViewAndClear("an ImGui window");
    const sf::Vector2f windowTopLeft = renderWindow->mapPixelToCoords({int(pixels.x) - 300, int(pixels.y) - 200});
    EXPECT_LT(box.left + box.width, windowTopLeft.x) << "left of the window";
}

// Each dialog opened over a picture of its own and over the menu, whose footer bar the frame
// rate stands above.
TEST_P(FrameRateDisplay, StandsClearOfTheDialogs)
{
    for (const float footer : {0.0f, coolMenuFooterHeight}) {
    SCOPED_TRACE(footer > 0 ? "over the menu" : "over a picture");
    frameFooterHeight = footer;
    {
        DialogScript script;
        seeAtTick4(script, sf::Keyboard::Enter);
        showTextFile(TVL_GAME_DIR "/tvl.txt", "", "Torvale Documentation");
        expectInViewAndClear("the documentation");
    }
    {
        FileDialog dialog;
        dialog.create();
        ASSERT_TRUE(dialog.created);
        dialog.setPath(std::filesystem::temp_directory_path().string() + "/");
        dialog.addMusicFileTypes();
        DialogScript script;
        seeAtTick4(script, sf::Keyboard::Escape);
        EXPECT_EQ(dialog.showModal(), 0);
        expectInViewAndClear("the file dialog");
        for (Component* part : {static_cast<Component*>(&dialog.fileNameEdit), static_cast<Component*>(&dialog.okButton),
                                static_cast<Component*>(&dialog.cancelButton), static_cast<Component*>(&dialog.fileList)})
            EXPECT_FALSE(box.intersects(boundsOf(*part))) << boundsOf(*part).left << ", " << boundsOf(*part).top;
    }
    {
        fullscreenModeSource = [](int index) {
            return index == 0 ? sf::VideoMode(1920, 1080, 32) : index == 1 ? sf::VideoMode(800, 600, 32)
                                                                           : sf::VideoMode(0, 0, 0);
        };
        DisplayModeChoice mode{1, 2, false};
        DialogScript script;
        seeAtTick4(script, sf::Keyboard::Escape);
        EXPECT_EQ(showDisplayModeDialog(mode), 0);
        expectInViewAndClear("the display modes");
    }
    {
        DialogScript script;
        seeAtTick4(script, sf::Keyboard::Enter);
        showMessage("A message long enough to be wrapped onto a second row of the message window's text, and "
                    "then onto a third one at the smallest size");
        expectInViewAndClear("a message");
    }
    {
        std::string value = "127.0.0.1";
        DialogScript script;
        seeAtTick4(script, sf::Keyboard::Escape);
        EXPECT_EQ(showInputDialog(value, "", "Enter Remote Host Address"), 0);
        expectInViewAndClear("a text input");
    }
    }
    frameFooterHeight = 0;
}

// The Audio Panel, in the game and over the menu.
TEST_P(FrameRateDisplay, StandsClearOfTheAudioPanel)
{
    ASSERT_TRUE(Audio::init());
    AudioPanel::build();
    for (const float footer : {0.0f, coolMenuFooterHeight}) {
        SCOPED_TRACE(footer > 0 ? "over the menu" : "over a picture");
        frameFooterHeight = footer;
        DialogScript script;
        seeAtTick4(script, sf::Keyboard::Escape);
        AudioPanel::showModal();
        expectInViewAndClear("the Audio Panel");
    }
    Audio::shutdown();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameRateDisplay,
                         testing::Values(ViewSize{640, 480, false}, ViewSize{800, 600, false},
                                         ViewSize{1280, 720, false}, ViewSize{1280, 1024, true}),
                         [](const testing::TestParamInfo<ViewSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height)
                                  + (info.param.emulated ? "_emulating_640x480" : "");
                         });

} // namespace

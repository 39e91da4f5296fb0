#include "graphics/ImGuiBackend.h"

#include <SFML/Graphics.hpp>

#include "support/Display.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

sf::Event mouseButton(sf::Event::EventType type, int x, int y)
{
    sf::Event e;
    e.type = type;
    e.mouseButton.button = sf::Mouse::Left;
    e.mouseButton.x = x;
    e.mouseButton.y = y;
    return e;
}

sf::Event key(sf::Event::EventType type, sf::Keyboard::Key code)
{
    sf::Event e;
    e.type = type;
    e.key = {code, false, false, false, false};
    return e;
}

sf::Event typed(sf::Uint32 unicode)
{
    sf::Event e;
    e.type = sf::Event::TextEntered;
    e.text.unicode = unicode;
    return e;
}

TEST(ImGuiBackendDisplay, DrawsAWindowOverTheFrameAndKeepsSfmlState)
{
    REQUIRE_DISPLAY();
    sf::RenderWindow window(sf::VideoMode(320, 240), "imgui test");
    ASSERT_TRUE(ImGui::SFML::Init(window));
    ImGui::GetIO().IniFilename = nullptr;

    // A click whose press and release fall in one frame still reaches ImGui, and so do the
    // characters typed after it, control codes left out.
    ImGui::SFML::ProcessEvent(window, mouseButton(sf::Event::MouseButtonPressed, 5, 6));
    ImGui::SFML::ProcessEvent(window, mouseButton(sf::Event::MouseButtonReleased, 5, 6));
    for (sf::Uint32 c : {sf::Uint32('a'), sf::Uint32(127), sf::Uint32(1), sf::Uint32('b')})
        ImGui::SFML::ProcessEvent(window, typed(c));
    ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
    const ImGuiIO& io = ImGui::GetIO();
    EXPECT_EQ(io.DisplaySize.x, 320.0f);
    EXPECT_EQ(io.DisplaySize.y, 240.0f);
    EXPECT_TRUE(io.MouseDown[0]);
    EXPECT_EQ(io.MousePos.x, 5.0f);

    ImGui::SetNextWindowPos(ImVec2(100, 100));
    ImGui::SetNextWindowSize(ImVec2(120, 80));
    ImGui::Begin("Probe");
    ImGui::Text("Hello");
    ImGui::End();

    window.clear(sf::Color::Black);
    ImGui::SFML::Render(window);
    // SFML drawing after ImGui must still work: its state cache and GL agree again.
    sf::RectangleShape marker(sf::Vector2f(10.0f, 10.0f));
    marker.setFillColor(sf::Color::Red);
    window.draw(marker);

    sf::Texture shot;
    ASSERT_TRUE(shot.create(320, 240));
    shot.update(window);
    const sf::Image image = shot.copyToImage();
    window.display();

    EXPECT_EQ(image.getPixel(5, 5), sf::Color::Red);
    EXPECT_EQ(image.getPixel(300, 20), sf::Color::Black);
    const sf::Color inside = image.getPixel(150, 150); // the window's translucent background
    EXPECT_NE(inside, sf::Color::Black);

    // The next frame sees the button released and the characters.
    ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
    EXPECT_FALSE(ImGui::GetIO().MouseDown[0]);
    ASSERT_EQ(io.InputQueueCharacters.Size, 2);
    EXPECT_EQ(io.InputQueueCharacters[0], 'a');
    EXPECT_EQ(io.InputQueueCharacters[1], 'b');
    ImGui::SFML::Render(window);
    ImGui::SFML::Shutdown();
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

// Fonts added after start-up are rasterised by the next frame, not when they are added: the
// first frame shows no ImGui and does not wait for them.
TEST(ImGuiBackendDisplay, AddedFontsAreBuiltByTheNextFrame)
{
    REQUIRE_DISPLAY();
    sf::RenderWindow window(sf::VideoMode(320, 240), "imgui fonts test");
    ASSERT_TRUE(ImGui::SFML::Init(window, false));
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();
    ImGui::SFML::UpdateFontTexture();
    EXPECT_EQ(io.Fonts->TexID, nullptr);

    ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
    EXPECT_TRUE(io.Fonts->IsBuilt());
    EXPECT_NE(io.Fonts->TexID, nullptr);
    ImGui::SetNextWindowPos(ImVec2(10, 10));
    ImGui::Begin("Fonts");
    ImGui::Text("Hello");
    ImGui::End();
    window.clear(sf::Color::Black);
    ImGui::SFML::Render(window);
    window.display();
    ImGui::SFML::Shutdown();
}

// Ends the backend however the test leaves.
struct Stopped {
    ~Stopped() { ImGui::SFML::Shutdown(); }
};

// Events written as words: "+Return" presses, "-Return" releases, "'5" types a character,
// "+Mouse" and "-Mouse" press and release the left button.
void feed(sf::Window& window, const std::string& events)
{
    const std::map<std::string, sf::Keyboard::Key> keys = {
        {"Return", sf::Keyboard::Enter}, {"Space", sf::Keyboard::Space}, {"Down", sf::Keyboard::Down},
        {"Tab", sf::Keyboard::Tab},      {"Num1", sf::Keyboard::Num1},   {"Num5", sf::Keyboard::Num5},
        {"Ctrl", sf::Keyboard::LControl}, {"A", sf::Keyboard::A}};
    std::istringstream words(events);
    std::string word;
    while (words >> word) {
        const std::string name = word.substr(1);
        if (word[0] == '\'')
            ImGui::SFML::ProcessEvent(window, typed(static_cast<sf::Uint32>(name.at(0))));
        else if (name == "Mouse")
            ImGui::SFML::ProcessEvent(window, mouseButton(word[0] == '+' ? sf::Event::MouseButtonPressed
                                                                         : sf::Event::MouseButtonReleased, 5, 6));
        else
            ImGui::SFML::ProcessEvent(window, key(word[0] == '+' ? sf::Event::KeyPressed : sf::Event::KeyReleased,
                                                  keys.at(name)));
    }
}

// What one ImGui frame sees, written as words: the keys down (a new press marked "!"), the
// button, "ctrl" for the modifier and the characters typed, e.g. "Return! '1".
std::string seen()
{
    const std::pair<const char*, sf::Keyboard::Key> keys[] = {
        {"Ctrl", sf::Keyboard::LControl}, {"A", sf::Keyboard::A},       {"Down", sf::Keyboard::Down},
        {"Num1", sf::Keyboard::Num1},     {"Num5", sf::Keyboard::Num5}, {"Return", sf::Keyboard::Enter},
        {"Space", sf::Keyboard::Space},   {"Tab", sf::Keyboard::Tab}};
    const ImGuiIO& io = ImGui::GetIO();
    std::string out;
    const auto add = [&out](const std::string& word) { out += (out.empty() ? "" : " ") + word; };
    for (const auto& [name, code] : keys)
        if (io.KeysDown[code])
            add(std::string(name) + (ImGui::IsKeyPressed(code, false) ? "!" : ""));
    if (io.MouseDown[0])
        add(ImGui::IsMouseClicked(0) ? "Mouse!" : "Mouse");
    if (io.KeyCtrl)
        add("ctrl");
    for (ImWchar c : io.InputQueueCharacters)
        add("'" + std::string(1, static_cast<char>(c)));
    return out;
}

// Events that came between two frames reach ImGui one frame at a time, in their order: each
// frame changes a key at most once and takes one press at most.
TEST(ImGuiBackendDisplay, EventsBetweenTwoFramesReachImGuiInOrder)
{
    REQUIRE_DISPLAY();
    struct Case {
        const char* events;
        std::vector<std::string> frames; // what the frames after them see, then one that sees nothing
    };
    const Case cases[] = {
        {"+Space -Space", {"Space!"}},
        {"+Return -Return +Return -Return", {"Return!", "", "Return!"}},
        {"+Down -Down +Space -Space", {"Down!", "Space!"}},
        {"+Down +Space -Space -Down", {"Down!", "Down Space!"}},
        {"+Num1 '1 -Num1 +Num5 '5 -Num5", {"Num1! '1", "Num5! '5"}},
        {"'2 '5 +Return -Return", {"Return! '2 '5"}},
        {"+Ctrl +A -A -Ctrl", {"Ctrl! ctrl", "Ctrl A! ctrl"}},
        {"+Down +Down +Down -Down", {"Down!"}}, // the window system's repeats of a held key
        {"+Mouse -Mouse +Mouse -Mouse", {"Mouse!", "", "Mouse!"}},
        // ImGui moves the focus for a Tab a frame after its press: that frame takes nothing new.
        {"+Tab -Tab +Num1 '1 -Num1 +Return -Return +Return -Return",
         {"Tab!", "Tab", "Num1! '1", "Return!", "", "Return!"}},
    };
    sf::RenderWindow window(sf::VideoMode(320, 240), "imgui order test");
    ASSERT_TRUE(ImGui::SFML::Init(window));
    const Stopped stopped;
    ImGui::GetIO().IniFilename = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        feed(window, c.events);
        std::vector<std::string> frames;
        for (;;) {
            ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
            frames.push_back(seen());
            ImGui::SFML::Render(window);
            if (frames.back().empty() && (frames.size() > 1 && frames[frames.size() - 2].empty()))
                break;
            ASSERT_LT(frames.size(), 20u);
        }
        frames.resize(frames.size() - 2); // the two that saw nothing
        std::vector<std::string> expected = c.frames;
        while (!expected.empty() && expected.back().empty())
            expected.pop_back();
        EXPECT_EQ(frames, expected);
    }
}

// A window acts on the presses that came after it opened, each once: one opened by a key the
// program read itself starts from what was received, one opened from ImGui from what ImGui was fed.
TEST(ImGuiBackendDisplay, APressCountsForAWindowOnlyWhenItCameAfterTheMark)
{
    REQUIRE_DISPLAY();
    sf::RenderWindow window(sf::VideoMode(320, 240), "imgui mark test");
    ASSERT_TRUE(ImGui::SFML::Init(window));
    const Stopped stopped;
    ImGui::GetIO().IniFilename = nullptr;
    feed(window, "+Return -Return");
    const uint32_t received = ImGui::SFML::ReceivedInput();
    feed(window, "+Return -Return");
    ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
    const uint32_t fed = ImGui::SFML::FedInput();
    EXPECT_TRUE(ImGui::IsKeyPressed(sf::Keyboard::Enter, false));
    EXPECT_FALSE(ImGui::SFML::TakeKeyPress(sf::Keyboard::Enter, received));
    ImGui::SFML::Render(window);
    // Fed up to the first press, whose release waits for the next frame.
    EXPECT_LT(fed, received);
    for (bool pressed : {false, true, false}) {
        ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
        EXPECT_EQ(ImGui::SFML::TakeKeyPress(sf::Keyboard::Enter, fed), pressed);
        // Taken once, though a loop runs again in the same ImGui frame.
        EXPECT_FALSE(ImGui::SFML::TakeKeyPress(sf::Keyboard::Enter, fed));
        ImGui::SFML::Render(window);
    }
    EXPECT_EQ(ImGui::SFML::FedInput(), ImGui::SFML::ReceivedInput());

    // A window opened by a key the program read drops what ImGui has still to take: the keys
    // pressed before it, and one held through it until its release.
    feed(window, "+Return -Return +Down");
    EXPECT_EQ(ImGui::SFML::DropWaitingInput(), ImGui::SFML::ReceivedInput());
    EXPECT_EQ(ImGui::SFML::FedInput(), ImGui::SFML::ReceivedInput());
    ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
    EXPECT_EQ(seen(), "");
    ImGui::SFML::Render(window);
    feed(window, "-Down +Space -Space");
    ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
    EXPECT_EQ(seen(), "Space!");
    ImGui::SFML::Render(window);
    ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
    EXPECT_EQ(seen(), "");
    ImGui::SFML::Render(window);

    // A window about to open or close holds the next frame's input back.
    feed(window, "+Space -Space");
    ImGui::SFML::HoldInput();
    ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
    EXPECT_EQ(seen(), "");
    ImGui::SFML::Render(window);
    ImGui::SFML::Update(window, sf::seconds(1.0f / 60.0f));
    EXPECT_EQ(seen(), "Space!");
    ImGui::SFML::Render(window);
}

} // namespace

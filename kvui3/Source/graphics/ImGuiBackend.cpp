#include "graphics/ImGuiBackend.h"

#include "core/Framework.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include <imgui.h>
#include <backends/imgui_impl_opengl2.h>

#include <cfloat>
#include <cstdint>

namespace ImGui {
namespace SFML {

namespace {

constexpr int mouseButtons = sf::Mouse::ButtonCount; // 5, in ImGui's order (left, right, middle, x1, x2)
static_assert(mouseButtons <= static_cast<int>(sizeof(ImGuiIO::MouseDown) / sizeof(bool)));
static_assert(sf::Keyboard::KeyCount <= static_cast<int>(sizeof(ImGuiIO::KeysDown) / sizeof(bool)));

// One window event ImGui still has to be fed.
struct Change {
    enum Kind : uint8_t { Key, Button, Character, Pointer } kind = Key;
    bool down = false;   // Key, Button
    uint32_t code = 0;   // the key, the button or the character
    ImVec2 at;           // Button, Pointer
    uint32_t serial = 0; // the event's place in the stream
};

// A burst of several hundred events waiting is more than a player makes; beyond it the oldest
// are fed at once, out of their frames.
constexpr int queueCapacity = 512;

struct BackendState {
    sf::RenderWindow* window = nullptr; // the one Init was given
    bool createdContext = false;
    bool rendererStarted = false;
    bool frameStarted = false;
    // ImGui 1.86 reads io.KeysDown and io.MouseDown once a frame: a key tapped twice between two
    // frames would be one press, and a key pressed with another lets ImGui order them. The events
    // wait here and each frame takes them in order, one change of a key or button and one press
    // at most.
    Change queue[queueCapacity];
    int head = 0, count = 0;
    uint32_t received = 0, fed = 0;
    uint32_t frame = 0;
    uint32_t tabPressedInFrame = 0;
    bool hold = false;
    bool keyDown[sf::Keyboard::KeyCount] = {};
    // As the last event about each key left it: an auto-repeat's press of a held key is no change.
    bool keyReceivedDown[sf::Keyboard::KeyCount] = {};
    uint32_t keyPressSerial[sf::Keyboard::KeyCount] = {};
    uint32_t keyTakenSerial[sf::Keyboard::KeyCount] = {};
    uint32_t keyChangedInFrame[sf::Keyboard::KeyCount] = {};
    // Held through a window's opening: ImGui sees them up until they are released.
    bool keyHidden[sf::Keyboard::KeyCount] = {};
    bool buttonHidden[mouseButtons] = {};
    bool buttonDown[mouseButtons] = {};
    uint32_t buttonChangedInFrame[mouseButtons] = {};
    ImVec2 pointer{-FLT_MAX, -FLT_MAX};
};

BackendState state;

void mapKeys(ImGuiIO& io)
{
    io.KeyMap[ImGuiKey_Tab] = sf::Keyboard::Tab;
    io.KeyMap[ImGuiKey_LeftArrow] = sf::Keyboard::Left;
    io.KeyMap[ImGuiKey_RightArrow] = sf::Keyboard::Right;
    io.KeyMap[ImGuiKey_UpArrow] = sf::Keyboard::Up;
    io.KeyMap[ImGuiKey_DownArrow] = sf::Keyboard::Down;
    io.KeyMap[ImGuiKey_PageUp] = sf::Keyboard::PageUp;
    io.KeyMap[ImGuiKey_PageDown] = sf::Keyboard::PageDown;
    io.KeyMap[ImGuiKey_Home] = sf::Keyboard::Home;
    io.KeyMap[ImGuiKey_End] = sf::Keyboard::End;
    io.KeyMap[ImGuiKey_Insert] = sf::Keyboard::Insert;
    io.KeyMap[ImGuiKey_Delete] = sf::Keyboard::Delete;
    io.KeyMap[ImGuiKey_Backspace] = sf::Keyboard::BackSpace;
    io.KeyMap[ImGuiKey_Space] = sf::Keyboard::Space;
    io.KeyMap[ImGuiKey_Enter] = sf::Keyboard::Enter;
    io.KeyMap[ImGuiKey_Escape] = sf::Keyboard::Escape;
    io.KeyMap[ImGuiKey_A] = sf::Keyboard::A;
    io.KeyMap[ImGuiKey_C] = sf::Keyboard::C;
    io.KeyMap[ImGuiKey_V] = sf::Keyboard::V;
    io.KeyMap[ImGuiKey_X] = sf::Keyboard::X;
    io.KeyMap[ImGuiKey_Y] = sf::Keyboard::Y;
    io.KeyMap[ImGuiKey_Z] = sf::Keyboard::Z;
}

void releaseInput()
{
    state.head = state.count = 0;
    state.fed = state.received;
    for (int i = 0; i < mouseButtons; ++i)
        state.buttonDown[i] = state.buttonHidden[i] = false;
    for (int i = 0; i < sf::Keyboard::KeyCount; ++i)
        state.keyDown[i] = state.keyHidden[i] = state.keyReceivedDown[i] = false;
}

void apply(const Change& change)
{
    switch (change.kind) {
    case Change::Key:
        if (state.keyHidden[change.code]) {
            state.keyHidden[change.code] = false;
            if (!change.down)
                break;
        }
        state.keyDown[change.code] = change.down;
        if (change.down)
            state.keyPressSerial[change.code] = change.serial;
        if (change.down && change.code == sf::Keyboard::Tab)
            state.tabPressedInFrame = state.frame;
        state.keyChangedInFrame[change.code] = state.frame;
        break;
    case Change::Button:
        if (state.buttonHidden[change.code]) {
            state.buttonHidden[change.code] = false;
            if (!change.down)
                break;
        }
        state.buttonDown[change.code] = change.down;
        state.buttonChangedInFrame[change.code] = state.frame;
        state.pointer = change.at;
        break;
    case Change::Character:
        ImGui::GetIO().AddInputCharacter(change.code);
        break;
    case Change::Pointer:
        state.pointer = change.at;
        break;
    }
    state.fed = change.serial;
}

void push(Change change)
{
    change.serial = ++state.received;
    // Pointer moves between two other events count only where they end.
    if (change.kind == Change::Pointer && state.count > 0) {
        Change& last = state.queue[(state.head + state.count - 1) % queueCapacity];
        if (last.kind == Change::Pointer) {
            last = change;
            return;
        }
    }
    if (state.count == queueCapacity) {
        apply(state.queue[state.head]);
        state.head = (state.head + 1) % queueCapacity;
        --state.count;
    }
    state.queue[(state.head + state.count) % queueCapacity] = change;
    ++state.count;
}

// This frame's share of the waiting events: in order, up to the first that would change a key or
// button a second time or press a second one.
void feedFrame()
{
    ++state.frame;
    if (state.hold) {
        state.hold = false;
        return;
    }
    // ImGui 1.86 moves the focus for a Tab in the frame after its press: what comes next (the
    // digits typed into the slider it opens) waits for that frame.
    if (state.tabPressedInFrame != 0 && state.tabPressedInFrame + 1 == state.frame)
        return;
    bool pressed = false;
    while (state.count > 0) {
        const Change& change = state.queue[state.head];
        if (change.kind == Change::Key || change.kind == Change::Button) {
            const uint32_t changed = change.kind == Change::Key ? state.keyChangedInFrame[change.code]
                                                                : state.buttonChangedInFrame[change.code];
            if (changed == state.frame || (change.down && pressed))
                break;
            pressed = pressed || change.down;
        }
        apply(change);
        state.head = (state.head + 1) % queueCapacity;
        --state.count;
    }
}

void beginFrame(sf::RenderWindow& window, sf::Time dt, bool feed)
{
    if (!ImGui::GetCurrentContext() || !state.rendererStarted)
        return;
    ImGuiIO& io = ImGui::GetIO();
    const sf::Vector2u size = window.getSize();
    io.DisplaySize = ImVec2(static_cast<float>(size.x), static_cast<float>(size.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    const float seconds = dt.asSeconds();
    io.DeltaTime = seconds > 0.0f ? seconds : 1.0f / 1000.0f;

    if (feed)
        feedFrame();
    io.MousePos = state.pointer;
    for (int i = 0; i < mouseButtons; ++i)
        io.MouseDown[i] = state.buttonDown[i];
    for (int i = 0; i < sf::Keyboard::KeyCount; ++i)
        io.KeysDown[i] = state.keyDown[i];
    io.KeyCtrl = io.KeysDown[sf::Keyboard::LControl] || io.KeysDown[sf::Keyboard::RControl];
    io.KeyShift = io.KeysDown[sf::Keyboard::LShift] || io.KeysDown[sf::Keyboard::RShift];
    io.KeyAlt = io.KeysDown[sf::Keyboard::LAlt] || io.KeysDown[sf::Keyboard::RAlt];
    io.KeySuper = io.KeysDown[sf::Keyboard::LSystem] || io.KeysDown[sf::Keyboard::RSystem];

    if (state.frameStarted)
        ImGui::EndFrame(); // a frame that was never rendered
    window.setActive(true);
    ImGui_ImplOpenGL2_NewFrame();
    ImGui::NewFrame();
    state.frameStarted = true;
}

// A frame begun before the window was made again, drawn on the new one, lands in the wrong place,
// and so does every frame after it: begin it again on the new window.
void restartFrame()
{
    // The input fed to the frame it replaces was the player's already: none is taken twice.
    if (state.window && state.frameStarted)
        beginFrame(*state.window, sf::Time::Zero, false);
}

} // namespace

bool Init(sf::RenderWindow& window, bool loadDefaultFont)
{
    if (!window.setActive(true))
        return false;
    if (!ImGui::GetCurrentContext()) {
        ImGui::CreateContext();
        state.createdContext = true;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.BackendPlatformName = "kvui3_sfml";
    mapKeys(io);
    if (loadDefaultFont)
        io.Fonts->AddFontDefault();
    releaseInput();
    state.window = &window;
    static bool followsDisplayMode = false;
    if (!followsDisplayMode) {
        followsDisplayMode = true;
        kv::displayModeChanged.subscribe(restartFrame);
    }
    state.rendererStarted = ImGui_ImplOpenGL2_Init();
    return state.rendererStarted;
}

void ProcessEvent(const sf::Window&, const sf::Event& event)
{
    if (!ImGui::GetCurrentContext())
        return;
    ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        if (event.key.code >= 0 && event.key.code < sf::Keyboard::KeyCount) {
            Change change;
            change.kind = Change::Key;
            change.down = event.type == sf::Event::KeyPressed;
            change.code = static_cast<uint32_t>(event.key.code);
            if (state.keyReceivedDown[change.code] == change.down)
                break;
            state.keyReceivedDown[change.code] = change.down;
            push(change);
        }
        break;
    case sf::Event::TextEntered:
        // X11 sends control codes (Delete 127, Ctrl+letters); text fields take none of them.
        if (event.text.unicode >= 32 && event.text.unicode != 127) {
            Change change;
            change.kind = Change::Character;
            change.code = event.text.unicode;
            push(change);
        }
        break;
    case sf::Event::MouseMoved: {
        Change change;
        change.kind = Change::Pointer;
        change.at = ImVec2(static_cast<float>(event.mouseMove.x), static_cast<float>(event.mouseMove.y));
        push(change);
        break;
    }
    case sf::Event::MouseLeft: {
        Change change;
        change.kind = Change::Pointer;
        change.at = ImVec2(-FLT_MAX, -FLT_MAX);
        push(change);
        break;
    }
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased: {
        const int button = event.mouseButton.button;
        if (button < 0 || button >= mouseButtons)
            break;
        Change change;
        change.kind = Change::Button;
        change.down = event.type == sf::Event::MouseButtonPressed;
        change.code = static_cast<uint32_t>(button);
        change.at = ImVec2(static_cast<float>(event.mouseButton.x), static_cast<float>(event.mouseButton.y));
        push(change);
        break;
    }
    case sf::Event::MouseWheelScrolled:
        if (event.mouseWheelScroll.wheel == sf::Mouse::HorizontalWheel)
            io.MouseWheelH += event.mouseWheelScroll.delta;
        else
            io.MouseWheel += event.mouseWheelScroll.delta;
        break;
    case sf::Event::LostFocus:
        releaseInput();
        io.AddFocusEvent(false);
        break;
    case sf::Event::GainedFocus:
        io.AddFocusEvent(true);
        break;
    default:
        break;
    }
}

void Update(sf::RenderWindow& window, sf::Time dt)
{
    beginFrame(window, dt, true);
}

void HoldInput()
{
    state.hold = true;
}

uint32_t DropWaitingInput()
{
    bool keyDown[sf::Keyboard::KeyCount], buttonDown[mouseButtons];
    for (int i = 0; i < sf::Keyboard::KeyCount; ++i)
        keyDown[i] = state.keyDown[i] || state.keyHidden[i];
    for (int i = 0; i < mouseButtons; ++i)
        buttonDown[i] = state.buttonDown[i] || state.buttonHidden[i];
    for (; state.count > 0; --state.count, state.head = (state.head + 1) % queueCapacity) {
        const Change& change = state.queue[state.head];
        if (change.kind == Change::Key)
            keyDown[change.code] = change.down;
        else if (change.kind == Change::Button)
            buttonDown[change.code] = change.down;
        if (change.kind == Change::Button || change.kind == Change::Pointer)
            state.pointer = change.at;
    }
    // A key ImGui saw pressed stays as it was; one pressed since is hidden until its release.
    for (int i = 0; i < sf::Keyboard::KeyCount; ++i) {
        state.keyHidden[i] = keyDown[i] && !state.keyDown[i];
        state.keyDown[i] = state.keyDown[i] && keyDown[i];
    }
    for (int i = 0; i < mouseButtons; ++i) {
        state.buttonHidden[i] = buttonDown[i] && !state.buttonDown[i];
        state.buttonDown[i] = state.buttonDown[i] && buttonDown[i];
    }
    state.fed = state.received;
    return state.received;
}

uint32_t ReceivedInput()
{
    return state.received;
}

uint32_t FedInput()
{
    return state.fed;
}

bool TakeKeyPress(int key, uint32_t mark)
{
    if (!ImGui::GetCurrentContext() || key < 0 || key >= sf::Keyboard::KeyCount)
        return false;
    const uint32_t press = state.keyPressSerial[key];
    if (!ImGui::IsKeyPressed(key, false) || press <= mark || press <= state.keyTakenSerial[key])
        return false;
    state.keyTakenSerial[key] = press;
    return true;
}

void Render(sf::RenderTarget& target)
{
    if (!state.frameStarted)
        return;
    state.frameStarted = false;
    ImGui::Render();
    // Most frames show no ImGui window; resetting and saving SFML's GL states for nothing
    // would cost a dozen binds.
    ImDrawData* data = ImGui::GetDrawData();
    if (!data || data->TotalVtxCount == 0)
        return;
    if (!target.setActive(true))
        return;
    // Start from SFML's known state so that its state cache matches GL again after the pop.
    target.resetGLStates();
    target.pushGLStates();
    ImGui_ImplOpenGL2_RenderDrawData(data);
    target.popGLStates();
}

void Shutdown()
{
    if (!ImGui::GetCurrentContext())
        return;
    if (state.frameStarted)
        ImGui::EndFrame();
    if (state.rendererStarted)
        ImGui_ImplOpenGL2_Shutdown();
    if (state.createdContext)
        ImGui::DestroyContext();
    state = BackendState{};
}

void UpdateFontTexture()
{
    if (!ImGui::GetCurrentContext() || !state.rendererStarted)
        return;
    ImGui_ImplOpenGL2_DestroyFontsTexture(); // ImGui_ImplOpenGL2_NewFrame makes it again
}

} // namespace SFML
} // namespace ImGui

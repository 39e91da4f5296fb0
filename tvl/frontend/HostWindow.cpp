#include "frontend/HostWindow.h"
#include "frontend/WindowParts.h"

#include "app/Compositor.h"
#include "app/WindowLog.h"
#include "assets/GameAssets.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "dialogs/ModalBackdrop.h"
#include "frontend/GameLoop.h"
#include "frontend/GameSettingsWindow.h"
#include "frontend/MapCarousel.h"
#include "graphics/ImGuiBackend.h"
#include "platform/FileSystem.h"
#include "sim/GameState.h"
#include "sim/ProgramState.h"

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace tvl {

namespace {

constexpr float buttonWidth = 150;

void loadPreview(sf::Texture& preview, int map)
{
    preview = sf::Texture();
    if (map < 0 || static_cast<std::size_t>(map) >= mapList.mapListEntries.size())
        return;
    const MapListEntry& entry = mapList.mapListEntries[static_cast<std::size_t>(map)];
    if (!preview.loadFromFile(kv::resolvePath(previewPath(entry.mapFilename))))
        preview = sf::Texture();
    preview.setSmooth(true);
}

// The preview at its own size, or scaled down into room with its shape kept.
void showPreview(const sf::Texture& preview, ImVec2 room)
{
    const sf::Vector2u size = preview.getSize();
    if (size.x == 0 || size.y == 0 || room.x <= 0 || room.y <= 0)
        return;
    const float scale = std::min({1.0f, room.x / static_cast<float>(size.x), room.y / static_cast<float>(size.y)});
    ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(preview.getNativeHandle())),
                 ImVec2(static_cast<float>(size.x) * scale, static_cast<float>(size.y) * scale));
}

// Where the keyboard leaves the map list for: the list as a whole (Up on the first map), Max
// Players (Down on the last) or Max Players as a box for typing (Tab). ImGui 1.86 keeps arrows
// and Tab inside a list once Space entered it.
enum class ListExit { None, ToList, ToMaxPlayers, ToMaxPlayersTyping };

// Inside the list, after its maps; navItem is the map the keyboard is on, -1 for none.
ListExit listExit(int navItem, int count)
{
    if (!ImGui::IsWindowFocused())
        return ListExit::None;
    if (ImGui::IsKeyPressed(sf::Keyboard::Tab, false))
        return ListExit::ToMaxPlayersTyping;
    if (navItem == 0 && ImGui::IsKeyPressed(sf::Keyboard::Up))
        return ListExit::ToList;
    if (navItem == count - 1 && ImGui::IsKeyPressed(sf::Keyboard::Down))
        return ListExit::ToMaxPlayers;
    return ListExit::None;
}

// Puts the keyboard's place on item id of the current window, at rect (screen pixels), shown as
// after an arrow key.
void navigateTo(ImGuiID id, const ImRect& rect)
{
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGui::FocusWindow(window);
    const ImVec2 min(rect.Min.x - window->Pos.x, rect.Min.y - window->Pos.y);
    const ImVec2 max(rect.Max.x - window->Pos.x, rect.Max.y - window->Pos.y);
    ImGui::SetNavID(id, ImGuiNavLayer_Main, window->DC.NavFocusScopeIdCurrent, ImRect(min, max));
    ImGuiContext& g = *ImGui::GetCurrentContext();
    g.NavDisableHighlight = false;
    g.NavDisableMouseHover = g.NavMousePosDirty = true;
}

// The window's frames until Cancel (nothing) or Launch (the chosen map's file).
std::optional<std::string> chooseHostMap()
{
    // Opened by a key or click the program read itself: the input ImGui has still to take came before.
    const uint32_t keysAfter = ImGui::SFML::DropWaitingInput();
    kv::ModalScope scope;
    ImGuiKeysInOrder keysInOrder;
    kv::ModalBackdrop backdrop;
    backdrop.capture();
    const std::vector<MapListEntry>& maps = mapList.mapListEntries;
    const bool haveMaps = !maps.empty();
    int selected = findMapIndex(maps, program.gameSettings.serverMap);
    sf::Texture preview;
    loadPreview(preview, selected);
    kv::WindowLog log("Start Network Game Server");
    for (;;) {
        kv::drawModalBackground(backdrop);
        const ImGuiIO& io = ImGui::GetIO();
        // Never larger than the window, so the bottom row stays on screen in the smallest mode,
        // and above the frame rate's room, which it would otherwise fill there.
        const float room = frameRateRoomPixels();
        const ImVec2 size(std::min(600.0f, io.DisplaySize.x - 20), std::min(500.0f, io.DisplaySize.y - 20 - room));
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, (io.DisplaySize.y - room) / 2), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
        ImGui::SetNextWindowSize(size, ImGuiCond_Always);
        // Enter and Escape that end typing into Max Players are its own.
        const bool busy = imguiTyping();
        bool openSettings = false, cancel = false, launch = false;
        uint32_t settingsKeysAfter = 0;
        if (ImGui::Begin("Start Network Game Server", nullptr,
                         frontendImGuiFlags() | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
            ImGui::TextUnformatted("Maps");
            // Room under the list for what follows it: four lines of text, three rows of
            // controls and two separators.
            const float below = 4 * ImGui::GetTextLineHeightWithSpacing() + 3 * ImGui::GetFrameHeightWithSpacing() +
                                2 * ImGui::GetStyle().ItemSpacing.y;
            const float listHeight = std::max(ImGui::GetContentRegionAvail().y - below, 3 * ImGui::GetFrameHeight());
            ListExit leave = ListExit::None;
            ImGuiWindow* listWindow = nullptr;
            if (!haveMaps) {
                ImGui::TextUnformatted("No maps");
            } else {
                if (ImGui::BeginListBox("##MapSelection", ImVec2(220, listHeight))) {
                    const int count = static_cast<int>(maps.size());
                    int navItem = -1;
                    for (int i = 0; i < count; i++) {
                        ImGui::PushID(i);
                        if (ImGui::Selectable(maps[static_cast<std::size_t>(i)].title.c_str(), i == selected) &&
                            i != selected) {
                            selected = i;
                            loadPreview(preview, selected);
                        }
                        if (ImGui::IsItemFocused())
                            navItem = i;
                        ImGui::PopID();
                    }
                    leave = listExit(navItem, count);
                    listWindow = ImGui::GetCurrentWindow();
                    ImGui::EndListBox();
                }
                if (leave == ListExit::ToList && listWindow)
                    navigateTo(listWindow->ChildId, listWindow->Rect());
                ImGui::SameLine();
                ImGui::BeginGroup();
                const MapListEntry& map = maps[static_cast<std::size_t>(selected)];
                ImGui::Text("%u by %u", map.width, map.height);
                showPreview(preview, ImVec2(ImGui::GetContentRegionAvail().x,
                                            listHeight - ImGui::GetTextLineHeightWithSpacing()));
                ImGui::EndGroup();
            }
            ImGui::TextUnformatted("Max Players");
            if (leave == ListExit::ToMaxPlayersTyping)
                ImGui::SetKeyboardFocusHere();
            ImGui::SliderInt("##MaxPlayers", &program.gameSettings.maxNetPlayers, 2, 8, "%d",
                             ImGuiSliderFlags_AlwaysClamp);
            // Where the keyboard starts, also when the window opens again: the list, once used,
            // would come first otherwise.
            ImGui::SetItemDefaultFocus();
            if (leave == ListExit::ToMaxPlayers)
                navigateTo(ImGui::GetItemID(), ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax()));
            ImGui::Separator();
            ImGui::Text("Skill: %s", skillName(program.gameSettings.skillLevel).c_str());
            ImGui::Text("Tokens: %d", program.gameSettings.tokensCount);
            ImGui::Text("Items Density: %s", itemsDensityName(program.gameSettings.itemsDensity).c_str());
            openSettings = ImGui::Button("Change Game Settings");
            // What ImGui was fed up to the press that opens it: the keys after are the settings'.
            settingsKeysAfter = ImGui::SFML::FedInput();
            ImGui::Separator();
            cancel = ImGui::Button("Cancel", ImVec2(buttonWidth, 0));
            ImGui::SameLine();
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - buttonWidth);
            ImGui::BeginDisabled(!haveMaps);
            launch = ImGui::Button("Launch", ImVec2(buttonWidth, 0));
            ImGui::EndDisabled();
            log.settled(imguiWindowArea());
        }
        ImGui::End();
        cancel = (imguiKeyTaken(sf::Keyboard::Escape, keysAfter) && !busy) || cancel;
        launch = haveMaps && ((imguiKeyTaken(sf::Keyboard::Enter, keysAfter) && !busy) || launch);
        if (openSettings)
            ImGui::SFML::HoldInput();
        kv::displayFrame(0);
        if (cancel)
            return std::nullopt;
        if (launch)
            return maps[static_cast<std::size_t>(selected)].mapFilename;
        // Opened between frames: one ImGui window loop never runs inside another's Begin.
        if (openSettings)
            gameSettingsWindow(settingsKeysAfter);
    }
}

} // namespace

int findMapIndex(const std::vector<MapListEntry>& maps, const std::string& mapFile)
{
    const auto found = std::find_if(maps.begin(), maps.end(),
                                    [&](const MapListEntry& map) { return map.mapFilename == mapFile; });
    return found == maps.end() ? 0 : static_cast<int>(found - maps.begin());
}

bool startServer(const std::string& mapFile, bool (*bind)(uint16_t))
{
    program.gameSettings.serverMap = mapFile;
    netGame.serverAddress = NetAddress{};
    const int32_t port = program.gameSettings.localServerPort;
    if (port < 1 || port > 65535 || !bind(static_cast<uint16_t>(port))) {
        kv::printError("Failed to start server on UDP port " + std::to_string(port));
        return false;
    }
    printNetworkEvent("Local server listening on UDP port " + std::to_string(port));
    program.netRole = ServerRole;
    return true;
}

void hostServerWindow()
{
    if (!kv::imguiEnabled || !frontendWindowOpen())
        return;
    const std::optional<std::string> mapFile = chooseHostMap();
    if (!mapFile || !startServer(*mapFile))
        return;
    const GameSettings& settings = program.gameSettings;
    const GameStartSettings start{settings.tokensCount, settings.skillLevel, settings.itemsDensity};
    playGame(MultiplayerGame, *mapFile, start);
}

} // namespace tvl

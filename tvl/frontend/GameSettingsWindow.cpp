/*
 * Runs the modal game settings window. It copies program.gameSettings into a GameSettingsEdit and
 * then, on each pass of its loop, draws the backdrop, a two-column table (skill combo, tokens
 * slider, density combo) and Save and Cancel buttons. It then reads Enter and Escape from the
 * input after keysAfter. Save writes the copies back through GameSettingsEdit::save, which clamps
 * each one, while Cancel leaves the settings untouched. Either way ImGui's input is held before
 * the last frame.
 */
#include "frontend/GameSettingsWindow.h"
#include "frontend/WindowParts.h"

#include "app/Compositor.h"
#include "app/WindowLog.h"
#include "core/Framework.h"
#include "dialogs/ModalBackdrop.h"
#include "graphics/ImGuiBackend.h"
#include "sim/ProgramState.h"

#include <SFML/Window/Keyboard.hpp>
#include <imgui.h>

#include <algorithm>

namespace tvl {

namespace {

// A setting's value is its index here: skill 0..2 and density 0..4, the same ranges save clamps
// to.
const char* const skillNames[] = {"Easy", "Normal", "Hard"};
const char* const densityNames[] = {"None", "Low", "Medium", "High", "Ultra"};

void settingRow(const char* caption)
{
    // Starts a row with the caption in the first column and leaves the cursor in the second for
    // the control that follows.
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(caption);
    ImGui::TableNextColumn();
    // A fixed width: the default one follows the window, which here follows its contents.
    ImGui::SetNextItemWidth(200);
}

} // namespace

GameSettingsEdit GameSettingsEdit::from(const GameSettings& settings)
{
    // The braces fill the fields in declaration order: skill, tokens, density.
    return {settings.skillLevel, settings.tokensCount, settings.itemsDensity};
}

void GameSettingsEdit::save(GameSettings& settings) const
{
    settings.skillLevel = std::clamp(skillLevel, 0, 2);
    settings.tokensCount = std::clamp(tokensCount, 1, 500);
    settings.itemsDensity = std::clamp(itemsDensity, 0, 4);
}

void gameSettingsWindow()
{
    // The no-argument form drops ImGui's waiting input and uses the place that call returns as
    // keysAfter.
    if (kv::imguiEnabled)
        gameSettingsWindow(ImGui::SFML::DropWaitingInput());
}

void gameSettingsWindow(uint32_t keysAfter)
{
    if (!kv::imguiEnabled || !frontendWindowOpen())
        return;
    kv::ModalScope scope;
    ImGuiKeysInOrder keysInOrder;
    kv::ModalBackdrop backdrop;
    backdrop.capture();
    GameSettingsEdit edit = GameSettingsEdit::from(program.gameSettings);
    kv::WindowLog log("Game Settings");
    for (;;) {
        kv::drawModalBackground(backdrop);
        const ImGuiIO& io = ImGui::GetIO();
        // Enter and Escape that end typing into the slider, or close a combo's list, are theirs.
        const bool busy = imguiTyping() || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
        bool save = false, cancel = false;
        if (ImGui::Begin("Game Settings", nullptr, frontendImGuiFlags() | ImGuiWindowFlags_AlwaysAutoResize)) {
            if (ImGui::BeginTable("##SettingsTable", 2, ImGuiTableFlags_SizingFixedFit)) {
                settingRow("Skill");
                ImGui::Combo("##SkillCombo", &edit.skillLevel, skillNames, IM_ARRAYSIZE(skillNames));
                settingRow("Tokens");
                // The slider offers only 5..50, a narrower range than the 1..500 that save
                // accepts.
                ImGui::SliderInt("##TokensSlider", &edit.tokensCount, 5, 50, "%d", ImGuiSliderFlags_AlwaysClamp);
                settingRow("Items Density");
                ImGui::Combo("##ItemDensityCombo", &edit.itemsDensity, densityNames, IM_ARRAYSIZE(densityNames));
                ImGui::EndTable();
            }
            ImGui::Separator();
            save = ImGui::Button("Save", ImVec2(150, 0));
            ImGui::SameLine();
            cancel = ImGui::Button("Cancel", ImVec2(150, 0));
            log.settled(imguiWindowArea());
        }
        ImGui::End();
        // Escape and Enter count only while nothing is being typed and no popup is open; a click
        // on a button counts regardless.
        cancel = (imguiKeyTaken(sf::Keyboard::Escape, keysAfter) && !busy) || cancel;
        save = (imguiKeyTaken(sf::Keyboard::Enter, keysAfter) && !busy) || save;
        // The window it goes back to takes the keys that follow.
        if (cancel || save)
            ImGui::SFML::HoldInput();
        // The frame that carries the decision is displayed before the loop returns.
        kv::displayFrame(0);
        // Cancel is checked first, so Escape and Enter in the same frame save nothing.
        if (cancel)
            return;
        if (save) {
            edit.save(program.gameSettings);
            return;
        }
    }
}

} // namespace tvl

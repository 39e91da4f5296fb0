/*
 * Shows who won a game. gameOver builds one row per player (name, tokens, whether this machine
 * controls that player), titles the window after the winner and logs the win. When ImGui and the
 * frontend window are up, it ranks the rows by tokens and runs its own modal frame loop over a
 * captured backdrop. Each pass draws the title, a name column and a token bar per row against the
 * round's target. It returns once OK is clicked or Escape, Enter or Space is taken.
 */
#include "frontend/GameOverWindow.h"
#include "frontend/WindowParts.h"

#include "app/Compositor.h"
#include "app/WindowLog.h"
#include "core/Framework.h"
#include "core/Log.h"
#include "dialogs/ModalBackdrop.h"
#include "graphics/Text.h"
#include "sim/GameState.h"
#include "sim/Player.h"

#include <SFML/Window/Keyboard.hpp>
#include <imgui.h>

#include <algorithm>
#include <cstdio>

namespace tvl {

std::vector<GameOverRow> gameOverRows()
{
    std::vector<GameOverRow> rows;
    rows.reserve(game.players.size());
    for (const auto& player : game.players)
        rows.push_back({player->name, player->tokens, isLocallyControlled(player->playerId)});
    return rows;
}

std::string gameOverTitle(const std::vector<GameOverRow>& rows, size_t winnerIndex)
{
    // at() throws std::out_of_range on a bad index; gameOver checks the index before it gets here.
    return rows.at(winnerIndex).name + " wins!";
}

void rankGameOverRows(std::vector<GameOverRow>& rows)
{
    // The sort is stable, so players with equal tokens keep their game.players order: A 3, B 7, C
    // 3 ranks B, A, C.
    std::stable_sort(rows.begin(), rows.end(),
              [](const GameOverRow& a, const GameOverRow& b) { return a.tokens > b.tokens; });
}

float tokenBarFraction(int32_t tokens, int32_t target)
{
    // A target of zero or less shows every bar full instead of dividing by it.
    if (target <= 0)
        return 1.0f;
    // For example, 12 of 25 gives 0.48, 30 of 25 clamps to 1, and negative tokens clamp to 0.
    return std::clamp(static_cast<float>(tokens) / static_cast<float>(target), 0.0f, 1.0f);
}

void gameOver(int winnerIndex)
{
    // An index outside the players ends here, before anything is logged or shown.
    if (winnerIndex < 0 || static_cast<size_t>(winnerIndex) >= game.players.size())
        return;
    std::vector<GameOverRow> rows = gameOverRows();
    // The title is taken before rankGameOverRows reorders the rows, because winnerIndex counts in
    // game.players order.
    const std::string title = gameOverTitle(rows, static_cast<size_t>(winnerIndex));
    kv::writeLog(game.players[static_cast<size_t>(winnerIndex)]->name + " wins");
    // Without ImGui or an open frontend window, the win is only logged.
    if (!kv::imguiEnabled || !frontendWindowOpen())
        return;
    rankGameOverRows(rows);
    const int32_t target = game.roundSettings.tokensCount;

    kv::ModalScope scope;
    kv::ModalBackdrop backdrop;
    // The backdrop is captured once and redrawn under the window on every pass of the loop.
    backdrop.capture();
    float nameWidth = 0.0f;
    // The widest name sets where the bars start, so every bar begins in one column.
    for (const GameOverRow& row : rows)
        nameWidth = std::max(nameWidth, ImGui::CalcTextSize(row.name.c_str()).x);
    // "%d/%d" of two int32 values needs at most 23 characters, which fits 32 bytes.
    char barText[32];
    bool shown = false;
    kv::WindowLog log("Game Over");
    for (;;) {
        kv::drawModalBackground(backdrop);
        const ImGuiIO& io = ImGui::GetIO();
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                                ImVec2(0.5f, 0.5f));
        bool ok = false;
        // Its keys are its own (they wait out a key held through the win): not ImGui's navigation.
        const int flags = frontendImGuiFlags() | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoScrollbar |
                          ImGuiWindowFlags_NoNavInputs;
        if (ImGui::Begin("Game Over", nullptr, flags)) {
            if (kv::imguiLargeFont)
                ImGui::PushFont(kv::imguiLargeFont);
            ImGui::TextUnformatted(title.c_str());
            // The title is measured in the large font when there is one, and bars are widened
            // toward its width.
            const float titleWidth = ImGui::GetItemRectSize().x;
            if (kv::imguiLargeFont)
                ImGui::PopFont();
            ImGui::Separator();
            const float barX = ImGui::GetCursorPosX() + nameWidth + ImGui::GetStyle().ItemSpacing.x;
            for (const GameOverRow& row : rows) {
                if (row.local)
                    ImGui::TextColored(ImVec4(128 / 255.0f, 1.0f, 128 / 255.0f, 1.0f), "%s", row.name.c_str());
                else
                    ImGui::TextUnformatted(row.name.c_str());
                ImGui::SameLine(barX);
                std::snprintf(barText, sizeof barText, "%d/%d", row.tokens, target);
                // A bar that fills "the rest of the line" has nothing to fill in a window that
                // sizes itself to its content: give it a width of its own.
                const float barWidth = std::max(250.0f, titleWidth - barX);
                ImGui::ProgressBar(tokenBarFraction(row.tokens, target), ImVec2(barWidth, 0.0f), barText);
            }
            ImGui::Separator();
            ok = ImGui::Button("OK", ImVec2(150, ImGui::GetTextLineHeight() + 2));
            log.settled(imguiWindowArea());
        }
        ImGui::End();
        // keyTaken is called before the ||, so each of the three keys is taken this frame even
        // when OK is already set.
        for (int key : {sf::Keyboard::Escape, sf::Keyboard::Enter, sf::Keyboard::Space})
            ok = keyTaken(key) || ok;
        kv::displayFrame(0);
        // The title is logged once, after the first frame is on screen.
        if (!shown) {
            kv::writeLog("Game over: " + title);
            shown = true;
        }
        if (ok) {
            kv::writeLog("Game over: OK");
            return;
        }
    }
}

} // namespace tvl

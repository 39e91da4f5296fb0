#include "app/Compositor.h"

#include "app/FramePump.h"
#include "app/WindowLog.h"
#include "core/Framework.h"
#include "core/Input.h"
#include "core/Log.h"
#include "core/StringUtils.h"
#include "graphics/DrawPrimitives.h"
#include "graphics/ImGuiBackend.h"
#include "graphics/Lights.h"
#include "graphics/MessageDisplay.h"
#include "graphics/RenderLayers.h"
#include "graphics/ShaderUniforms.h"
#include "graphics/Shaders.h"
#include "graphics/Text.h"
#include "platform/FileSystem.h"
#include "ui/Console.h"
#include "ui/Hints.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <SFML/OpenGL.hpp>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace kv {

FpsCounter fpsCounter;
LazyObject<sf::Text> fpsText;
LazyObject<sf::RectangleShape> fpsBackground;
float fpsTextWidth = 0;
float fpsLineSpacing = 0;
bool fpsTextReady = false;
sf::Sprite cursorSprites[5];
uint32_t frameNumber = 0;
bool modalDialogRunning = false;
bool worldComposed = false;
bool composedFrameLost = false;
sf::FloatRect fpsBoxShown;
bool fpsBoxClear = false;

namespace {

const sf::Color transparent(0, 0, 0, 0);
const sf::Color opaqueBlack(0, 0, 0, 255);

// -1 until the first frame sets it; only changes reach the window system.
int cursorShown = -1;
uint32_t fpsTextRate = UINT32_MAX; // the rate the text was last set to
LazyObject<sf::Texture> shownFrame;

// The window's pixels read back and handed to the texture as an image would be (top row first).
void readBackInto(sf::Texture& texture, sf::Vector2u size)
{
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> read(row * size.y), pixels(row * size.y);
    // In the window's own channel order: a software renderer copies it as it stands.
    glReadPixels(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y), GL_BGRA, GL_UNSIGNED_BYTE,
                 read.data());
    for (unsigned y = 0; y < size.y; ++y) {
        const uint8_t* from = &read[row * (size.y - 1 - y)];
        uint8_t* to = &pixels[row * y];
        for (size_t x = 0; x < row; x += 4) {
            to[x] = from[x + 2];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x];
            to[x + 3] = from[x + 3];
        }
    }
    texture.update(pixels.data());
}

void keepShownFrame()
{
    const sf::Vector2u size = renderWindow->getSize();
    if (size.x == 0 || size.y == 0)
        return;
    // Through the render window, which binds its own frame buffer: a layer's render texture may
    // still be bound in the shared context, and the copy would read that instead.
    if (!renderWindow->setActive(true))
        return;
    if (shownFrame->getSize() != size) {
        if (!shownFrame->create(size.x, size.y))
            return;
        // The first copy at a size is read back by hand. A copy inside the GL has a software
        // renderer build its copying program first (tens of milliseconds), which the program's
        // first frame would wait for; the next kept frame builds it instead.
        readBackInto(*shownFrame, size);
        return;
    }
    shownFrame->update(*renderWindow);
}

RenderLayer& layer(RenderLayerId id)
{
    return *getRenderLayer(id, true);
}

void setCursorVisible(bool visible)
{
    if (cursorShown == static_cast<int>(visible))
        return;
    cursorShown = visible;
    if (renderWindow.isBuilt())
        renderWindow->setMouseCursorVisible(visible);
}

void drawCursor(int cursorKind, sf::RenderTarget& onto)
{
    if (cursorKind == 0) {
        setCursorVisible(true);
        return;
    }
    if (cursorKind < 1 || cursorKind > 4)
        return;
    setCursorVisible(false);
    if (cursorKind == 1)
        return;
    if (input.focus)
        mousePosition = input.pointer;
    sf::Vector2f at = InputHooks::mapPixelToView(mousePosition);
    sf::Sprite& sprite = cursorSprites[cursorKind];
    sprite.setPosition(static_cast<float>(static_cast<int>(at.x)), static_cast<float>(static_cast<int>(at.y)));
    onto.draw(sprite);
}

void thermalPass(sf::RenderTarget& onto)
{
    RenderLayer& thermal = layer(layerThermalImaging);
    sf::RenderTexture* texture = thermal.drawnTo ? thermal.renderTexture() : nullptr;
    if (!texture)
        return;
    texture->display();
    sf::RenderStates states;
    states.texture = &texture->getTexture();
    // The slot is read every time, so a program mended with Ctrl+F12 is picked up.
    ShaderSlot& slot = getShaderSlot(shaderThermalImaging);
    if (slot.loaded && slot.shader) {
        CachedShader& shader = *slot.shader;
        shader.setUniformCurrentTexture(shader.getUniformLocation(shaderUniforms::ThermalImaging::texture.name));
        int useAlpha = shader.getUniformLocation(shaderUniforms::ThermalImaging::useThermalAlpha.name);
        if (useAlpha >= 0)
            shader.setUniform1i(useAlpha, 0);
        states.shader = &shader;
    }
    const sf::View& view = onto.getView();
    sf::Vector2f topLeft = view.getCenter() - view.getSize() / 2.0f;
    drawTextureWithStates(topLeft.x, topLeft.y, topLeft.x + view.getSize().x - 1, topLeft.y + view.getSize().y - 1,
                          states, sf::IntRect());
    thermal.clear(transparent);
}

bool windowOpen()
{
    return renderWindow.isBuilt() && renderWindow->isOpen();
}

void drawFps(sf::RenderTarget& onto)
{
    if (!showFPS || !fpsTextReady)
        return;
    sf::Text& text = *fpsText;
    if (fpsTextRate != fpsCounter.shownRate) {
        fpsTextRate = fpsCounter.shownRate;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%u FPS", fpsTextRate);
        text.setString(buffer);
    }
    const sf::FloatRect box =
        fpsTextBox(onto.getView().getSize(), fpsTextWidth, fpsLineSpacing, frameFooterHeight, coveredThisFrame());
    text.setPosition(box.left + 5, box.top + 5);
    sf::FloatRect bounds = text.getGlobalBounds();
    fpsBackground->setPosition(bounds.left - 5, bounds.top - 5);
    fpsBackground->setSize(sf::Vector2f(bounds.width + 10, bounds.height + 10));
    onto.draw(*fpsBackground);
    onto.draw(text);
    fpsBoxShown = {fpsBackground->getPosition(), fpsBackground->getSize()};
    fpsBoxClear = true;
    for (const sf::FloatRect& area : coveredThisFrame())
        fpsBoxClear = fpsBoxClear && !area.intersects(fpsBoxShown);
}

// Each Dear ImGui window of the frame just rendered covers what its vertices span.
void reportImGuiWindows()
{
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data || !data->Valid || !windowOpen())
        return;
    for (int list = 0; list < data->CmdListsCount; ++list) {
        const ImVector<ImDrawVert>& vertices = data->CmdLists[list]->VtxBuffer;
        if (vertices.Size == 0)
            continue;
        ImVec2 low = vertices[0].pos, high = vertices[0].pos;
        for (const ImDrawVert& vertex : vertices) {
            low = {std::min(low.x, vertex.pos.x), std::min(low.y, vertex.pos.y)};
            high = {std::max(high.x, vertex.pos.x), std::max(high.y, vertex.pos.y)};
        }
        // Dear ImGui draws in window pixels; the box is placed in view units.
        const sf::Vector2f from = renderWindow->mapPixelToCoords({int(std::floor(low.x)), int(std::floor(low.y))});
        const sf::Vector2f to = renderWindow->mapPixelToCoords({int(std::ceil(high.x)), int(std::ceil(high.y))});
        reportCovered({from, to - from});
    }
}

// SFML 2.5 does not check its own writes: on a full disk it reports success over an empty or
// cut file. A PNG that reached the disk whole ends with its IEND chunk.
bool pngIsWhole(const std::string& path)
{
    static const unsigned char iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    unsigned char tail[12] = {};
    FILE* f = openFile(path, "rb");
    if (!f)
        return false;
    const bool read = std::fseek(f, -12, SEEK_END) == 0 && std::fread(tail, 1, sizeof tail, f) == sizeof tail;
    std::fclose(f);
    return read && std::memcmp(tail, iend, sizeof tail) == 0;
}

// The world's part of the frame, in the order it stacks: the world layers, the cursor, night
// vision, lighting, thermal imaging.
void composeWorldLayers(int cursorKind)
{
    if (renderLayerDebugOpen && imguiEnabled)
        drawRenderLayerDebug();
    sf::RenderTarget* onto = layer(layerDisplay).target;
    if (!onto)
        return;
    for (RenderLayerId id = layerGroundLow; id <= layerAir; ++id)
        if (layer(id).drawnTo)
            layer(id).replay(*onto);
    drawCursor(cursorKind, *onto);
    RenderLayer& nightVision = layer(layerNightVision);
    if (nightVision.drawnTo) {
        nightVision.replay(*onto);
        nightVision.clear(transparent);
    }
    lightingPass(frameTime);
    for (RenderLayerId id = layerGroundLow; id <= layerAir; ++id)
        layer(id).clear(transparent);
    thermalPass(*onto);
}

// What the frame drew, onto the display: the world unless composed already, under a dialog the
// message list, then the UI layer and its lighting. A frame to be screenshot keeps its interface
// layers for the picture.
void composeDrawnLayers(int cursorKind, bool keepForScreenshot)
{
    if (!worldComposed)
        composeWorldLayers(cursorKind);
    RenderLayer& display = layer(layerDisplay);
    if (!display.target)
        return;
    // While a dialog runs, the message list lies beneath it, on its backdrop.
    if (modalDialogRunning)
        drawMessages(consoleDrawn, layerDisplay);

    RenderLayer& ui = layer(layerUI);
    if (ui.drawnTo) {
        ui.replay(*display.target);
        if (!keepForScreenshot)
            ui.clear(transparent);
    }
    ui.skipTextureFor(nullptr);
    RenderLayer& uiLighting = layer(layerUILighting);
    if (uiLighting.drawnTo) {
        if (const sf::Sprite* sprite = uiLighting.finishedSprite())
            getRenderLayer(layerDisplay, false)->draw(*sprite, sf::RenderStates(sf::BlendAdd));
        if (!keepForScreenshot)
            uiLighting.clear(opaqueBlack);
    }
}

} // namespace

void FpsCounter::countFrame(double nowSeconds)
{
    ++count;
    if (nowSeconds - secondStart >= 1.0) {
        shownRate = count;
        count = 0;
        secondStart = nowSeconds;
    }
}

void initFpsText()
{
    if (fpsTextReady)
        return;
    fpsText->setFont(*mediumFont);
    fpsText->setCharacterSize(24);
    fpsText->setFillColor(sf::Color::White);
    fpsTextWidth = digitsWidth(*mediumFont, 24, 8);
    fpsLineSpacing = mediumFont->getLineSpacing(24);
    frameRateBoxHeight = fpsLineSpacing + 10;
    fpsBackground->setFillColor(sf::Color(0, 0, 0, 192));
    fpsTextReady = true;
}

sf::FloatRect fpsTextBox(sf::Vector2f viewSize, float textWidth, float lineSpacing, float footerHeight,
                         std::span<const sf::FloatRect> covered)
{
    const sf::Vector2f size(textWidth + 10, lineSpacing + 10);
    const float left = 10, right = viewSize.x - 10 - size.x;
    const float top = 10, bottom = viewSize.y - footerHeight - 10 - size.y;
    const sf::FloatRect corners[4] = {
        {right, bottom, size.x, size.y}, {left, bottom, size.x, size.y}, {right, top, size.x, size.y},
        {left, top, size.x, size.y}};
    for (const sf::FloatRect& corner : corners)
        if (std::none_of(covered.begin(), covered.end(), [&](const sf::FloatRect& area) { return area.intersects(corner); }))
            return corner;
    return corners[0];
}

void composeWorld(int cursorKind)
{
    if (worldComposed)
        return;
    composeWorldLayers(cursorKind);
    worldComposed = true;
    // Under a dialog the messages go beneath the interface, drawn only when the frame ends.
    if (sf::RenderTarget* onto = layer(layerDisplay).target; onto && !modalDialogRunning)
        layer(layerUI).skipTextureFor(onto);
}

void displayFrame(int cursorKind)
{
    const float dt = frameTime;
    const bool lost = std::exchange(composedFrameLost, false);
    // Everything is composed into the display layer's target; without one nothing is drawn.
    composeDrawnLayers(cursorKind, screenshotRequested);
    const RenderLayer& display = layer(layerDisplay);

    fpsCounter.countFrame(programClockSeconds());

    if (dt > 0 && imguiEnabled && windowOpen()) {
        ImGui::SFML::Render(*renderWindow);
        reportImGuiWindows();
        ImGui::SFML::Update(*renderWindow, sf::seconds(dt));
    }

    // The frame is kept before the hints, the frame rate and (outside a dialog) the messages:
    // they belong to the moment (the pointer's place, the current rate, the lines that age), and
    // a dialog's backdrop would show them frozen.
    // A copy costs a whole-window read (about 2 ms a frame on a software renderer), so it is
    // kept in the frames that follow a tick: what opens a dialog is a tick's input, and the
    // frame it dims is then at most one tick old.
    if (!lost && windowOpen() && (pollerTicked || lastShownFrame().getSize() != renderWindow->getSize()))
        keepShownFrame();
    // Otherwise above everything, after the frame is kept: a dialog's backdrop holds no copy of
    // the list that it would then show over its live lines.
    if (display.target && !modalDialogRunning)
        drawMessages(consoleDrawn, layerDisplay);
    consoleDrawn = false;

    for (const Hint& hint : hints)
        drawHint(hint.position, hint.textColour, hint.backColour, hint.text);
    if (display.target)
        drawFps(*display.target);
    clearCovered();

    if (screenshotRequested && !lost) {
        screenshotRequested = false;
        takeScreenshot();
        layer(layerUI).clear(transparent);
        layer(layerUILighting).clear(opaqueBlack);
    }

    if (windowOpen() && !lost) {
        renderWindow->display();
        writeShownWindowLines();
    }
    worldComposed = false;
    pumpFrame();
    ++frameNumber;
}

void keepDrawnFrame()
{
    // The cursor as the last frame left it: this picture is no frame of its own.
    composeDrawnLayers(-1, false);
    worldComposed = false;
    if (windowOpen())
        keepShownFrame();
}

const sf::Texture& lastShownFrame()
{
    return *shownFrame;
}

void restoreShownFrame(sf::Texture& frame)
{
    if (frame.getSize() == shownFrame->getSize() && frame.getSize().x > 0)
        shownFrame->swap(frame);
}

std::string chooseScreenshotName(const std::tm& utc, const std::function<bool(const std::string&)>& exists)
{
    const int year = utc.tm_year + 1900, month = utc.tm_mon + 1;
    std::string name = formatString("screenshot_%04d%02d%02d_%02d%02d%02d.png", year, month, utc.tm_mday,
                                    utc.tm_hour, utc.tm_min, utc.tm_sec);
    for (int suffix = 1; exists(name); ++suffix) {
        if (suffix > 9999)
            return "";
        name = formatString("screenshot_%04d%02d%02d_%02d%02d%02d_%02d.png", year, month, utc.tm_mday, utc.tm_hour,
                            utc.tm_min, utc.tm_sec, suffix);
    }
    return name;
}

void takeScreenshot()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::string name = chooseScreenshotName(utc, [](const std::string& file) { return fileExists(file); });
    if (name.empty()) {
        printError("Run out of screenshot filenames!");
        return;
    }
    if (!windowOpen())
        return;
    sf::Vector2u size = renderWindow->getSize();
    sf::Texture texture;
    if (!texture.create(size.x, size.y)) {
        printError(formatString("Unable to create %d by %d screenshot texture", static_cast<int>(size.x),
                                static_cast<int>(size.y)));
        return;
    }
    texture.update(*renderWindow);
    sf::Image image = texture.copyToImage();
    if (image.getSize().x == 0 || image.getSize().y == 0) {
        printError(formatString("Unable to create %d by %d screenshot image", static_cast<int>(size.x),
                                static_cast<int>(size.y)));
        return;
    }
    if (image.saveToFile(name) && pngIsWhole(name)) {
        printMessage("Saved screenshot to " + name);
        writeLog("Saved screenshot to " + name);
        return;
    }
    std::remove(resolvePath(name).c_str());
    printError("Unable to save screenshot to " + name);
}

} // namespace kv

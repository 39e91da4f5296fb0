/*
 * Lays out and draws the in-game HUD: scoreboard rows, effect timer bars, the nitro bar, the item
 * column, the heading readout, the marker toward the token, and the place of the render-scale
 * hint. Pure layout functions turn the view size and a HudMetrics of font and image measures into
 * boxes. layoutHud fills one lazily built HudParts and must run before drawHud, drawEffectBar or
 * drawTargetMarker do anything. Each frame, addHud adds parts to a batch in overlap order and
 * records their boxes in keepClear, so the parts added later, the marker and then the hint, are
 * shifted clear of the earlier ones.
 */
#include "view/Hud.h"

#include "app/Compositor.h"
#include "assets/GameAssets.h"
#include "assets/Images.h"
#include "assets/SfColour.h"
#include "core/Angle.h"
#include "core/Framework.h"
#include "core/LazyObject.h"
#include "core/StringUtils.h"
#include "core/Theme.h"
#include "graphics/RenderLayers.h"
#include "graphics/Shaders.h"
#include "graphics/Text.h"
#include "sim/GameState.h"
#include "sim/Player.h"
#include "ui/Hints.h"
#include "ui/SimpleWidgets.h"
#include "view/HudBatch.h"
#include "view/ShaderParams.h"
#include "view/WorldView.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace tvl {

// Each effect timer's icon and full duration, in the same order as the player's timers that addHud
// lists; effectBarsFor pairs the two by index.
const EffectTimer effectTimers[effectTimerCount] = {
    {Bomb, 1.5f}, {Gun, 3.0f}, {Missile, 2.0f}, {Drone, 3.0f}, {EMP, 3.0f}, {TimeWarp, 3.0f},
};

namespace {

// Turns away NaN or infinite positions before they reach the arrow and marker arithmetic.
bool isFinite(sf::Vector2f v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Between lo and hi, or lo when the range is empty (a view too small for the part).
float keepWithin(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

// A zero or negative size counts as no area, so an empty FloatRect placeholder is never an
// obstacle.
bool hasArea(const sf::FloatRect& r) { return r.width > 0 && r.height > 0; }

// The box of size 2 * half centred on centre; e.g. centre (100, 50) and half (8, 4) give left 92,
// top 46, and a size of 16 by 8.
sf::FloatRect around(sf::Vector2f centre, sf::Vector2f half)
{
    return {centre.x - half.x, centre.y - half.y, 2 * half.x, 2 * half.y};
}

// A box moved to exactly the gap from another is clear of it, rounding or not.
constexpr float slack = 0.01f;

// Whether box comes within hudClearGap of other; a box without area is nothing to keep clear of.
bool tooNear(const sf::FloatRect& box, const sf::FloatRect& other)
{
    const float gap = hudClearGap - slack;
    // An overlap test against other grown by the gap on every side; because the comparisons are
    // strict, a box that only touches the grown edge is no hit.
    return hasArea(other) && box.left < other.left + other.width + gap && box.left + box.width > other.left - gap
        && box.top < other.top + other.height + gap && box.top + box.height > other.top - gap;
}

// The box may stick out of bounds by up to slack, so a shift that lands a side exactly on the edge
// still counts as inside.
bool within(const sf::FloatRect& box, const sf::FloatRect& bounds)
{
    return box.left >= bounds.left - slack && box.top >= bounds.top - slack
        && box.left + box.width <= bounds.left + bounds.width + slack
        && box.top + box.height <= bounds.top + bounds.height + slack;
}

// What a moving part keeps clear of: the HUD's boxes and one of its own (the target arrow, for
// the texts beside it).
struct Obstacles {
    // A view of the frame's recorded boxes, not a copy; the vector behind it must outlive the
    // Obstacles.
    std::span<const sf::FloatRect> boxes;
    // An empty rect here is ignored by tooNear, which is how callers with no own box pass {}.
    sf::FloatRect own;

    bool hit(const sf::FloatRect& box) const
    {
        return tooNear(box, own)
            || std::any_of(boxes.begin(), boxes.end(), [&](const sf::FloatRect& b) { return tooNear(box, b); });
    }
};

// The shortest shift s of box along way (a unit vector), lo <= s <= hi, that leaves it inside
// bounds and clear of every obstacle; none when there is none. The shifts tried bring a side of
// the box to hudClearGap from a side of an obstacle, so a box that clears one may still meet
// another, whose sides are tried too.
std::optional<float> shortestClearShift(const sf::FloatRect& box, sf::Vector2f way, float lo, float hi,
                                        const Obstacles& obstacles, const sf::FloatRect& bounds)
{
    // The candidate with the smallest absolute shift found so far.
    std::optional<float> best;
    const auto trySide = [&](float boxSide, float obstacleSide, float along) {
        // A side that way does not move cannot be brought onto the obstacle's side, and dividing
        // by a near-zero along would blow up.
        if (std::abs(along) < 1e-6f)
            return;
        // Solves boxSide + along * shift = obstacleSide; e.g. a box whose left is at 100, moved
        // along (1, 0) to an obstacle side at 130, needs a shift of 30.
        const float shift = (obstacleSide - boxSide) / along;
        // Shifts outside lo..hi, or no shorter than the best so far, are dropped before the
        // costlier tests.
        if (shift < lo || shift > hi || (best && std::abs(shift) >= std::abs(*best)))
            return;
        const sf::FloatRect moved(box.left + way.x * shift, box.top + way.y * shift, box.width, box.height);
        // Each candidate is tested against all obstacles and the bounds, since clearing one
        // obstacle may land the box on another.
        if (within(moved, bounds) && !obstacles.hit(moved))
            best = shift;
    };
    const auto trySidesOf = [&](const sf::FloatRect& o) {
        if (!hasArea(o))
            return;
        // Four candidates per obstacle: the box's left just past the obstacle's right, its right
        // just before the obstacle's left, and the same for top and bottom; the pair for the axis
        // that way lacks returns at once.
        trySide(box.left, o.left + o.width + hudClearGap, way.x);
        trySide(box.left + box.width, o.left - hudClearGap, way.x);
        trySide(box.top, o.top + o.height + hudClearGap, way.y);
        trySide(box.top + box.height, o.top - hudClearGap, way.y);
    };
    // On a tie the first candidate found is kept, so own's sides win over equal shifts from the
    // other boxes.
    trySidesOf(obstacles.own);
    for (const sf::FloatRect& o : obstacles.boxes)
        trySidesOf(o);
    return best;
}

// The shorter of the clear shifts across (x) and up and down (y), as allowed.
std::optional<sf::Vector2f> shortestClearMove(const sf::FloatRect& box, bool acrossX, bool acrossY,
                                              const Obstacles& obstacles, const sf::FloatRect& bounds)
{
    // No limit either way: the shift may go in either direction along the axis.
    constexpr float any = std::numeric_limits<float>::max();
    std::optional<sf::Vector2f> best;
    // The horizontal move is tried first, and a vertical one replaces it only when strictly
    // shorter, so ties go to the horizontal move.
    if (acrossX)
        if (const std::optional<float> x = shortestClearShift(box, {1, 0}, -any, any, obstacles, bounds))
            best = sf::Vector2f(*x, 0);
    if (acrossY)
        if (const std::optional<float> y = shortestClearShift(box, {0, 1}, -any, any, obstacles, bounds);
            y && (!best || std::abs(*y) < std::abs(best->x)))
            best = sf::Vector2f(0, *y);
    return best;
}

} // namespace

// Places everything in view pixels from the top left: the nitro bar at the top right at 15 % of
// the width, its label under the bar's right end, the heading box centred 15 px down, and the
// token bars right of a ship icon scaled to a line's height. E.g. a 1000 px wide view gives a 150
// px bar whose left is at 840.
HudLayout hudLayoutFor(sf::Vector2f view, const HudMetrics& m)
{
    HudLayout l;
    const float barWidth = view.x * 0.15f;
    l.nitroBar = sf::FloatRect(view.x - barWidth - 10, 10, barWidth, m.lineSpacing18 - 2);
    l.nitroLabel = sf::Vector2f(l.nitroBar.left + barWidth - m.nitroTextWidth, l.nitroBar.top + m.lineSpacing18 + 2);
    l.nitroLabelBox = sf::FloatRect(l.nitroLabel.x, l.nitroLabel.y, m.nitroTextWidth, m.lineSpacing18);
    l.headingBox = sf::FloatRect((view.x - m.headingBoxWidth) / 2, 15, m.headingBoxWidth, m.lineSpacing16);
    const float larger = std::max(m.shipImageSize.x, m.shipImageSize.y);
    // The icon's larger side is scaled to one line plus a pixel; e.g. a line spacing of 23 and a
    // 48 px ship give 24 / 48 = 0.5. A missing ship measures 0, which gives a scale of 0 rather
    // than a division by zero.
    l.iconScale = larger > 0 ? (m.lineSpacing18 + 1) / larger : 0;
    l.tokenBar = sf::FloatRect(m.shipImageSize.x * l.iconScale + 5 + 10, 10 + 1, 100, m.lineSpacing18 - 2);
    l.rowStep = m.lineSpacing18 + 6;
    // The item column starts a line below the nitro label, with 10 px to spare.
    l.itemColumnTop = l.nitroLabel.y + m.lineSpacing18 + 10;
    l.effectBarSize = sf::Vector2f(view.x * 0.2f, m.lineSpacing18 - 2);
    l.fpsBox = kv::fpsTextBox(view, m.fpsTextWidth, m.fpsLineSpacing);
    return l;
}

// Centres the map image in the view, rounded down to whole pixels. If the centred map comes within
// hudClearGap of keepClear, it is moved left until its right edge is hudClearGap before
// keepClear's left, but never past x 0 and never rightward. An empty keepClear, as passed when the
// frame rate is hidden, never moves it.
sf::Vector2f mapViewPosition(sf::Vector2f view, sf::Vector2u mapSize, const sf::FloatRect& keepClear)
{
    const sf::Vector2f size(mapSize);
    sf::Vector2f at(std::floor((view.x - size.x) / 2), std::floor((view.y - size.y) / 2));
    const bool overlaps = keepClear.width > 0 && keepClear.height > 0 &&
                          sf::FloatRect(at, size).intersects(sf::FloatRect(keepClear.left - hudClearGap, keepClear.top - hudClearGap,
                                                                         keepClear.width + 2 * hudClearGap,
                                                                         keepClear.height + 2 * hudClearGap));
    if (overlaps)
        at.x = std::max(0.0f, std::min(at.x, std::floor(keepClear.left - hudClearGap - size.x)));
    return at;
}

// Row row starts 10 + row * rowStep px down; the bar sits a pixel lower than the icon and the text
// 2 px higher, with the text 6 px right of the bar. E.g. a rowStep of 29 puts row 2 at y 68.
ScoreRow scoreRowFor(const HudLayout& l, const HudMetrics& m, int row, float textWidth)
{
    const float y = 10 + float(row) * l.rowStep;
    ScoreRow r;
    r.icon = sf::FloatRect(10, y, m.shipImageSize.x * l.iconScale, m.shipImageSize.y * l.iconScale);
    r.bar = sf::FloatRect(l.tokenBar.left, y + 1, l.tokenBar.width, l.tokenBar.height);
    r.text = sf::FloatRect(r.bar.left + r.bar.width + 6, y - 2, textWidth, m.lineSpacing18);
    return r;
}

// The box spanning the row's icon, bar and text, from the icon's left to the text's right; this is
// what the scoreboard records in keepClear.
sf::FloatRect scoreRowBox(const ScoreRow& row)
{
    const float top = std::min({row.icon.top, row.bar.top, row.text.top});
    const float bottom = std::max({row.icon.top + row.icon.height, row.bar.top + row.bar.height,
                                   row.text.top + row.text.height});
    return {row.icon.left, top, row.text.left + row.text.width - row.icon.left, bottom - top};
}

// The hint sits below the scoreboard, 6 px under the last row, with x fixed at 50 and y never
// above 50; with no rows it is (50, 50).
sf::Vector2f renderScaleHintPosition(const HudLayout& l, const HudMetrics& m, int rows)
{
    if (rows < 1)
        return {50, 50};
    // The last row's icon is the lowest part of the scoreboard.
    const float bottom = 10 + float(rows - 1) * l.rowStep + m.lineSpacing18 + 1;
    return {50, std::max(50.0f, bottom + 6)};
}

sf::FloatRect renderScaleHintBox(sf::Vector2f position, const HudMetrics& m, sf::Vector2f view)
{
    // The box as the hint draws it, with its 1 px outline and its shadow.
    const sf::FloatRect box = kv::hintBox(position, m.hintTextWidth, m.lineSpacing18, view);
    // The shadow only grows the box to the right and down, so it adds to the width and height but
    // not to the left or top.
    return {box.left - 1, box.top - 1, box.width + 2 + m.hintShadow, box.height + 2 + m.hintShadow};
}

// Leaves the hint at home unless it comes near a recorded box. Otherwise it takes the shortest
// horizontal or vertical shift that keeps the hint inside the view and clear of every box; with no
// such shift, the hint stays at home.
sf::Vector2f renderScaleHintClearOf(sf::Vector2f home, const HudMetrics& m, sf::Vector2f view,
                                    std::span<const sf::FloatRect> keepClear)
{
    const sf::FloatRect box = renderScaleHintBox(home, m, view);
    const Obstacles obstacles{keepClear, {}};
    if (!obstacles.hit(box))
        return home;
    const std::optional<sf::Vector2f> move =
        shortestClearMove(box, true, true, obstacles, sf::FloatRect(0, 0, view.x, view.y));
    return move ? home + *move : home;
}

// Lists the running timers in table order, stacking their bars upward from 60 px above the view's
// bottom in 60 px steps. E.g. with only Gun and EMP running in a 720 px view, Gun's bar goes at
// 660 and EMP's at 600. Returns how many slots of out were filled.
int effectBarsFor(const float timers[effectTimerCount], float viewHeight, EffectBarSlot out[effectTimerCount])
{
    int count = 0;
    for (int i = 0; i < effectTimerCount; i++) {
        // Written as !(t > 0), so a NaN timer is skipped along with zero and negative ones.
        if (!(timers[i] > 0))
            continue;
        out[count] = {effectTimers[i].icon, timers[i], effectTimers[i].maximum, viewHeight - 60 - 60.0f * count};
        count++;
    }
    return count;
}

EffectBarBoxes effectBarBoxes(const HudLayout& l, sf::Vector2f centre)
{
    const sf::Vector2f size = l.effectBarSize;
    EffectBarBoxes boxes;
    // The bar gives up 64 + 4 px on its left to the icon; e.g. a 200 px effect bar centred at x
    // 500 starts at 468 and is 132 px wide.
    boxes.bar = sf::FloatRect(centre.x - size.x / 2 + 64 + 4, centre.y, size.x - 64 - 4, size.y);
    // The icon's box is effectIconSize square, centred 36 px left of the bar's left edge and level
    // with the bar's middle.
    boxes.icon = around({boxes.bar.left - 36, boxes.bar.top + size.y / 2},
                        {effectIconSize / 2, effectIconSize / 2});
    return boxes;
}

int itemColumnFor(const int counts[itemTypeCount], int currentItem, const sf::Vector2f imageSizes[itemTypeCount],
                  float viewWidth, float top, ItemSlot out[itemTypeCount])
{
    // Nothing is shown unless the current item is a valid type that the player holds at least one
    // of.
    if (currentItem < 0 || currentItem >= itemTypeCount || counts[currentItem] < 1)
        return 0;
    int count = 0;
    float y = top;
    for (int type = 0; type < itemTypeCount; type++) {
        if (counts[type] <= 0)
            continue;
        const sf::Vector2f size = imageSizes[type];
        const bool current = type == currentItem;
        // The current item is drawn full size and the others at half, each 10 px in from the right
        // edge, stacked with 10 px between. E.g. with 32 px images and the current one first from
        // top 100, the centres fall at 116 and then 150.
        const float scale = current ? 1.0f : 0.5f;
        out[count++] = {ItemType(type), {viewWidth - size.x * scale / 2 - 10, y + size.y * scale / 2}, scale};
        y += size.y * scale + 10;
    }
    return count;
}

// The union of the slots' image boxes, each at least a line tall about its centre, widened on the
// left by the name drawn beside the full-size slot. With no slots the result is an empty rect,
// which tooNear ignores.
sf::FloatRect itemColumnBox(const ItemSlot slots[], int count, const sf::Vector2f imageSizes[itemTypeCount],
                            float nameWidth, float lineSpacing18)
{
    float left = std::numeric_limits<float>::max(), top = left;
    float right = std::numeric_limits<float>::lowest(), bottom = right;
    for (int i = 0; i < count; i++) {
        const sf::Vector2f half = imageSizes[slots[i].type] * (slots[i].scale / 2);
        float x = slots[i].centre.x - half.x;
        // Only the full-size slot has its name beside it, 6 px to its left, as addItemColumn draws
        // it.
        if (slots[i].scale == 1.0f)
            x -= 6 + nameWidth;
        left = std::min(left, x);
        right = std::max(right, slots[i].centre.x + half.x);
        top = std::min({top, slots[i].centre.y - half.y, slots[i].centre.y - lineSpacing18 / 2});
        bottom = std::max({bottom, slots[i].centre.y + half.y, slots[i].centre.y + lineSpacing18 / 2});
    }
    return count > 0 ? sf::FloatRect(left, top, right - left, bottom - top) : sf::FloatRect();
}

// The distance to the first edge is solved per axis, so a long way costs no more than a short one.
sf::Vector2f targetArrowPoint(sf::Vector2f start, float bearingDegrees, sf::Vector2f half, sf::Vector2f view,
                              std::span<const sf::FloatRect> keepClear)
{
    // A non-finite start or bearing puts the arrow at the view's centre rather than feeding NaN
    // into the edge search.
    if (!isFinite(start) || !std::isfinite(bearingDegrees))
        return view * 0.5f;
    // The range the arrow's centre may take so that the whole arrow stays on screen, with one
    // pixel spare at the right and bottom.
    const float minX = half.x, maxX = view.x - half.x - 1;
    const float minY = half.y, maxY = view.y - half.y - 1;
    const sf::Vector2f p(keepWithin(start.x, minX, maxX), keepWithin(start.y, minY, maxY));
    const float radians = bearingDegrees * kv::degreesToRadians;
    // Bearing 0 points up the screen and 90 to the right, matching the atan2(dx, -dy) bearing that
    // targetMarkerFor computes.
    const sf::Vector2f d(std::sin(radians), -std::cos(radians));
    float t = std::numeric_limits<float>::max();
    // t becomes the distance along d to the nearest wall the direction heads for; e.g. from (100,
    // 100) at bearing 90 with maxX 790, t is 690.
    if (d.x > 1e-6f) t = std::min(t, (maxX - p.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (minX - p.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (maxY - p.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (minY - p.y) / d.y);
    // A start already clamped onto a wall can give a tiny negative t through rounding.
    t = std::max(0.0f, t);
    // Held on the edge it reached, whatever the rounding of the way there.
    const sf::Vector2f edge(keepWithin(p.x + d.x * t, minX, maxX), keepWithin(p.y + d.y * t, minY, maxY));
    const sf::FloatRect arrow = around(edge, half);
    const Obstacles obstacles{keepClear, {}};
    if (!obstacles.hit(arrow))
        return edge;
    // Along its edge (in a corner along either), or back along its way toward the player,
    // whichever is shorter: it stays at the screen's edge or on the line to the target.
    const bool sideEdge = edge.x <= minX + 0.5f || edge.x >= maxX - 0.5f;
    const bool topOrBottom = edge.y <= minY + 0.5f || edge.y >= maxY - 0.5f;
    const sf::FloatRect bounds(0, 0, view.x - 1, view.y - 1);
    // On the top or bottom wall the arrow slides across (x); on a side wall it slides up or down
    // (y).
    std::optional<sf::Vector2f> move = shortestClearMove(arrow, topOrBottom, sideEdge, obstacles, bounds);
    // Backward along the bearing by 0 to t, so it never goes back past where it started.
    const std::optional<float> back = shortestClearShift(arrow, -d, 0, t, obstacles, bounds);
    // The two moves are compared by length; shortestClearMove moves along a single axis, so its
    // |x| + |y| is its length.
    if (back && (!move || *back < std::abs(move->x) + std::abs(move->y)))
        move = -d * *back;
    // A player under a part of the HUD leaves only the way straight in from the edge.
    if (!move)
        move = shortestClearMove(arrow, sideEdge, topOrBottom, obstacles, bounds);
    // With no clear spot at all, the arrow stays on the edge.
    return move ? edge + *move : edge;
}

// No marker while the map view is open or for non-finite positions. The target counts as inside
// when it lies in the visible world rect shrunk on each side by 5 % of viewSize. Inside, the
// marker sits on the target's screen spot; otherwise an arrow on the screen's edge points from the
// player toward the target.
TargetMarker targetMarkerFor(sf::Vector2f target, sf::Vector2f player, const TargetView& view, bool mapViewOpen,
                             sf::Vector2f halfArrow, std::span<const sf::FloatRect> keepClear)
{
    TargetMarker marker;
    if (mapViewOpen || !isFinite(target) || !isFinite(player))
        return marker;
    const sf::Vector2f margin = view.viewSize * 0.05f;
    const sf::FloatRect visible = visibleWorldRect(view.scroll, view.pixelSize, view.renderScale);
    const sf::FloatRect inner(view.scroll.x + margin.x, view.scroll.y + margin.y, visible.width - 2 * margin.x,
                              visible.height - 2 * margin.y);
    marker.inside = inner.contains(target);
    marker.shown = true;

    const sf::Vector2f d = target - player;
    // Far beyond any map, but kept where an int holds it.
    marker.distance = int(std::min(std::hypot(d.x, d.y) * 0.0625f, 1e9f));
    // A compass bearing, 0 straight up and increasing clockwise; e.g. a target directly right of
    // the player gives atan2(dx, 0), which is 90.
    float bearing = std::atan2(d.x, -d.y) * kv::radiansToDegrees;
    if (bearing < 0)
        bearing += 360;
    // The clamp also catches 360, which a tiny negative angle plus 360 can round to.
    marker.bearing = std::clamp(int(bearing), 0, 359);

    // Converts from world to the render texture by scroll and scale, then from the texture to its
    // rect on the window.
    auto toScreen = [&](sf::Vector2f world) {
        return textureToWindow(worldToTexture(world, view.scroll, view.renderScale), view.pixelSize,
                               view.screenRect);
    };
    marker.spot = marker.inside ? toScreen(target)
                                : targetArrowPoint(toScreen(player), bearing, halfArrow, view.viewSize, keepClear);
    return marker;
}

// Centred across on anchor and hanging down from it, targetTextLines lines tall.
sf::FloatRect targetTextBox(sf::Vector2f anchor, float widerText, float lineSpacing16)
{
    return {anchor.x - widerText / 2, anchor.y, widerText, targetTextLines * lineSpacing16};
}

sf::Vector2f targetTextAnchor(const TargetMarker& marker, float widerText, sf::Vector2f arrowSize,
                              float lineSpacing16, sf::Vector2f view, std::span<const sf::FloatRect> keepClear)
{
    if (marker.inside) {
        // A marker may lie a few pixels from the view's edge (5 % of the view is few world pixels
        // at a small render scale): its texts stay whole.
        const float height = targetTextLines * lineSpacing16;
        // The texts go 1.5 lines below the marker, or above it when they would run off the bottom,
        // and are then held inside the view.
        float y = marker.spot.y + 1.5f * lineSpacing16;
        if (y + height > view.y)
            y = marker.spot.y - 1.5f * lineSpacing16 - height;
        return {keepWithin(marker.spot.x, widerText / 2, view.x - widerText / 2), keepWithin(y, 0, view.y - height)};
    }
    // At a side edge the texts stand beside the arrow, not over it.
    const float side = widerText / 2 + std::max(46.0f, arrowSize.x + 6);
    const sf::Vector2f anchor(keepWithin(marker.spot.x, side, view.x - side),
                              keepWithin(marker.spot.y, 112 - 2 * lineSpacing16, view.y - (140 - 2 * lineSpacing16)));
    const sf::FloatRect texts = targetTextBox(anchor, widerText, lineSpacing16);
    // The arrow's own box is an obstacle too, so no move can put the texts back over it.
    const Obstacles obstacles{keepClear, around(marker.spot, arrowSize * 0.5f)};
    if (!obstacles.hit(texts))
        return anchor;
    const std::optional<sf::Vector2f> move =
        shortestClearMove(texts, true, true, obstacles, sf::FloatRect(0, 0, view.x, view.y));
    return move ? anchor + *move : anchor;
}

// ---- Drawing ----

namespace {

// A text of the HUD's own, its string set again only when it changes: a steady HUD costs no
// allocation a frame.
struct HudText {
    sf::Text text;
    std::string shown;

    void setUp(const sf::Font& font, unsigned size, float outline)
    {
        text.setFont(font);
        text.setCharacterSize(size);
        text.setFillColor(sf::Color::White);
        text.setOutlineThickness(outline);
        text.setOutlineColor(sf::Color::Black);
    }
    void set(std::string_view string)
    {
        // Comparing with the string last shown skips both the conversion and setString when
        // nothing has changed.
        if (string == shown)
            return;
        shown.assign(string);
        // Converted from UTF-8, so names with non-ASCII letters show as written.
        text.setString(sf::String::fromUtf8(string.begin(), string.end()));
    }
    // Local bounds, so the width follows the current string whatever position was last set.
    float width() const { return text.getLocalBounds().width; }
    void addAt(sf::Vector2f position, HudBatch& batch)
    {
        text.setPosition(position);
        batch.addText(text);
    }
};

// Everything the HUD keeps between frames. layoutHud fills it, and every drawing entry point does
// nothing until laidOut is set.
struct HudParts {
    bool laidOut = false;
    bool mapViewOpen = false; // as the last drawHud was told
    HudMetrics metrics;
    HudLayout layout;
    sf::Vector2f view;
    kv::sfSprite shipIcon;
    kv::ProgressBar tokenBar;
    // One label a row, so that a row's text is set again only when it changes.
    kv::Label rowLabels[maxPlayers];
    std::string rowTexts[maxPlayers];
    // Each row's text is built here before it is compared with that row's last text.
    std::string scratch;
    kv::ProgressBar nitroBar;
    kv::Label nitroLabel;
    kv::ProgressBar effectBar;
    HudText itemName;
    // This frame's parts drawn so far, which the marker toward the token keeps clear of.
    std::vector<sf::FloatRect> keepClear;
    // The marker's arrow or sprite and its texts, as this frame drew them.
    sf::FloatRect markerBoxes[2];
    HudText targetLabel;
    HudText targetDistance;
    HudText heading;
    // The frame's draws, drawn together at the end.
    HudBatch batch;
};
// Built on demand; every entry point checks isBuilt before touching it.
kv::LazyObject<HudParts> hud;

const sf::Color outlineBlack(0, 0, 0, 255);
const sf::Color greyBack(151, 151, 151);

sf::Vector2f viewSize() { return kv::renderWindow->getView().getSize(); }

ImageRecord* imageAt(int number)
{
    // Numbers out of range give null, so a missing asset number draws nothing instead of indexing
    // past the catalogue.
    return number >= 0 && number < imageCatalogue.imageCount ? &(*imageCatalogue.images)[number] : nullptr;
}

ImageRecord* itemImage(ItemType type)
{
    return type >= 0 && type < itemTypeCount ? imageAt(assetNumbers.itemImageNumbers[type]) : nullptr;
}

void outline(kv::Label& label, float thickness)
{
    label.text.setOutlineThickness(thickness);
    label.text.setOutlineColor(outlineBlack);
}

// The blue frame a widget's own draw ends with while showComponentBounds is set.
void addWidgetBounds(HudBatch& batch, kv::Component& widget)
{
    if (kv::showComponentBounds)
        batch.addRect(widget.getPosition(), widget.getSize(), sf::Color(0, 0, 255), false, 1);
}

// A progress bar and a label, added as their own draws would draw them.
void addBar(HudBatch& batch, kv::ProgressBar& bar)
{
    // The back and the fill are each added only when the bar reports them shown.
    if (bar.backShown())
        batch.addShape(bar.back);
    if (bar.barShown())
        batch.addShape(bar.bar);
    addWidgetBounds(batch, bar);
}

void addLabel(HudBatch& batch, kv::Label& label)
{
    // An empty label adds nothing, not even its bounds frame.
    if (label.text.getString().isEmpty())
        return;
    batch.addText(label.text);
    addWidgetBounds(batch, label);
}

// Adds one row per player, up to maxPlayers, each with an icon, a token bar and a name:
// tokens/target text, and records each row's box in keepClear. The team-colour shader's texture
// and minimum match colour are set once here, so only the team colour changes from sprite to
// sprite. Without the shader, the icons are drawn untinted.
void addScoreboard(HudParts& h)
{
    // The icons' team colours are set draw by draw, the rest here.
    kv::ShaderSlot& teamColour = kv::getShaderSlot(kv::shaderTeamColour);
    if (teamColour.loaded) {
        shaderParams::setCurrentTexture(*teamColour.shader, kv::shaderUniforms::TeamColour::texture);
        const float minMatch[4] = {0.5f, 0.5f, 0.5f, 0.0f};
        kv::CachedShader& program = *teamColour.shader;
        program.setUniform4f(program.getUniformLocation(kv::shaderUniforms::TeamColour::minMatchColour.name), minMatch);
    }
    const int target = game.roundSettings.tokensCount;
    for (size_t i = 0; i < game.players.size() && i < size_t(maxPlayers); i++) {
        const Player& player = *game.players[i];
        h.scratch.assign(player.name);
        h.scratch.append(": ").append(std::to_string(player.tokens)).append("/").append(std::to_string(target));
        kv::Label& label = h.rowLabels[i];
        // The label's text is set again only when the row's string differs from the one it last
        // showed.
        if (h.scratch != h.rowTexts[i]) {
            h.rowTexts[i] = h.scratch;
            label.setText(h.scratch);
        }
        // The width is read after the text is set, so the row's box matches this frame's text.
        const ScoreRow row = scoreRowFor(h.layout, h.metrics, int(i), label.getWidth());

        h.shipIcon.setPosition(row.icon.left, row.icon.top);
        if (teamColour.loaded)
            h.batch.addSprite(h.shipIcon, *teamColour.shader, kv::shaderUniforms::TeamColour::teamColour,
                              toSfColor(player.colour));
        else
            h.batch.addSprite(h.shipIcon);

        h.tokenBar.value = float(player.tokens);
        h.tokenBar.setPosition({row.bar.left, row.bar.top});
        addBar(h.batch, h.tokenBar);

        // Rows of locally controlled players are drawn light green.
        label.text.setFillColor(isLocallyControlled(player.playerId) ? sf::Color(128, 255, 128) : sf::Color::White);
        label.setPosition({row.text.left, row.text.top});
        addLabel(h.batch, label);
        h.keepClear.push_back(scoreRowBox(row));
    }
}

void addItemColumn(HudParts& h, const Player& p)
{
    int counts[itemTypeCount];
    sf::Vector2f sizes[itemTypeCount];
    for (int type = 0; type < itemTypeCount; type++) {
        // A type the player has no entry for counts as zero, and an image missing from the
        // catalogue measures 0 by 0.
        const auto found = p.itemCounts.find(type);
        counts[type] = found == p.itemCounts.end() ? 0 : found->second;
        const ImageRecord* image = itemImage(ItemType(type));
        sizes[type] = image ? sf::Vector2f(float(image->width), float(image->height)) : sf::Vector2f();
    }
    ItemSlot slots[itemTypeCount];
    const int n = itemColumnFor(counts, p.currentItem, sizes, h.view.x, h.layout.itemColumnTop, slots);
    // With no slots, itemColumnBox returns an empty rect, which tooNear ignores once it is in
    // keepClear.
    if (n > 0)
        h.itemName.set(itemName(ItemType(p.currentItem)));
    h.keepClear.push_back(itemColumnBox(slots, n, sizes, h.itemName.width(), h.metrics.lineSpacing18));
    for (int i = 0; i < n; i++) {
        ImageRecord* image = itemImage(slots[i].type);
        if (!image)
            continue;
        kv::sfSprite& sprite = image->sprite;
        // The catalogue's sprite is shared with other draws, so its scale is set back to 1 once it
        // has been added.
        sprite.setScale(slots[i].scale, slots[i].scale);
        sprite.setRotation(0);
        sprite.setPosition(slots[i].centre);
        h.batch.addSprite(sprite);
        sprite.setScale(1, 1);
        if (slots[i].scale != 1.0f)
            continue;
        // The name is right-aligned 6 px left of the full-size image and centred on it vertically.
        h.itemName.addAt({slots[i].centre.x - float(image->width) / 2 - 6 - h.itemName.width(),
                          slots[i].centre.y - h.metrics.lineSpacing18 / 2},
                         h.batch);
    }
}

void addHeading(HudParts& h, const Player& p)
{
    // A non-finite angle reads 000; the clamp keeps any other angle within 0..359.
    const int degrees =
        std::isfinite(p.angle) ? std::clamp(int(kv::wrapRadians(p.angle) * kv::radiansToDegrees), 0, 359) : 0;
    char text[8];
    // Zero-padded to three digits; e.g. 7 degrees shows as 007.
    std::snprintf(text, sizeof text, "%03d", degrees);
    h.heading.set(text);
    h.heading.addAt({(h.view.x - h.heading.width()) / 2, 16}, h.batch);
    const sf::FloatRect& box = h.layout.headingBox;
    h.batch.addRect({box.left, box.top}, {box.width, box.height}, sf::Color::White, false, 1);
}

// The render-scale hint, which the framework draws over everything at the frame's end, makes way
// for this frame's HUD and its marker.
void placeRenderScaleHint(HudParts& h)
{
    // A negative index means no such hint is up, so there is nothing to place.
    const int hint = kv::findHint(renderScaleHintId);
    if (hint < 0)
        return;
    // The marker's boxes join keepClear only now, after the marker itself was placed clear of the
    // others.
    h.keepClear.insert(h.keepClear.end(), std::begin(h.markerBoxes), std::end(h.markerBoxes));
    kv::hints[size_t(hint)].position = renderScaleHintClearOf(renderScaleHintPlace(), h.metrics, h.view, h.keepClear);
}

void addEffectBar(HudParts& h, ItemType icon, sf::Vector2f centre, float value, float maximum)
{
    const EffectBarBoxes boxes = effectBarBoxes(h.layout, centre);
    kv::ProgressBar& bar = h.effectBar;
    bar.position = {boxes.bar.left, boxes.bar.top};
    bar.value = value;
    bar.maximum = maximum;
    // Called after position, value and maximum change, so the shapes added next reflect all three.
    bar.updateGeometry();
    addBar(h.batch, bar);
    h.keepClear.push_back(boxes.bar);
    if (ImageRecord* image = itemImage(icon)) {
        const float larger = float(std::max(image->width, image->height));
        // Icons larger than effectIconSize are shrunk to fit, and smaller ones keep their own
        // size; e.g. a 64 px image with an effectIconSize of 32 draws at 0.5.
        const float scale = larger > effectIconSize ? effectIconSize / larger : 1.0f;
        kv::sfSprite& sprite = image->sprite;
        sprite.setScale(scale, scale);
        sprite.setPosition(boxes.icon.left + boxes.icon.width / 2, boxes.icon.top + boxes.icon.height / 2);
        sprite.setRotation(0);
        h.batch.addSprite(sprite);
        sprite.setScale(1, 1);
        // The icon's box joins keepClear only when there is an image to draw.
        h.keepClear.push_back(boxes.icon);
    }
}

void addTargetMarker(HudParts& h, sf::Vector2f target, const std::string& label)
{
    // Without a local player there is nothing to measure from, so no marker is drawn.
    const Player* p = localPlayer();
    if (!p)
        return;
    TargetView view;
    view.scroll = worldView.scroll;
    view.renderScale = worldView.worldRenderScale;
    view.pixelSize = worldView.pixelSize;
    view.screenRect = worldView.screenRect;
    view.viewSize = h.view;
    // The arrow's local size gives the half extents that keep it on screen and the size that sets
    // the texts beside it.
    kv::sfSprite& arrow = hudArrowSprite();
    const sf::FloatRect arrowBounds = arrow.getLocalBounds();
    const TargetMarker marker = targetMarkerFor(target, {p->x, p->y}, view, h.mapViewOpen,
                                                {arrowBounds.width / 2, arrowBounds.height / 2}, h.keepClear);
    if (!marker.shown)
        return;

    kv::sfSprite& sprite = marker.inside ? hudTargetMarkerSprite() : arrow;
    sprite.setPosition(marker.spot);
    // The arrow turns to the bearing, while the inside marker stays upright.
    sprite.setRotation(marker.inside ? 0.0f : float(marker.bearing));
    h.batch.addSprite(sprite);
    // Global bounds, so the box includes the position and rotation just set.
    h.markerBoxes[0] = sprite.getGlobalBounds();

    char distance[48];
    // Inside the view only the distance shows; at the edge the bearing is added, e.g. 31M BRG 090.
    if (marker.inside)
        std::snprintf(distance, sizeof distance, "%dM", marker.distance);
    else
        std::snprintf(distance, sizeof distance, "%dM BRG %03d", marker.distance, marker.bearing);
    h.targetLabel.set(label);
    h.targetDistance.set(distance);
    // An empty label takes no width, so the texts are as wide as the distance alone.
    const float labelWidth = label.empty() ? 0 : h.targetLabel.width();
    const float distanceWidth = h.targetDistance.width();
    const float lineSpacing = h.metrics.lineSpacing16;
    const float widerText = std::max(labelWidth, distanceWidth);
    const sf::Vector2f anchor = targetTextAnchor(marker, widerText, {arrowBounds.width, arrowBounds.height},
                                                 lineSpacing, h.view, h.keepClear);
    h.markerBoxes[1] = targetTextBox(anchor, widerText, lineSpacing);
    if (!label.empty())
        h.targetLabel.addAt({anchor.x - labelWidth / 2, anchor.y}, h.batch);
    // The distance line sits 1.25 lines below the label's line.
    h.targetDistance.addAt({anchor.x - distanceWidth / 2, anchor.y + 1.25f * lineSpacing}, h.batch);
}

// Every part of this frame's HUD into its batch, in the order they overlap.
void addHud(HudParts& h)
{
    // keepClear and the marker boxes start empty each frame and are filled in draw order, so each
    // moving part dodges only what was added before it.
    h.keepClear.clear();
    h.markerBoxes[0] = h.markerBoxes[1] = sf::FloatRect();
    if (h.mapViewOpen) {
        // The map view first blacks out the whole view, a pixel larger each way, then draws the
        // minimap clear of the frame-rate box when that shows.
        h.batch.addRect({0, 0}, h.view + sf::Vector2f(1, 1), sf::Color::Black, true, 0);
        const bool fpsShown = kv::showFPS && kv::fpsTextReady;
        drawMinimap(mapViewPosition(h.view, minimapImage.getSize(), fpsShown ? h.layout.fpsBox : sf::FloatRect()),
                    h.batch);
    }
    addScoreboard(h);

    const Player* p = localPlayer();
    // Without a local player, only the map and the scoreboard are drawn.
    if (!p)
        return;
    const float timers[effectTimerCount] = {p->bombStun, p->pulseHit,  p->missileHit,
                                            p->dronePulseHit, p->empTimer, p->timeWarpTimer};
    EffectBarSlot bars[effectTimerCount];
    const int n = effectBarsFor(timers, h.view.y, bars);
    for (int i = 0; i < n; i++)
        addEffectBar(h, bars[i].icon, {h.view.x / 2, bars[i].centreY}, bars[i].value, bars[i].maximum);

    h.nitroBar.value = p->nitroSeconds;
    h.nitroBar.updateGeometry();
    addBar(h.batch, h.nitroBar);
    addLabel(h.batch, h.nitroLabel);
    // The nitro boxes are recorded even though they never move, so the marker and the hint avoid
    // them.
    h.keepClear.push_back(h.layout.nitroBar);
    h.keepClear.push_back(h.layout.nitroLabelBox);

    addItemColumn(h, *p);
    // The heading box is recorded before the marker is placed, though the heading is drawn last,
    // so the marker keeps clear of it and the heading lands on top.
    h.keepClear.push_back(h.layout.headingBox);
    // The frame rate, drawn over the HUD at the frame's end while it shows.
    if (kv::showFPS && kv::fpsTextReady)
        h.keepClear.push_back(h.layout.fpsBox);

    if (game.token.present) {
        // Static, so the label string is built only once.
        static const std::string targetLabel = "Target";
        addTargetMarker(h, {game.token.x, game.token.y}, targetLabel);
    }
    addHeading(h, *p);
}

} // namespace

// Measures the sizes the layout functions depend on from the loaded standard and OSD fonts and the
// ship image; both fonts must be present.
HudMetrics measureHudMetrics()
{
    const sf::Font& standard = *kv::standardFont;
    const sf::Font& osd = *kv::osdFont;
    HudMetrics m;
    m.lineSpacing18 = standard.getLineSpacing(18);
    m.lineSpacing16 = osd.getLineSpacing(16);
    m.nitroTextWidth = kv::textWidth(standard, 18, "Nitro");
    // Four digits wide, one more than the three the heading shows.
    m.headingBoxWidth = kv::textWidth(osd, 16, "0000");
    const ImageRecord* ship = imageAt(assetNumbers.shipImageNumber);
    m.shipImageSize = ship ? sf::Vector2f(float(ship->width), float(ship->height)) : sf::Vector2f();
    // Measured with the default scale's text.
    m.hintTextWidth = kv::textWidth(standard, kv::componentTextSize, renderScaleHintText(defaultRenderScale));
    m.hintShadow = std::max(0.0f, kv::theme.hintShadowOffset);
    m.fpsTextWidth = kv::fpsTextWidth;
    m.fpsLineSpacing = kv::fpsLineSpacing;
    return m;
}

void layoutHud()
{
    // On the first call, subscribes once to display-mode changes, so the HUD is laid out again
    // after a change, but only if it has already been laid out.
    static bool followsDisplayMode = false;
    if (!followsDisplayMode) {
        followsDisplayMode = true;
        kv::displayModeChanged.subscribe([] {
            if (hud.isBuilt() && hud->laidOut)
                layoutHud();
        });
    }
    // Without an open window nothing is measured, and laidOut keeps its old value.
    if (!kv::renderWindow.isBuilt() || !kv::renderWindow->isOpen())
        return;
    HudParts& h = *hud;
    h.view = viewSize();
    const sf::Font& standard = *kv::standardFont;
    const sf::Font& osd = *kv::osdFont;
    h.metrics = measureHudMetrics();
    const ImageRecord* ship = imageAt(assetNumbers.shipImageNumber);
    h.layout = hudLayoutFor(h.view, h.metrics);
    const HudLayout& l = h.layout;

    h.shipIcon = ship ? kv::sfSprite(ship->sprite) : kv::sfSprite();
    h.shipIcon.setOrigin(0, 0);
    h.shipIcon.setRotation(0);
    h.shipIcon.setColor(sf::Color::White);
    h.shipIcon.setScale(l.iconScale, l.iconScale);

    // The token bar's maximum is the round's token count at the time of layout.
    h.tokenBar.create({0, 0}, {l.tokenBar.width, l.tokenBar.height}, 0, float(game.roundSettings.tokensCount));
    h.tokenBar.setAlpha(220);

    // Every row label is recreated and its remembered text cleared, so the next frame sets each
    // text anew.
    for (int i = 0; i < maxPlayers; i++) {
        h.rowLabels[i].create({0, 0}, sf::Color::White, "", standard, 18);
        outline(h.rowLabels[i], 1);
        h.rowTexts[i].clear();
    }

    h.nitroBar.create({l.nitroBar.left, l.nitroBar.top}, {l.nitroBar.width, l.nitroBar.height}, 0, maxNitroSeconds);
    h.nitroBar.bar.setFillColor(sf::Color(192, 192, 192, 255));
    h.nitroBar.back.setFillColor(sf::Color(greyBack.r, greyBack.g, greyBack.b, 220));

    h.nitroLabel.create(l.nitroLabel, sf::Color::White, "Nitro", standard, 18);
    outline(h.nitroLabel, 1);

    // The same width that effectBarBoxes gives the bar.
    h.effectBar.create({0, 0}, {l.effectBarSize.x - 64 - 4, l.effectBarSize.y}, 0, 1);
    h.effectBar.bar.setFillColor(sf::Color(255, 0, 0));
    h.effectBar.back.setFillColor(greyBack);

    h.itemName.setUp(standard, 18, 0.75f);
    h.targetLabel.setUp(osd, 16, 0.75f);
    h.targetDistance.setUp(osd, 16, 0.75f);
    h.heading.setUp(osd, 16, 1);
    // Reserved ahead so the frame's pushes to keepClear, a box per row, up to two per effect bar
    // and a handful more, need not grow the vector.
    h.keepClear.reserve(2 * maxPlayers + effectTimerCount * 2 + 8);
    h.laidOut = true;
}

const std::string renderScaleHintId = "RENDER_SCALE_HINT";

std::string renderScaleHintText(float scale)
{
    std::string text = "Scale: " + kv::floatToString(scale) + "x";
    // Compared exactly, so only the default value itself gets the suffix.
    if (scale == defaultRenderScale)
        text += " (Default)";
    return text;
}

// Before the HUD is laid out, the hint sits at (50, 50), the same as with no rows.
sf::Vector2f renderScaleHintPlace()
{
    if (!hud.isBuilt() || !hud->laidOut)
        return {50, 50};
    return renderScaleHintPosition(hud->layout, hud->metrics, int(std::min(game.players.size(), size_t(maxPlayers))));
}

// The hint is placed only after the whole HUD is in keepClear; the batch is then drawn onto the UI
// layer.
void drawHud(bool mapViewOpen)
{
    if (!hud.isBuilt() || !hud->laidOut)
        return;
    HudParts& h = *hud;
    h.mapViewOpen = mapViewOpen;
    addHud(h);
    placeRenderScaleHint(h);
    h.batch.draw(*kv::getRenderLayer(kv::layerUI));
}

// Draws one effect bar on its own; its boxes still go into keepClear, which the next addHud
// clears.
void drawEffectBar(ItemType icon, const sf::Vector2f& centre, float value, float maximum)
{
    if (!hud.isBuilt() || !hud->laidOut)
        return;
    addEffectBar(*hud, icon, centre, value, maximum);
    hud->batch.draw(*kv::getRenderLayer(kv::layerUI));
}

// The marker is placed against whatever keepClear holds now: the last drawn HUD's boxes plus any
// parts added since.
void drawTargetMarker(sf::Vector2f target, const std::string& label)
{
    if (!hud.isBuilt() || !hud->laidOut)
        return;
    addTargetMarker(*hud, target, label);
    hud->batch.draw(*kv::getRenderLayer(kv::layerUI));
}

} // namespace tvl

/*
 * Holds the program-wide id table, the tick marks that decide which widgets keyboard focus may
 * visit, and the id ownership of the Component base. claimComponentId hands out the lowest free
 * entry. A widget marks its id in each update through markComponentRunning, nextComponentTick
 * advances the active loop, and componentRunning accepts a mark from the current or the previous
 * tick. enterComponentLoop gives a nested loop a fresh tick pair, and leaveComponentLoop restores
 * the caller's pair so the caller's marks count again.
 */
#include "ui/Component.h"

#include "core/Framework.h"
#include "graphics/RenderLayers.h"
#include "graphics/Text.h"

#include <algorithm>
#include <iterator>

namespace kv {

uint32_t usedComponentIds[maxComponentIds] = {};
uint32_t focusedComponentId = noFocusedComponent;
uint32_t autoNameCounter = 1;
bool showComponentBounds = false;

namespace {
// The tick in which each id's widget last ran; 0: not since it was claimed. Ticks are numbered
// across all loops and never reused, so a mark made in another loop matches none of the active
// loop's ticks.
uint64_t runningTick[maxComponentIds] = {};
// Starts equal to the default ComponentTicks, and marks start at 0, so an unmarked id never
// matches a tick.
uint64_t lastTick = 1;
ComponentTicks activeTicks;
} // namespace

void resetComponentIds()
{
    std::fill(std::begin(usedComponentIds), std::end(usedComponentIds), 0u);
    std::fill(std::begin(runningTick), std::end(runningTick), uint64_t(0));
    focusedComponentId = 0;
}

int32_t claimComponentId()
{
    for (uint32_t i = 0; i < maxComponentIds; ++i) {
        if (usedComponentIds[i] == 0) {
            usedComponentIds[i] = 1;
            // Drops the mark of the entry's previous owner; a reused id does not run until its new
            // widget marks it.
            runningTick[i] = 0;
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void markComponentRunning(uint64_t id)
{
    // Ids outside the table, such as noComponentId, are ignored.
    if (id < maxComponentIds)
        runningTick[id] = activeTicks.current;
}

bool componentRunning(uint32_t id)
{
    // Example: a mark made in tick 7 still counts after one nextComponentTick ({8, 7}) but not
    // after two ({9, 8}).
    return id < maxComponentIds && usedComponentIds[id] != 0 &&
           (runningTick[id] == activeTicks.current || runningTick[id] == activeTicks.previous);
}

void nextComponentTick()
{
    activeTicks.previous = activeTicks.current;
    // Takes the next program-wide number, so no tick number is ever used twice, even across loops.
    activeTicks.current = ++lastTick;
}

ComponentTicks enterComponentLoop()
{
    const ComponentTicks caller = activeTicks;
    ++lastTick;
    // Both fields get the new tick, so no earlier mark matches. For example, a caller at {9, 8}
    // with lastTick 9 yields {10, 10}.
    activeTicks = {lastTick, lastTick};
    return caller;
}

void leaveComponentLoop(const ComponentTicks& caller)
{
    activeTicks = caller;
}

uint32_t nextFocusId(uint32_t current)
{
    // With current = noFocusedComponent, current + 1 wraps to 0, so this loop scans the whole
    // table and returns the lowest running id, or noFocusedComponent when none runs.
    for (uint32_t i = current + 1; i < maxComponentIds; ++i)
        if (componentRunning(i))
            return i;
    for (uint32_t i = 0; i < current && i < maxComponentIds; ++i)
        if (componentRunning(i))
            return i;
    return current;
}

std::string makeAutoName()
{
    // Pre-incremented, so the first name after start-up is "auto:2".
    if (++autoNameCounter == 0)
        autoNameCounter = 1;
    return "auto:" + std::to_string(autoNameCounter);
}

RenderLayer* componentLayer()
{
    return getRenderLayer(layerUI, false);
}

float componentLineSpacing()
{
    return standardFont->getLineSpacing(componentTextSize);
}

Component::Component()
{
    debugBounds_.setFillColor(sf::Color::Transparent);
    debugBounds_.setOutlineColor(sf::Color(0, 0, 255, 255));
    debugBounds_.setOutlineThickness(1);
}

Component::~Component()
{
    releaseId();
}

Component::Component(Component&& other) noexcept
    : id(other.id), debugBounds_(other.debugBounds_), ownsId_(other.ownsId_)
{
    // The moved-from widget loses the id, so its destructor frees nothing.
    other.id = noComponentId;
    other.ownsId_ = false;
}

Component& Component::operator=(Component&& other) noexcept
{
    if (this != &other) {
        // Frees this widget's own entry before taking over the other's.
        releaseId();
        id = other.id;
        ownsId_ = other.ownsId_;
        debugBounds_ = other.debugBounds_;
        other.id = noComponentId;
        other.ownsId_ = false;
    }
    return *this;
}

void Component::claimId()
{
    releaseId();
    int32_t claimed = claimComponentId();
    ownsId_ = claimed >= 0;
    // A full table leaves id 0, marked as not owned, so releaseId never frees someone else's
    // entry.
    id = ownsId_ ? static_cast<uint64_t>(claimed) : 0;
}

void Component::releaseId()
{
    // Only an entry this widget claimed: the overflow id 0 belongs to someone else.
    if (ownsId_ && static_cast<uint32_t>(id) < maxComponentIds)
        usedComponentIds[static_cast<uint32_t>(id)] = 0;
    ownsId_ = false;
    id = noComponentId;
}

void Component::drawDebugBounds()
{
    if (!BackgroundDraw::active())
        reportCovered({getPosition(), getSize()});
    if (!showComponentBounds)
        return;
    debugBounds_.setPosition(getPosition());
    debugBounds_.setSize(getSize());
    componentLayer()->draw(debugBounds_);
}

} // namespace kv

/*
 * Glues the game's Box2D world to its players. The code builds the world with four boundary walls,
 * gives a player a vehicle body, advances the world in fixed steps and expresses velocities in a
 * heading's frame. Fixtures made here carry a pointer to a BodyUserData, held either inside the
 * owning player or in this file's static wall array. The pose sweeps read it to find each
 * vehicle's player. Letting a world go through PhysicsWorld::reset clears those pointers before
 * the world is deleted.
 */
#include "sim/Physics.h"

#include "core/Angle.h"
#include "core/Geometry.h"
#include "sim/GameState.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tvl {

BodyUserData* fixtureUserData(b2Fixture* fixture)
{
    // The pointer was stored as an integer by addWall or createVehicleBody.
    return reinterpret_cast<BodyUserData*>(fixture->GetUserData().pointer);
}

namespace {

// These live for the whole program because every world keeps pointers to them.
ContactFilter contactFilter;
ContactListener contactListener;
// One record per wall, overwritten each time createPhysicsWorld builds a world.
BodyUserData wallUserData[4];

// Below this a pose counts as unchanged (FLT_EPSILON).
constexpr float poseEpsilon = 1.1920929e-7f;
// -1 degree: "use the body's own angle".
constexpr float ownAngle = -kv::degreesToRadians;

// The player a moving body belongs to, or null for walls and foreign bodies.
PlayerBody* vehicleOwner(b2Body* body)
{
    // Only the body's first fixture is inspected, which matches the single fixture
    // createVehicleBody gives.
    if (body->GetType() == b2_staticBody || !body->GetFixtureList())
        return nullptr;
    const BodyUserData* data = fixtureUserData(body->GetFixtureList());
    return data && data->kind == BodyUserData::player ? data->owner : nullptr;
}

float resolveAngle(const b2Body* body, float angle)
{
    // An exact comparison: only the -1 degree sentinel means the body's own angle.
    return angle == ownAngle ? kv::wrapRadians(body->GetAngle()) : angle;
}

// Before a step: the pose the step starts from is also the pose drawn so far.
void takeStepPoses()
{
    // Setting the render pose too makes a vehicle that does not move this frame draw exactly where
    // the step began.
    for (b2Body* body = game.physicsWorld->GetBodyList(); body; body = body->GetNext()) {
        PlayerBody* owner = vehicleOwner(body);
        if (!owner)
            continue;
        const sf::Vector2f p = toPixels(body->GetPosition());
        owner->stepX = owner->renderX = p.x;
        owner->stepY = owner->renderY = p.y;
        owner->stepAngle = owner->renderAngle = kv::wrapRadians(body->GetAngle());
    }
}

void interpolatePoses(float alpha)
{
    for (b2Body* body = game.physicsWorld->GetBodyList(); body; body = body->GetNext()) {
        PlayerBody* owner = vehicleOwner(body);
        if (!owner)
            continue;
        const sf::Vector2f p = toPixels(body->GetPosition());
        // A position unchanged since the step pose keeps its render position instead of being
        // re-blended.
        if (std::fabs(p.x - owner->stepX) > poseEpsilon
            || std::fabs(p.y - owner->stepY) > poseEpsilon) {
            // Linear blend: alpha 0.25 between x 100 and 108 gives 102.
            owner->renderX = owner->stepX * (1.0f - alpha) + p.x * alpha;
            owner->renderY = owner->stepY * (1.0f - alpha) + p.y * alpha;
        }
        // The angle turns from the step angle by the difference to the body's angle scaled by
        // alpha, then wraps into 0 .. 2π.
        const float turn =
            kv::angleDifference(kv::radians(body->GetAngle()), kv::radians(owner->stepAngle));
        if (std::fabs(turn) > poseEpsilon)
            owner->renderAngle = (kv::radians(owner->stepAngle) + kv::degrees(turn) * alpha)
                                     .wrapUnsigned()
                                     .asRadians();
    }
}

void addWall(BodyUserData& data, float left, float top, float width, float height)
{
    // A map of one pixel or less still gets walls of positive size.
    width = std::max(width, 1.0f);
    height = std::max(height, 1.0f);

    b2BodyDef def;
    def.type = b2_staticBody;
    // Box2D places a body by its centre, so the box's top-left corner is shifted by half its size.
    def.position = toPhysics(left + width * 0.5f, top + height * 0.5f);
    def.angle = 0.0f;
    b2Body* body = game.physicsWorld->CreateBody(&def);

    b2PolygonShape box;
    // SetAsBox takes half extents in metres: a 20-pixel wall is 0.625 m each side of the centre.
    box.SetAsBox(width * 0.5f * metresPerPixel, height * 0.5f * metresPerPixel);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.0f;
    fixture.restitution = 0.0f;
    fixture.restitutionThreshold = 1.0f;
    fixture.density = 0.0f;
    fixture.filter.categoryBits = wallCategory;
    fixture.filter.maskBits = wallMask;
    fixture.filter.groupIndex = 0;
    // The user data must outlive the fixture, which is why it lives in the static array.
    data = BodyUserData{BodyUserData::wall, body, nullptr};
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(&data);
    body->CreateFixture(&fixture);
}

} // namespace

PlayerBody::~PlayerBody()
{
    // Keeps a destroyed player from leaving a fixture whose user data points into freed memory.
    destroyPlayerBody(*this);
}

bool filtersCollide(const b2Filter& a, const b2Filter& b)
{
    // A shared non-zero group overrides the bits: positive always collides, negative never.
    if (a.groupIndex == b.groupIndex && a.groupIndex != 0)
        return a.groupIndex > 0;
    // Vehicle (0x0002, mask 0x0204) against wall (0x0004, mask 0xFFFF): 0x0204 & 0x0004 and 0x0002
    // & 0xFFFF are both non-zero, so they collide. Two vehicles fail, since 0x0204 & 0x0002 is 0.
    return (a.maskBits & b.categoryBits) != 0 && (a.categoryBits & b.maskBits) != 0;
}

bool ContactFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    return filtersCollide(fixtureA->GetFilterData(), fixtureB->GetFilterData());
}

bool createPhysicsWorld(float mapWidth, float mapHeight)
{
    // The new world is made before reset lets the old one go. On failure the old world is still
    // dropped and the pointer stays empty.
    game.physicsWorld.reset(new (std::nothrow) b2World(b2Vec2(0.0f, 0.0f)));
    if (!game.physicsWorld)
        return false;
    game.physicsWorld->SetContactFilter(&contactFilter);
    game.physicsWorld->SetContactListener(&contactListener);

    const float w = mapWidth, h = mapHeight;
    // Left wall: x from -20 to 0, y from 0 to h - 1. The far walls start at w - 1 and h - 1, so
    // the last pixel row and column are already wall.
    addWall(wallUserData[0], -wallThickness, 0.0f, wallThickness, h - 1.0f);
    // Top wall: y from -20 to 0 along x from 0 to w - 1.
    addWall(wallUserData[1], 0.0f, -wallThickness, w - 1.0f, wallThickness);
    addWall(wallUserData[2], w - 1.0f, 0.0f, wallThickness, h - 1.0f);
    addWall(wallUserData[3], 0.0f, h - 1.0f, w - 1.0f, wallThickness);
    return true;
}

void destroyPhysicsWorld()
{
    game.physicsWorld.reset();
}

PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&& other) noexcept
{
    // Without this guard, reset(world) would delete the world and then keep the deleted pointer.
    if (this != &other) {
        reset(other.world);
        other.world = nullptr;
    }
    return *this;
}

void PhysicsWorld::reset(b2World* next)
{
    if (world) {
        // No player may keep a pointer into the world that is about to go.
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                BodyUserData* data = fixtureUserData(f);
                if (!data)
                    continue;
                if (data->owner)
                    data->owner->body = nullptr;
                // Clearing the user data's body too leaves no record pointing at a body about to
                // be freed.
                data->body = nullptr;
            }
        // Deleting the world frees every body and fixture in it.
        delete world;
    }
    world = next;
}

b2Body* createVehicleBody(PlayerBody& player, float x, float y, float angle, float width,
                          float height)
{
    if (!game.physicsWorld)
        return nullptr;
    // A player holds at most one body; a second call replaces the first.
    destroyPlayerBody(player);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toPhysics(x, y);
    def.angle = angle;
    // Damping slows a vehicle once no force drives it, so it coasts to a stop.
    def.linearDamping = 0.5f;
    def.angularDamping = 2.0f;
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1.0f;
    b2Body* body = game.physicsWorld->CreateBody(&def);

    b2PolygonShape box;
    // Sizes under a pixel are raised to one so the box has positive extents.
    box.SetAsBox(std::max(width, 1.0f) * 0.5f * metresPerPixel,
                 std::max(height, 1.0f) * 0.5f * metresPerPixel);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.0f;
    fixture.restitution = 0.5f;
    fixture.restitutionThreshold = 1.0f;
    fixture.density = 800.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = vehicleCategory;
    fixture.filter.maskBits = vehicleMask;
    fixture.filter.groupIndex = 0;
    // The user data is a member of the player, so the fixture's pointer lives exactly as long as
    // the player.
    player.bodyUserData = BodyUserData{BodyUserData::player, body, &player};
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(&player.bodyUserData);
    body->CreateFixture(&fixture);

    player.body = body;
    // Step and render poses start equal, so the first frame draws the body where it was made.
    player.stepX = player.renderX = x;
    player.stepY = player.renderY = y;
    player.stepAngle = player.renderAngle = kv::wrapRadians(angle);
    return body;
}

void destroyPlayerBody(PlayerBody& player)
{
    // A body is only ever left set while it lives in the current world.
    if (player.body && game.physicsWorld)
        game.physicsWorld->DestroyBody(player.body);
    // Cleared even without a world, since a body pointer cannot outlive the world that held it.
    player.body = nullptr;
    player.bodyUserData.body = nullptr;
}

int stepPhysics(float dt, PlayerBody* localPlayer, const PlayerInput& input)
{
    if (!game.physicsWorld)
        return 0;
    // A negative or broken frame time adds nothing.
    if (dt > 0.0f)
        game.physicsAccumulator += dt;
    // Example: 0.005 s left over plus dt 0.037 gives 0.042; due is floor(2.1) = 2 and 0.002 stays,
    // so alpha is 0.1.
    const float due = std::floor(game.physicsAccumulator / physicsStepSeconds);
    if (due > 0.0f)
        game.physicsAccumulator -= due * physicsStepSeconds;
    // Rounding, or an absurd frame time, must not leave the remainder outside one step.
    if (!(game.physicsAccumulator >= 0.0f))
        game.physicsAccumulator = 0.0f;
    // Float rounding can leave a remainder a hair over one step; the clamp keeps alpha at or below
    // 1.
    game.physicsAccumulator = std::min(game.physicsAccumulator, physicsStepSeconds);
    const float alpha = game.physicsAccumulator / physicsStepSeconds;

    // A one-second frame makes due 50 but runs only 12 steps; the other 38 steps of time are
    // dropped.
    const int steps =
        due > 0.0f ? static_cast<int>(std::min(due, float(maxPhysicsStepsPerFrame))) : 0;
    for (int i = 0; i < steps; i++) {
        // The step pose must be taken before driving and stepping, so interpolation runs from the
        // pre-step pose to the post-step body.
        takeStepPoses();
        if (localPlayer)
            localPlayer->handleKeyboard(input);
        game.physicsWorld->Step(physicsStepSeconds, physicsVelocityIterations,
                           physicsPositionIterations);
    }
    // Runs even when no step ran, so forces applied outside the loop never reach a later frame.
    game.physicsWorld->ClearForces();
    interpolatePoses(alpha);
    return steps;
}

sf::Vector2f bodyLocalVelocity(const b2Body* body, float angle)
{
    if (!body)
        return {0.0f, 0.0f};
    const float a = resolveAngle(body, angle);
    const b2Vec2 v = body->GetLinearVelocity();
    const float c = std::cos(a), s = std::sin(a);
    // Heading (sin a, -cos a): with a = 0 and velocity (0, -5), the forward component y is 5 and
    // the sideways x is 0.
    return {-(v.x * c + v.y * s), v.x * s - v.y * c};
}

sf::Vector2f projectVelocity(const b2Body* body, float angle)
{
    if (!body)
        return {0.0f, 0.0f};
    const b2Vec2 v = body->GetLinearVelocity();
    // Exactly 0 skips projection and returns the raw velocity, as the header describes.
    if (angle == 0.0f)
        return {v.x, v.y};
    // The unit axis (0, 1) is rotated to the heading about the origin, so it stays unit length.
    float ux = 0.0f, uy = 1.0f;
    kv::rotatePoint(ux, uy, kv::radians(resolveAngle(body, angle)), 0.0f, 0.0f);
    // The dot product gives the speed along the axis; scaling the axis by it drops the sideways
    // part.
    const float along = v.x * ux + v.y * uy;
    return {along * ux, along * uy};
}

bool PhysicsDebugAABBCallback::ReportFixture(b2Fixture* fixture)
{
    fixtures.push_back(fixture);
    // Returning true keeps the query going, so every overlapping fixture is collected.
    return true;
}

void queryPhysicsFixtures(const WorldRect& view, PhysicsDebugAABBCallback& result)
{
    if (!game.physicsWorld)
        return;
    b2AABB box;
    // Pixel corners are converted to metres; Box2D only tests bounding boxes, not the exact
    // shapes.
    box.lowerBound = toPhysics(view.left, view.top);
    box.upperBound = toPhysics(view.left + view.width, view.top + view.height);
    game.physicsWorld->QueryAABB(&result, box);
}

} // namespace tvl

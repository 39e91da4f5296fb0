/*
 * Decodes and checks the fields of each received packet type before the game applies them. Every
 * reader streams its fields out of the sf::Packet in wire order and passes the result through
 * accept. accept refuses the whole packet when any read failed, bytes remain after the last field,
 * or a range check fails; the caller then gets an empty optional. Text from the wire goes through
 * cleanText, which keeps only well-formed UTF-8 without control characters and cuts it to a byte
 * limit; a map file name must also pass isPlainRelativePath. A few fields are clamped into range
 * instead of being refused.
 */
#include "net/PacketReaders.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace tvl::wire {

namespace {

// The fields, when every read succeeded, nothing follows them and the checks hold.
template <typename T>
std::optional<T> accept(const sf::Packet& packet, bool sound, T fields)
{
    // sf::Packet converts to false once any read ran past its data, and endOfPacket holds only
    // when every byte was read. Example: a readPlayerId packet of four bytes reads its int16 fine
    // but leaves two bytes, so it is refused.
    if (!packet || !packet.endOfPacket() || !sound)
        return std::nullopt;
    return fields;
}

bool finite(std::initializer_list<float> values)
{
    // std::isfinite is false for NaN and for both infinities, so a single such value refuses the
    // packet.
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

bool isItem(int32_t type)
{
    // Items are the values from 0 up to itemTypeCount - 1.
    return type >= 0 && type < itemTypeCount;
}

bool isWeapon(int32_t type)
{
    // Every value from PulseCannon to Missile inclusive counts as a weapon.
    return type >= static_cast<int32_t>(WeaponType::PulseCannon) &&
           type <= static_cast<int32_t>(WeaponType::Missile);
}

std::string cut(std::string text, std::size_t length)
{
    // The length is counted in bytes.
    if (text.size() > length)
        text.resize(length);
    return text;
}

bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Covers the C0 controls and DEL; bytes from 0x80 up are left to the UTF-8 checks.
    return byte < 0x20 || byte == 0x7f;
}

// The length of the well-formed UTF-8 character at text[at], 0 when none starts there: the
// shortest form only (an overlong one would smuggle in a control), no surrogate, at most
// U+10FFFF. Lax decoders such as sf::String::fromUtf8 check none of this.
std::size_t utf8Length(const std::string& text, std::size_t at)
{
    // Reading past the end gives 0, which no continuation range holds, so a character cut short by
    // the end of the string gets length 0.
    auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0; };
    auto continues = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xbf) {
        return byte(i) >= low && byte(i) <= high;
    };
    // Example: C3 A9 is two bytes, since C3 is a two-byte lead and A9 lies within 80..BF. E0 80 80
    // fails because after E0 the second byte must be at least A0. ED A0 80 fails because after ED
    // it must be at most 9F.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return continues(1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        // E0: at least U+0800; ED: below the surrogates.
        const bool second = lead == 0xe0 ? continues(1, 0xa0) : lead == 0xed ? continues(1, 0x80, 0x9f) : continues(1);
        return second && continues(2) ? 3 : 0;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        // F0: at least U+10000; F4: at most U+10FFFF.
        const bool second = lead == 0xf0 ? continues(1, 0x90) : lead == 0xf4 ? continues(1, 0x80, 0x8f) : continues(1);
        return second && continues(2) && continues(3) ? 4 : 0;
    }
    return 0; // a continuation byte, C0, C1 (overlong leads) or F5 and above
}

// Three bytes r, g, b; alpha is 255.
Colour readColour(sf::Packet& packet)
{
    uint8_t r = 0, g = 0, b = 0;
    // A failed read leaves the zeros in place, and the caller's accept sees the packet's failed
    // state.
    packet >> r >> g >> b;
    return Colour(r, g, b, 255);
}

sf::Vector2f readVector(sf::Packet& packet)
{
    sf::Vector2f v;
    // Two floats, x then y.
    packet >> v.x >> v.y;
    return v;
}

bool holds(const MapArea& area, Axis axis, float value)
{
    return axis == Axis::X ? area.holdsX(value) : area.holdsY(value);
}

std::optional<PlayerInfo> readPlayerInfo(sf::Packet& packet, bool withNetTag)
{
    int16_t id = 0;
    std::string name;
    packet >> id >> name;
    const Colour colour = readColour(packet);
    int32_t netTag = 0;
    // withNetTag must match the packet's form. Reading a netTag the packet lacks fails the read,
    // and skipping one it has leaves four bytes over; either way the packet is refused.
    if (withNetTag)
        packet >> netTag;
    // The name is cleaned rather than refused: a name holding controls, or one that is too long,
    // becomes its clean prefix.
    return accept(packet, id >= 0, PlayerInfo{static_cast<uint16_t>(id), cleanPlayerName(name), colour, netTag});
}

} // namespace

std::string cleanText(const std::string& text, std::size_t maxLength)
{
    // C0 controls are single bytes in any UTF-8, never part of a character: they go first, so a
    // character they split comes together again (and is judged as a whole below).
    std::string bytes;
    for (char c : text)
        if (!isControl(c))
            bytes += c;
    std::string clean;
    // Example with maxLength 4: "héllo" keeps h (1), é (2) and l (1) for 4 bytes; the next l would
    // make 5, so the result is "hél".
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = utf8Length(bytes, at);
        if (length == 0) { // no character starts here: the byte goes alone
            ++at;
            continue;
        }
        // A C1 control is a two-byte C2 80..C2 9F character. It is dropped whole and its bytes
        // skipped, so it neither counts toward maxLength nor ends the text.
        if (!(length == 2 && static_cast<unsigned char>(bytes[at]) == 0xc2 &&
              static_cast<unsigned char>(bytes[at + 1]) <= 0x9f)) { // U+0080 .. U+009F
            // The first character that does not fit ends the text: what is kept is a prefix.
            if (clean.size() + length > maxLength)
                break;
            clean.append(bytes, at, length);
        }
        at += length;
    }
    return clean;
}

std::string cleanPlayerName(const std::string& name)
{
    return cleanText(name, maxNameLength);
}

bool isPlainRelativePath(const std::string& path)
{
    // An empty path, one longer than maxTextLength bytes, or one starting with either slash is
    // refused before the byte checks.
    if (path.empty() || path.size() > maxTextLength || path[0] == '/' || path[0] == '\\')
        return false;
    // Nothing cleaning would take out (a control character, C0 or C1, or a stray byte) and no
    // drive.
    if (cleanText(path, path.size()) != path || path.find(':') != std::string::npos)
        return false;
    // Each component between slashes or backslashes is compared whole, so "a..b" passes while
    // "maps/../x" fails at its second component. The loop runs while start <= size, so the last
    // component is checked too, even an empty one after a trailing slash.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool readNoFields(const sf::Packet& packet)
{
    // For packet types with no fields: any extra byte refuses the packet.
    return packet && packet.endOfPacket();
}

std::optional<PlayerId> readPlayerId(sf::Packet& packet)
{
    int16_t id = 0;
    packet >> id;
    // IDs travel as int16; a negative one is refused, and the rest become uint16.
    return accept(packet, id >= 0, PlayerId{static_cast<uint16_t>(id)});
}

std::optional<ObjectId> readObjectId(sf::Packet& packet)
{
    int32_t id = 0;
    packet >> id;
    return accept(packet, id >= 0, ObjectId{id});
}

std::optional<FloatValue> readFloatValue(sf::Packet& packet)
{
    float value = 0.0f;
    packet >> value;
    return accept(packet, finite({value}), FloatValue{value});
}

std::optional<FloatValue> readCoordinate(sf::Packet& packet, const MapArea& area, Axis axis)
{
    float value = 0.0f;
    packet >> value;
    // The value is checked only on the given axis of the area; it does not have to be a full
    // point.
    return accept(packet, holds(area, axis, value), FloatValue{value});
}

std::optional<Flag> readFlag(sf::Packet& packet)
{
    bool value = false;
    packet >> value;
    // Any bool value is accepted; only the read and the end check can refuse the packet.
    return accept(packet, true, Flag{value});
}

std::optional<Text> readText(sf::Packet& packet)
{
    std::string text;
    packet >> text;
    // Text longer than maxTextLength is cut rather than refused, and unclean bytes are dropped.
    return accept(packet, true, Text{cleanText(text, maxTextLength)});
}

std::optional<Point> readPoint(sf::Packet& packet, const MapArea& area)
{
    const sf::Vector2f position = readVector(packet);
    return accept(packet, area.holds(position), Point{position});
}

std::optional<Pose> readPose(sf::Packet& packet, const MapArea& area)
{
    Pose pose;
    pose.position = readVector(packet);
    packet >> pose.angleDegrees;
    // Only the position is range-checked; the angle need only be finite, whatever its size.
    return accept(packet, area.holds(pose.position) && finite({pose.angleDegrees}), pose);
}

std::optional<ConnectRequest> readConnectRequest(sf::Packet& packet)
{
    std::string name;
    packet >> name;
    const Colour colour = readColour(packet);
    // Never refused for its content: the name is cleaned, and the colour can be any three bytes.
    return accept(packet, true, ConnectRequest{cleanPlayerName(name), colour});
}

std::optional<UseItem> readUseItem(sf::Packet& packet)
{
    int32_t item = 0;
    packet >> item;
    return accept(packet, isItem(item), UseItem{static_cast<ItemType>(item)});
}

std::optional<FireWeapon> readFireWeapon(sf::Packet& packet, const MapArea& area)
{
    int32_t weapon = 0;
    FireWeapon f;
    packet >> weapon;
    f.origin = readVector(packet);
    packet >> f.angleDegrees;
    f.inherited = readVector(packet);
    packet >> f.targetId;
    f.weapon = static_cast<WeaponType>(weapon);
    // targetId may be -1 or any non-negative value; the angle and the inherited vector need only
    // be finite.
    const bool sound = isWeapon(weapon) && f.targetId >= -1 && area.holds(f.origin) &&
                       finite({f.angleDegrees, f.inherited.x, f.inherited.y});
    return accept(packet, sound, f);
}

std::optional<DebrisFields> readDebris(sf::Packet& packet, const MapArea& area)
{
    DebrisFields d;
    d.position = readVector(packet);
    d.velocity = readVector(packet);
    d.size = readVector(packet);
    d.maxSize = readVector(packet);
    packet >> d.colour.r >> d.colour.g >> d.colour.b >> d.colour.a >> d.growthRate >> d.alphaScale;
    // debrisFieldsSound adds its own checks beyond the position, and both must hold.
    return accept(packet, area.holds(d.position) && debrisFieldsSound(d), d);
}

std::optional<ConnectAccepted> readConnectAccepted(sf::Packet& packet)
{
    ConnectAccepted a;
    packet >> a.mapFile >> a.tokensCount >> a.skillLevel >> a.itemsDensity;
    // The ranges tvl.ini keeps them in.
    a.tokensCount = std::clamp(a.tokensCount, 1, 500);
    a.skillLevel = std::clamp(a.skillLevel, 0, 2);
    a.itemsDensity = std::clamp(a.itemsDensity, 0, 4);
    // Only the map file can refuse the packet; the three numbers are clamped instead. For example,
    // tokensCount 0 becomes 1, 900 becomes 500, and skillLevel -3 becomes 0.
    return accept(packet, isPlainRelativePath(a.mapFile), a);
}

std::optional<PlaySound> readPlaySound(sf::Packet& packet, const MapArea& area)
{
    PlaySound s;
    packet >> s.soundName;
    s.position = readVector(packet);
    packet >> s.voice >> s.volume >> s.pitch;
    // The finite check is made before the clamps: a NaN volume refuses the packet, while a volume
    // of 3.0 is clamped to 1.0 and a pitch of 0 to 0.01.
    const bool sound = area.holds(s.position) && finite({s.volume, s.pitch});
    // voice is cut by bytes to maxTextLength.
    s.voice = cut(std::move(s.voice), maxTextLength);
    // Out-of-range gains and pitches only make the audio device complain.
    s.volume = std::clamp(s.volume, 0.0f, 1.0f);
    s.pitch = std::clamp(s.pitch, 0.01f, 10.0f);
    return accept(packet, sound, s);
}

std::optional<PlayerInfo> readExistingPlayer(sf::Packet& packet)
{
    return readPlayerInfo(packet, true);
}

std::optional<PlayerInfo> readPlayerJoined(sf::Packet& packet)
{
    return readPlayerInfo(packet, false);
}

std::optional<WeaponFired> readWeaponFired(sf::Packet& packet, const MapArea& area)
{
    int32_t weapon = 0;
    int16_t owner = 0;
    WeaponFired f;
    packet >> weapon >> f.projectileId;
    f.origin = readVector(packet);
    packet >> f.angleDegrees;
    f.inherited = readVector(packet);
    packet >> owner >> f.targetId;
    f.weapon = static_cast<WeaponType>(weapon);
    // The owner is read signed and checked non-negative below; only then is its uint16 value
    // meaningful.
    f.ownerId = static_cast<uint16_t>(owner);
    const bool sound = isWeapon(weapon) && f.projectileId >= 0 && owner >= 0 && f.targetId >= -1 &&
                       area.holds(f.origin) && finite({f.angleDegrees, f.inherited.x, f.inherited.y});
    return accept(packet, sound, f);
}

std::optional<PlayerHit> readPlayerHit(sf::Packet& packet)
{
    int32_t weapon = 0;
    packet >> weapon;
    const sf::Vector2f velocity = readVector(packet);
    // The velocity is not checked against the map, only for being finite.
    return accept(packet, isWeapon(weapon) && finite({velocity.x, velocity.y}),
                  PlayerHit{static_cast<WeaponType>(weapon), velocity});
}

std::optional<PlayerFloat> readPlayerFloat(sf::Packet& packet)
{
    int16_t id = 0;
    float value = 0.0f;
    packet >> id >> value;
    return accept(packet, id >= 0 && finite({value}), PlayerFloat{static_cast<uint16_t>(id), value});
}

std::optional<PlayerFloat> readPlayerCoordinate(sf::Packet& packet, const MapArea& area, Axis axis)
{
    int16_t id = 0;
    float value = 0.0f;
    packet >> id >> value;
    return accept(packet, id >= 0 && holds(area, axis, value), PlayerFloat{static_cast<uint16_t>(id), value});
}

std::optional<PlayerFlag> readPlayerFlag(sf::Packet& packet)
{
    int16_t id = 0;
    bool value = false;
    packet >> id >> value;
    return accept(packet, id >= 0, PlayerFlag{static_cast<uint16_t>(id), value});
}

std::optional<PlayerItem> readPlayerItem(sf::Packet& packet)
{
    int16_t id = 0;
    int32_t item = 0;
    packet >> id >> item;
    return accept(packet, id >= 0 && isItem(item),
                  PlayerItem{static_cast<uint16_t>(id), static_cast<ItemType>(item)});
}

std::optional<PlayerValue> readPlayerValue(sf::Packet& packet)
{
    int16_t id = 0;
    int32_t value = 0;
    packet >> id >> value;
    // value may be any int32; only the ID is checked.
    return accept(packet, id >= 0, PlayerValue{static_cast<uint16_t>(id), value});
}

std::optional<PlayerPose> readPlayerPose(sf::Packet& packet, const MapArea& area)
{
    int16_t id = 0;
    packet >> id;
    // The ID is checked before the pose is read. readPose works on the same packet, so its accept
    // covers the read state and the end check for the whole packet, ID included.
    if (id < 0)
        return std::nullopt;
    std::optional<Pose> pose = readPose(packet, area);
    if (!pose)
        return std::nullopt;
    return PlayerPose{static_cast<uint16_t>(id), *pose};
}

std::optional<PlayerTokens> readPlayerTokens(sf::Packet& packet)
{
    int16_t id = 0, tokens = 0;
    packet >> id >> tokens;
    // tokens is an int16 and must be non-negative.
    return accept(packet, id >= 0 && tokens >= 0, PlayerTokens{static_cast<uint16_t>(id), tokens});
}

std::optional<PlayerPoint> readPlayerPoint(sf::Packet& packet, const MapArea& area)
{
    int16_t id = 0;
    packet >> id;
    const sf::Vector2f position = readVector(packet);
    return accept(packet, id >= 0 && area.holds(position),
                  PlayerPoint{static_cast<uint16_t>(id), position});
}

std::optional<PickupAdded> readPickupAdded(sf::Packet& packet, const MapArea& area)
{
    int32_t id = 0, item = 0;
    packet >> id;
    const sf::Vector2f position = readVector(packet);
    packet >> item;
    // The pickup ID, the item type and the position are all checked; on the wire the item comes
    // after the position.
    return accept(packet, id >= 0 && isItem(item) && area.holds(position),
                  PickupAdded{id, position, static_cast<ItemType>(item)});
}

std::optional<ItemPickedUp> readItemPickedUp(sf::Packet& packet)
{
    int16_t playerId = 0;
    int32_t pickupId = 0;
    packet >> playerId >> pickupId;
    return accept(packet, playerId >= 0 && pickupId >= 0,
                  ItemPickedUp{static_cast<uint16_t>(playerId), pickupId});
}

std::optional<ChatMessage> readChatMessage(sf::Packet& packet)
{
    int16_t id = 0;
    std::string text;
    packet >> id >> text;
    // The text is cleaned and cut as in readText; apart from the read and end checks, only the
    // speaker's ID can refuse the packet.
    return accept(packet, id >= 0, ChatMessage{static_cast<uint16_t>(id), cleanText(text, maxTextLength)});
}

} // namespace tvl::wire

/*
 * Maps GameSettings to and from an INI file object, section by section. Reading takes its
 * fallbacks from a default-constructed GameSettings and clamps numbers into range. Writing turns
 * each field back into text. loadGameSettings and saveGameSettings wrap this pair around
 * program.gameSettings and gameSettingsFileName, and a key absent from the file keeps its default.
 */
#include "sim/GameSettings.h"

#include "core/IniFile.h"
#include "core/Settings.h"
#include "core/StringUtils.h"
#include "sim/ProgramState.h"

#include <cmath>

namespace tvl {

namespace {

int32_t readInt(kv::IniFile& ini, const char* key, int32_t fallback)
{
    const std::string& v = ini.getValue(key);
    // An empty value, whether the key is absent or written blank, gives the fallback. Any other
    // text goes to kv::stringToInt as it stands.
    return v.empty() ? fallback : kv::stringToInt(v);
}

float readFloat(kv::IniFile& ini, const char* key, float fallback)
{
    const std::string& v = ini.getValue(key);
    return v.empty() ? fallback : kv::stringToFloat(v);
}

bool readBool(kv::IniFile& ini, const char* key, bool fallback)
{
    const std::string& v = ini.getValue(key);
    return v.empty() ? fallback : kv::iniBool(v);
}

// Present but empty is kept as empty; only an absent key takes the default.
std::string readString(kv::IniFile& ini, const char* key, const char* fallback)
{
    bool found = false;
    const std::string& v = ini.getValue(key, &found);
    return found ? v : std::string(fallback);
}

int32_t clampInt(int32_t v, int32_t lo, int32_t hi)
{
    // Example: clampInt(0, 1, 500) gives 1, and clampInt(900, 1, 500) gives 500.
    return v < lo ? lo : (v > hi ? hi : v);
}

float clampFloat(float v, float lo, float hi)
{
    // stringToFloat never yields NaN or infinity, but a copy of the record may.
    if (std::isnan(v))
        return lo;
    // NaN is handled above because both comparisons with it are false, and it would otherwise be
    // returned unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}

// kv::IniFile reads and writes SFML's colour, which has the same four 8-bit channels as ours.
Colour readColour(kv::IniFile& ini, const char* key, Colour fallback)
{
    const auto c = ini.getColour(key, {fallback.r, fallback.g, fallback.b, fallback.a});
    return Colour(c.r, c.g, c.b, c.a);
}

void writeColour(kv::IniFile& ini, const char* key, Colour c)
{
    ini.setColour(key, {c.r, c.g, c.b, c.a});
}

const char* boolText(bool b)
{
    return b ? "True" : "False";
}

} // namespace

void readGameSettings(kv::IniFile& ini, GameSettings& s)
{
    // A default-constructed record supplies the fallbacks, so a default changed in GameSettings
    // also changes what a missing key reads as.
    const GameSettings d;

    ini.setSection("video");
    // renderScale is kept within 0.1 .. 100, which keeps the camera's division by it away from
    // zero.
    s.renderScale = clampFloat(readFloat(ini, "renderScale", d.renderScale), 0.1f, 100.0f);

    ini.setSection("game");
    s.tokensCount = clampInt(readInt(ini, "tokensCount", d.tokensCount), 1, 500);
    s.skillLevel = clampInt(readInt(ini, "skillLevel", d.skillLevel), 0, 2);
    s.itemsDensity = clampInt(readInt(ini, "itemsDensity", d.itemsDensity), 0, 4);

    ini.setSection("effects");
    s.ambient = readBool(ini, "ambient", d.ambient);
    s.wildlife = readBool(ini, "wildlife", d.wildlife);
    s.plants = readBool(ini, "plants", d.plants);
    s.plantsWind = readBool(ini, "plantsWind", d.plantsWind);

    ini.setSection("sound");
    s.ambientSoundsGain =
        clampFloat(readFloat(ini, "ambientSoundsGain", d.ambientSoundsGain), 0.0f, 1.0f);

    ini.setSection("mouse");
    s.invertMouseWheel = readBool(ini, "invertMouseWheel", d.invertMouseWheel);

    ini.setSection("user");
    s.playerName = readString(ini, "playerName", "Player");
    s.playerColour = readColour(ini, "playerColour", d.playerColour);
    s.aiColour = readColour(ini, "aiColour", d.aiColour);

    ini.setSection("network");
    // The port is read without clamping, so a value out of range falls back to the default instead
    // of to the nearest bound. For example, 70000 gives 5911, not 65535.
    s.localServerPort = readInt(ini, "localServerPort", d.localServerPort);
    // The port is bound as 16 bits: 70000 must not quietly become 4464.
    if (s.localServerPort < 1 || s.localServerPort > 65535)
        s.localServerPort = d.localServerPort;
    s.maxNetPlayers = clampInt(readInt(ini, "maxNetPlayers", d.maxNetPlayers), 2, 8);
    s.serverMap = readString(ini, "serverMap", "");
    s.lerpRate = readInt(ini, "lerpRate", d.lerpRate);
}

void writeGameSettings(kv::IniFile& ini, const GameSettings& s)
{
    // The sections are written in a different order from the one they are read in. Reading looks
    // values up by section and key, so the order does not matter to readGameSettings.
    ini.setSection("video");
    ini.setValue("renderScale", kv::floatToString(s.renderScale));

    ini.setSection("game");
    ini.setValue("tokensCount", std::to_string(s.tokensCount));
    ini.setValue("skillLevel", std::to_string(s.skillLevel));
    ini.setValue("itemsDensity", std::to_string(s.itemsDensity));

    ini.setSection("user");
    ini.setValue("playerName", s.playerName);
    writeColour(ini, "playerColour", s.playerColour);
    writeColour(ini, "aiColour", s.aiColour);

    ini.setSection("sound");
    ini.setValue("ambientSoundsGain", kv::floatToString(s.ambientSoundsGain));

    ini.setSection("mouse");
    ini.setValue("invertMouseWheel", boolText(s.invertMouseWheel));

    ini.setSection("effects");
    ini.setValue("ambient", boolText(s.ambient));
    ini.setValue("wildlife", boolText(s.wildlife));
    ini.setValue("plants", boolText(s.plants));
    ini.setValue("plantsWind", boolText(s.plantsWind));

    ini.setSection("network");
    ini.setValue("localServerPort", std::to_string(s.localServerPort));
    ini.setValue("maxNetPlayers", std::to_string(s.maxNetPlayers));
    ini.setValue("serverMap", s.serverMap);
    ini.setValue("lerpRate", std::to_string(s.lerpRate));
}

void loadGameSettings()
{
    kv::IniFile ini;
    ini.load(gameSettingsFileName); // a missing file leaves every default
    // readGameSettings runs even when the load found no file, so every field gets either the
    // file's value or its default.
    readGameSettings(ini, program.gameSettings);
}

void saveGameSettings()
{
    kv::IniFile ini;
    // A fresh IniFile receives only these keys, so nothing else from the old file is written back.
    writeGameSettings(ini, program.gameSettings);
    kv::saveSettingsFile(ini, gameSettingsFileName);
}

} // namespace tvl

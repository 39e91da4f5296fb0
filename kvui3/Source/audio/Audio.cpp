/*
 * Keeps the sound table, a set of voices that each may own an sf::Sound, and music streams made on
 * demand. init probes the device for sources, sets how many voices may hold a sound, places the
 * listener and announces that audio is up. playSound updates a named playing voice or picks a free
 * slot, loads a variant and starts it; pollSound, run every frame, frees ended voices, moves the
 * global volume toward the setting and pushes volume and pitch changes to the voices. stopAll and
 * shutdown take voices, streams and the table down.
 */
#include "audio/Audio.h"

#include "audio/AudioInternal.h"
#include "core/Input.h"
#include "core/Log.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "core/StringUtils.h"

#include <AL/alc.h>

#include <SFML/Audio/Listener.hpp>

#include <algorithm>
#include <cstdlib>

namespace kv::Audio {

// False until init finds a device; play, load and poll return at once while it is false.
bool audioReady = false;
Notifier cameUp;
// Index 0 is the "(no sound)" record made with the first added sound, so valid numbers start at 1.
std::vector<SoundRecord> soundTable;
std::vector<Voice> voices;
sf::Vector2f listenerPosition;
std::string currentMusicPath;
std::string currentMusicName;
std::string audioLastError;

namespace {

// Built on first use and released when the framework takes audio down, so that the device
// closes once the last sound object has gone.
std::unique_ptr<MusicStreams> streams;

// Voices holding an sf::Sound, each with its OpenAL source; never more than voiceSources.
int voiceSounds = 0;
// Set by init to the device's sources less those kept for music, clamped to 0..kVoiceCount.
int voiceSources = 0;

bool isPlaying(const Voice& voice)
{
    return voice.sound && voice.sound->getStatus() == sf::Sound::Playing;
}

bool validNumber(SoundNumber number)
{
    // Rejects 0, the placeholder record, and anything past the table.
    return number >= 1 && static_cast<size_t>(number) < soundTable.size();
}

float clampVolume(float volume)
{
    return std::clamp(volume, 0.0f, 100.0f);
}

// The voice is free again and its source goes back to the device.
void release(Voice& voice)
{
    // Only a voice that held a sound lowers the count, so releasing a free voice again leaves
    // voiceSounds right.
    if (voice.sound) {
        voice.sound.reset();
        voiceSounds--;
    }
    voice.number = kFreeVoice;
    voice.name.clear();
}

void releaseEndedVoices()
{
    for (Voice& voice : voices) {
        // Paused sounds are not Stopped and keep their source.
        if (voice.sound && voice.sound->getStatus() == sf::Sound::Stopped)
            release(voice);
    }
}

void place(Voice& voice, const sf::Vector2f& position, float minDistance)
{
    sf::Sound& sound = *voice.sound;
    // Positional sounds sit in world space and fade with distance; the rest ride on the listener
    // with no attenuation, so they play at full level wherever it is.
    if (voice.positional) {
        sound.setRelativeToListener(false);
        sound.setPosition(position.x, position.y, 0.0f);
        sound.setAttenuation(settings.soundAttenuation);
        sound.setMinDistance(minDistance);
    } else {
        sound.setRelativeToListener(true);
        sound.setPosition(0.0f, 0.0f, 0.0f);
        sound.setAttenuation(0.0f);
        sound.setMinDistance(0.0f);
    }
}

// Picks a variant at random and loads it; a variant that fails is gone afterwards, so the pick
// is made again over what is left. -1 when nothing can be played.
int chooseLoadedVariant(SoundNumber number)
{
    std::vector<SoundVariant>& variants = soundTable[number].variants;
    // Each failed load erases that variant, so the loop ends: a load leaves the size unchanged or
    // the list empties. With three variants and one failing, the next pick is over two.
    while (!variants.empty()) {
        const size_t before = variants.size();
        const int variant = std::rand() % static_cast<int>(before);
        loadSoundBuffers(number, variant);
        if (variants.size() == before)
            return variant;
    }
    return -1;
}

} // namespace

MusicStreams& musicStreams()
{
    // Made on first call; stopAll resets it, and the next call makes a fresh set.
    if (!streams)
        streams = std::make_unique<MusicStreams>();
    return *streams;
}

sf::SoundStream& currentMusic()
{
    return *musicStreams().current;
}

sf::SoundSource::Status musicStatus()
{
    // Before any music the streams are not made: asking them would make them.
    return streams ? streams->current->getStatus() : sf::SoundSource::Stopped;
}

void stopMusic()
{
    currentMusicPath.clear();
    currentMusicName.clear();
    // Stopping rewinds, and a module stream renders its start again: only what plays or waits.
    if (streams && streams->current->getStatus() != sf::SoundSource::Stopped)
        streams->current->stop();
}

// ---- Plain rules ----

float fadeInactiveVolume(float volume)
{
    // Each call takes off 0.75 then keeps 90%: 100 becomes 89.325, and anything at or under 0.75
    // becomes 0.
    if (volume <= 0.0f)
        return volume;
    return std::max(volume - 0.75f, 0.0f) * 0.9f;
}

float easeVolume(float volume, float target)
{
    // Moves a tenth of the way to the target per call: 50 toward 100 gives 55.
    return clampVolume(volume * 0.9f + target * 0.1f);
}

float nextListenerVolume(float volume, float globalVolume, bool muteInactiveWindow, bool hasFocus)
{
    if (muteInactiveWindow && !hasFocus)
        return fadeInactiveVolume(volume);
    if (volume != globalVolume)
        return easeVolume(volume, globalVolume);
    return volume;
}

// Takes the first slot not playing; if that slot has no sound yet and the count is at the limit,
// it gives -1 without looking at later slots.
int pickVoice(const VoiceSlot* slots, size_t count, int soundObjects, int limit)
{
    for (size_t i = 0; i < count; i++) {
        if (slots[i].playing)
            continue;
        if (!slots[i].hasSound && soundObjects >= limit)
            return -1;
        return static_cast<int>(i);
    }
    return -1;
}

// ---- Service ----

int deviceSourceCount()
{
    // Opens the default device only to read its mono and stereo source counts, then closes it; 0
    // when no device opens.
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return 0;
    ALCint mono = 0;
    ALCint stereo = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(device, ALC_STEREO_SOURCES, 1, &stereo);
    alcCloseDevice(device);
    return std::max(mono + stereo, 0);
}

int voiceSourceLimit()
{
    return voiceSources;
}

bool init()
{
    audioLastError.clear();
    currentMusicPath.clear();
    currentMusicName.clear();
    // Sounds from an earlier run are stopped before the list is rebuilt as kVoiceCount free
    // voices.
    for (Voice& voice : voices) {
        if (voice.sound)
            voice.sound->stop();
    }
    voices.clear();
    voices.resize(kVoiceCount);
    voiceSounds = 0;

    // Without a device every SFML audio object calls OpenAL in vain and reports each call: the
    // service stays down instead, and makes none.
    const int sources = deviceSourceCount();
    if (sources == 0) {
        audioReady = false;
        voiceSources = 0;
        printError("Audio::init: No audio device is available; the game runs without sound.");
        return false;
    }
    // The music must find its sources however many sounds ring.
    voiceSources = std::clamp(sources - kMusicSources, 0, kVoiceCount);

    const sf::Vector2f view = InputHooks::currentViewSize();
    // The listener starts over the view's centre, (400, 300) for an 800 by 600 view, facing into
    // the screen along -z.
    listenerPosition = sf::Vector2f(view.x / 2, view.y / 2);
    sf::Listener::setPosition(listenerPosition.x, listenerPosition.y, settings.soundListenerHeight);
    sf::Listener::setDirection(0.0f, 0.0f, -1.0f);
    sf::Listener::setGlobalVolume(clampVolume(static_cast<float>(settings.globalVolume)));
    audioReady = true;
    // The first poll applies the volumes before cameUp's subscribers run.
    pollSound();
    cameUp.notify();
    return true;
}

void shutdown()
{
    for (Voice& voice : voices)
        release(voice);
    soundTable.clear();
    unmountPacks();
}

void stopAll()
{
    for (Voice& voice : voices) {
        if (voice.sound)
            voice.sound->stop();
    }
    // The list is emptied, not freed slot by slot: until init resizes it pickVoice gets a count of
    // 0 and every play fails.
    voices.clear();
    voiceSounds = 0;
    stopMusic();
    streams.reset();
}

bool addSound(const std::string& path, const std::string& name)
{
    // A known name gains one more variant; a new name gets a record. Nothing is loaded here, and
    // the result is always true.
    if (soundTable.empty()) {
        soundTable.emplace_back();
        HashedName::set(soundTable.back().name, "(no sound)");
    }
    SoundVariant variant;
    variant.path = path;
    const SoundNumber found = getSoundNumber(name, false);
    if (found >= 0) {
        soundTable[found].variants.push_back(std::move(variant));
        return true;
    }
    SoundRecord record;
    record.variants.push_back(std::move(variant));
    HashedName::set(record.name, name);
    soundTable.push_back(std::move(record));
    return true;
}

SoundNumber getSoundNumber(const std::string& name, bool reportMissing)
{
    // Matches by hash of the whole name or, when the name has an extension, by the record's name
    // plus that extension, ignoring case: "Menu\Select.wav" finds "Menu\Select".
    if (name.empty() || equalsIgnoreCase(name, "blank"))
        return -1;
    const uint32_t hash = hashName(name);
    const size_t dot = name.rfind('.');
    for (size_t i = 1; i < soundTable.size(); i++) {
        const HashedName& record = soundTable[i].name;
        if (record.hash == hash)
            return static_cast<SoundNumber>(i);
        if (dot != std::string::npos && equalsIgnoreCase(record.name + name.substr(dot), name))
            return static_cast<SoundNumber>(i);
    }
    if (reportMissing) {
        printError("Audio::getSoundNumber: No such sound \"" + name + "\"");
        writeLog("Valid sound numbers are...");
        for (size_t i = 0; i < soundTable.size(); i++)
            writeLog(formatString("%zu = \"%s\"", i, soundTable[i].name.name.c_str()));
    }
    return -1;
}

SoundNumber getSoundNumberForHash(SoundNameHash hash)
{
    // 0 and the hash of "blank" mean no sound and give -1 without an error.
    if (hash == 0 || hash == hashName("blank"))
        return -1;
    for (size_t i = 1; i < soundTable.size(); i++) {
        if (soundTable[i].name.hash == hash)
            return static_cast<SoundNumber>(i);
    }
    printError(formatString("Audio::getSoundNumberForHash: No such sound for hash \"%u\"", hash));
    return -1;
}

bool loadSoundBuffers(SoundNumber number, int variant)
{
    if (!audioReady || !validNumber(number))
        return false;
    std::vector<SoundVariant>& variants = soundTable[number].variants;
    // With variant -1 every unloaded variant is tried; walking from the end keeps the indices
    // still to visit valid when a failed one is erased. True even when variants failed: callers
    // see the shorter list.
    for (int i = static_cast<int>(variants.size()) - 1; i >= 0; i--) {
        if (variant >= 0 && i != variant)
            continue;
        SoundVariant& entry = variants[i];
        if (entry.loaded)
            continue;
        const std::string path = entry.path;
        if (!loadSoundVariant(entry, path)) {
            printError(audioLastError);
            variants.erase(variants.begin() + i);
        }
    }
    return true;
}

int findVoiceByName(std::string_view name)
{
    for (size_t i = 0; i < voices.size(); i++) {
        // Only playing voices count, so a finished voice of the same name is not reused.
        if (isPlaying(voices[i]) && voices[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool playSound(SoundNumber number, const sf::Vector2f& position, const SoundOptions& options)
{
    const auto [loop, voiceName, minDistance, positional, volume, pitch] = options;
    if (!audioReady || !validNumber(number))
        return false;
    // Zero or negative volume counts as played: true with nothing started.
    if (volume <= 0.0f)
        return true;
    // A negative minDistance asks for 1.
    const float distance = minDistance < 0.0f ? 1.0f : minDistance;

    int index = voiceName.empty() ? -1 : findVoiceByName(voiceName);
    // A named voice already playing is updated in place; resetting its refresh counter keeps a
    // looping sound alive in pollSound.
    if (index >= 0) {
        Voice& voice = voices[index];
        voice.volume = volume;
        voice.pitch = pitch;
        voice.refreshCounter = 0;
        place(voice, position, distance);
        return true;
    }

    // Sounds that ended since the last poll hold sources a new one may need.
    if (voiceSounds >= voiceSources)
        releaseEndedVoices();
    VoiceSlot slots[kVoiceCount];
    // Only the first kVoiceCount voices are offered to pickVoice.
    const size_t count = std::min(voices.size(), static_cast<size_t>(kVoiceCount));
    for (size_t i = 0; i < count; i++)
        slots[i] = VoiceSlot{voices[i].sound != nullptr, isPlaying(voices[i])};
    index = pickVoice(slots, count, voiceSounds, voiceSources);
    if (index < 0)
        return false;

    const int variant = chooseLoadedVariant(number);
    if (variant < 0)
        return false;

    Voice& voice = voices[index];
    if (!voice.sound) {
        voice.sound = std::make_unique<sf::Sound>();
        voiceSounds++;
    }
    sf::Sound& sound = *voice.sound;
    voice.volume = volume;
    voice.pitch = pitch;
    // The voice's volume scales the sound-volume setting: setting 80 and volume 0.5 give 40, as
    // pollSound computes too.
    sound.setVolume(clampVolume(static_cast<float>(settings.soundVolume)) * volume);
    if (sound.getPitch() != pitch)
        sound.setPitch(pitch);
    voice.number = static_cast<uint32_t>(number);
    sound.setLoop(loop);
    sound.setBuffer(*soundTable[number].variants[variant].buffer);
    voice.name = voiceName;
    voice.positional = positional ? 1 : 0;
    place(voice, position, distance);
    voice.refreshCounter = 0;
    sound.play();
    return true;
}

void pollSound()
{
    if (!audioReady)
        return;

    releaseEndedVoices();

    const float listener = sf::Listener::getGlobalVolume();
    const float next = nextListenerVolume(listener, static_cast<float>(settings.globalVolume),
                                          settings.muteInactiveWindow, input.focus);
    if (next != listener)
        sf::Listener::setGlobalVolume(next);

    const float soundVolume = clampVolume(static_cast<float>(settings.soundVolume));
    for (Voice& voice : voices) {
        if (!voice.sound)
            continue;
        sf::Sound& sound = *voice.sound;
        if (sound.getPitch() != voice.pitch)
            sound.setPitch(voice.pitch);
        const float volume = voice.volume * soundVolume;
        if (sound.getVolume() != volume)
            sound.setVolume(volume);
    }

    // The music streams, and with them the audio library's device, are made by the first call
    // that plays or asks about music; playMusic sets the volume of what it starts.
    if (streams) {
        sf::SoundStream& music = *streams->current;
        // The stream's volume is truncated to int before the comparison, so a setting outside
        // 0..100 is clamped and set again on every poll.
        if (static_cast<int>(music.getVolume()) != settings.musicVolume)
            music.setVolume(clampVolume(static_cast<float>(settings.musicVolume)));
    }

    // A named looping voice that playSound does not name again survives three polls: the counter
    // reaches 1, 2, 3, and the fourth poll releases it.
    for (Voice& voice : voices) {
        if (!isPlaying(voice) || !voice.sound->getLoop() || voice.name.empty())
            continue;
        if (++voice.refreshCounter > 3)
            release(voice);
    }
}

} // namespace kv::Audio

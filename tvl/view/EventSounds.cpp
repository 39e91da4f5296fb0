/*
 * Plays the sounds a list of game events asks for. Unless the game is paused, the audio listener
 * is first moved to the local human player, facing into the screen. Then each sound event from
 * index from on is played at its world position.
 */
#include "view/EventSounds.h"

#include "assets/GameAssets.h"
#include "audio/Audio.h"
#include "core/Settings.h"
#include "sim/GameState.h"
#include "sim/Player.h"

#include <SFML/Audio/Listener.hpp>

#include <string>
#include <type_traits>

namespace tvl {

// The rules' sound numbers go to playSound as they are, so the build fails if the two types ever
// differ.
static_assert(std::is_same_v<SoundNumber, kv::Audio::SoundNumber>, "the rules' sound numbers are the audio table's");

void playEventSounds(const GameEventList& events, size_t from)
{
    const Player* local = localPlayer();
    if (!game.paused && local && !local->isComputer) {
        sf::Listener::setPosition(local->x, local->y, kv::settings.soundListenerHeight);
        sf::Listener::setDirection(0.0f, 0.0f, -1.0f);
        kv::Audio::listenerPosition = {local->x, local->y};
    }
    for (size_t i = from; i < events.size(); ++i) {
        const GameEvent& event = events[i];
        if (event.type == GameEventType::Sound || event.type == GameEventType::ServerSound) {
            // A ServerSound carries a name hash rather than a number, so its number is looked up
            // from that hash.
            const SoundNumber sound = event.type == GameEventType::ServerSound
                                          ? kv::Audio::getSoundNumberForHash(event.soundName)
                                          : event.sound;
            kv::Audio::playSound(sound, {event.x, event.y},
                                 {.voiceName = event.voice, .positional = true, .volume = event.volume,
                                  .pitch = event.pitch});
        } else if (event.type == GameEventType::NitroSound) {
            // Short enough to stay in the string's own buffer: no allocation each frame.
            const std::string voice = std::to_string(event.playerId) + "_NITRO";
            // A looping sound under a voice named after the player's id, so each player's nitro
            // loop has its own voice.
            kv::Audio::playSound(assetNumbers.nitroBoostSound, {event.x, event.y},
                                 {.loop = true, .voiceName = voice, .positional = true});
        }
    }
}

} // namespace tvl

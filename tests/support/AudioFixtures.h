#pragma once
// Sound and music files built in code for the audio tests.
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace testsupport {

// A 16-bit PCM WAV of the given interleaved samples.
std::string makeWav(const std::vector<int16_t>& samples, int channels, int sampleRate);
// frames of a sine at the given amplitude, one channel.
std::string makeSineWav(int frames, int sampleRate, int amplitude = 8000);

// A 4-channel "M.K." module: one pattern, a note of sample 1 on every channel, and a looped
// 2000-byte sine as that sample (about 3 KB).
std::string tinyMod();

// Holds what SFML writes to its error stream (where every failed OpenAL call is reported, and
// from where the program shows "SFML: " lines) while it lives.
class SfmlErrors {
public:
    SfmlErrors();
    ~SfmlErrors();
    SfmlErrors(const SfmlErrors&) = delete;
    SfmlErrors& operator=(const SfmlErrors&) = delete;

    // The start of it: enough to name the first failed call, short enough to print.
    std::string head() const { return captured.str().substr(0, 600); }

private:
    std::ostringstream captured;
    std::streambuf* saved;
};

} // namespace testsupport

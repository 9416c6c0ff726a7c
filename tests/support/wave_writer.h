// Builds RIFF WAVE images for tests, fuzz seeds and the demo data: PCM tones and images
// with chunks of a chosen shape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qc::test {

struct WaveChunk {
    std::string id;    // four characters
    std::string body;
    // The size written in the header; by default the body's length.
    bool overrideSize = false;
    int32_t size = 0;
};

// "RIFF", the total size, "WAVE", then the chunks one after the other (no pad bytes).
std::string BuildRiffWave(const std::vector<WaveChunk>& chunks);
// The 16-byte PCM "fmt " body.
std::string PcmFormatBody(uint16_t channels, uint32_t rate, uint16_t bits);
// A mono 16-bit PCM sine tone of `ms` milliseconds at `rate` Hz.
std::string BuildToneWave(uint32_t ms, double hz = 440.0, uint32_t rate = 22050);

}  // namespace qc::test

/*
 * Assembles RIFF WAVE images in memory: BuildToneWave computes the samples, takes its format chunk
 * from PcmFormatBody and has BuildRiffWave frame both.
 */
#include "support/wave_writer.h"

#include <cmath>

#include "support/bytes.h"

namespace qc::test {

std::string BuildRiffWave(const std::vector<WaveChunk>& chunks) {
    std::string body = "WAVE";
    for (const WaveChunk& c : chunks) {
        body += c.id.substr(0, 4);
        // An override changes only the stated size; the body and the RIFF total still follow the
        // real bytes, which gives a chunk that misstates its length.
        PutLe32(body, c.overrideSize ? static_cast<uint32_t>(c.size) : static_cast<uint32_t>(c.body.size()));
        body += c.body;
    }
    std::string out = "RIFF";
    PutLe32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string PcmFormatBody(uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string f;
    PutLe16(f, 1);
    PutLe16(f, channels);
    PutLe32(f, rate);
    // Bytes per sample frame: 2 channels of 16 bits give 4, and at 22050 Hz 88200 bytes per
    // second.
    const uint16_t align = static_cast<uint16_t>(channels * (bits / 8));
    PutLe32(f, rate * align);
    PutLe16(f, align);
    PutLe16(f, bits);
    return f;
}

std::string BuildToneWave(uint32_t ms, double hz, uint32_t rate) {
    // Widened to 64 bits because rate x ms passes 32 bits after about 195 seconds at 22050 Hz.
    const uint32_t samples = static_cast<uint32_t>(static_cast<uint64_t>(rate) * ms / 1000);
    std::string data;
    data.reserve(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2.0 * 3.14159265358979 * hz * i / rate) * 8000.0;
        PutLe16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
    return BuildRiffWave({{"fmt ", PcmFormatBody(1, rate, 16)}, {"data", data}});
}

}  // namespace qc::test

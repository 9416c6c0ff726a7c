#include "support/wave_writer.h"

#include <cmath>

namespace qc::test {

namespace {

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string BuildRiffWave(const std::vector<WaveChunk>& chunks) {
    std::string body = "WAVE";
    for (const WaveChunk& c : chunks) {
        body += c.id.substr(0, 4);
        Put32(body, c.overrideSize ? static_cast<uint32_t>(c.size) : static_cast<uint32_t>(c.body.size()));
        body += c.body;
    }
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

std::string PcmFormatBody(uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string f;
    Put16(f, 1);
    Put16(f, channels);
    Put32(f, rate);
    const uint16_t align = static_cast<uint16_t>(channels * (bits / 8));
    Put32(f, rate * align);
    Put16(f, align);
    Put16(f, bits);
    return f;
}

std::string BuildToneWave(uint32_t ms, double hz, uint32_t rate) {
    const uint32_t samples = static_cast<uint32_t>(static_cast<uint64_t>(rate) * ms / 1000);
    std::string data;
    data.reserve(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2.0 * 3.14159265358979 * hz * i / rate) * 8000.0;
        Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
    return BuildRiffWave({{"fmt ", PcmFormatBody(1, rate, 16)}, {"data", data}});
}

}  // namespace qc::test

// Feeds arbitrary bytes to the RIFF WAVE parser of the sound back ends and, as an archive
// entry followed by other data, to the music stream's chunk walk.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "base/errors.h"
#include "platform/sound.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/wave_writer.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(qc::test::BuildToneWave(5));
    seeds.push_back(qc::test::BuildRiffWave({{"LIST", "abc"}, {"fmt ", qc::test::PcmFormatBody(2, 8000, 8)},
                                             {"data", std::string(16, '\x80')}}));
    seeds.push_back("RIFF\0\0\0\0WAVE");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The two halves have separate try blocks, so bytes the parser refuses still reach the music
    // stream below.
    try {
        const qc::platform::WaveImage img = qc::platform::ParseWaveImage(bytes);
        // An accepted image must keep its data chunk inside the input, since a player reads that
        // range without looking at the header again.
        if (img.dataOffset + img.dataSize > bytes.size()) __builtin_trap();
    } catch (const qc::GameError&) {
    }

    static qc::test::TempDir dir;
    static const bool rooted = [] {
        qc::SetDataRoots(dir.path(), dir.path());
        return true;
    }();
    (void)rooted;
    // Entry B puts 4096 bytes after A, so a chunk size in A that runs too far would meet B's data
    // and not the end of the file.
    if (!qc::test::WriteArchive(dir.path() / "w.mrg", {{"A", bytes}, {"B", std::string(4096, 'z')}})) return 0;
    try {
        qc::Tqo_MrgFile archive("w.mrg");
        qc::Tqo_WaveStream ws(archive, archive.FindEntry("A"));
        ws.Open();
        char buf[256];
        // The 4096 cap means at most 16 reads of 256 bytes, however large a size the header
        // claims.
        for (int64_t pos = 0; pos < ws.DataSize() && pos < 4096; pos += 256) {
            if (ws.ReadData(pos, buf, 256) > 256) __builtin_trap();
        }
    } catch (const qc::GameError&) {
    }
    return 0;
}

// The colour sources of the character sprites: the role palettes (named records of six
// 256-colour RGB565 palettes, from which worn-item parts take their colours) and the 40
// colour-transform tables through which a whole sprite is tinted (green or grey looks,
// dithered ghosts). Both are filled once when the sprite composer is built.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// One palette record as stored in the "role\*.pal" files (3,079 bytes).
struct RolePaletteRd {
    static constexpr int32_t kSize = 3079;
    static constexpr int32_t kVariants = 6;

    uint8_t NameLength = 0;          // 0 to 6
    std::array<char, 6> Name{};      // GBK, upper-cased after loading
    std::array<std::array<uint16_t, 256>, kVariants> Variants{};

    ByteString NameStr() const;
    // Fills the record from up to kSize stored bytes; bytes that are not there stay 0.
    void Parse(const uint8_t* bytes, std::size_t count);
};

// The 40 colour-transform tables, codes 1 to 40, each 65,536 RGB565 entries indexed by an
// RGB565 colour. Codes 10 to 20 and 29 to 40 are all zero (fully transparent).
constexpr int32_t kRoleColorTableCount = 40;
// Makes the tables available (idempotent; the composer's constructor calls it); each is
// computed on its first use.
void BuildRoleColorTables();
// The table of `code` (1 to 40); null for any other code or before the tables are built.
const uint16_t* RoleColorTable(int32_t code);
// One entry computed directly (the rule the tables hold); 0 for the never-filled codes.
uint16_t RoleColorTransform(int32_t code, uint16_t colour);

// The role palettes of the composer.
class RolePalettes {
public:
    static constexpr int32_t kCapacity = 561;

    RolePalettes();

    // Loads the palette files under DataRoot in their fixed order. A missing required file
    // ("role\girl.pal", "role\boy01.pal", "role\boy02.pal") raises a ReadError; a missing
    // optional one is skipped.
    void Load();
    // Reads one file's bytes into the table from record `start` on (only as far as there
    // is room) and returns the number of complete records it held.
    int32_t LoadBytes(int32_t start, std::string_view bytes);
    // The first record among 0 .. Count()-1 whose name equals `name` exactly; 0 when none.
    int32_t IndexOfName(std::string_view name) const;

    int32_t Count() const { return count_; }
    const RolePaletteRd& Record(int32_t index) const;  // range error outside 0..560

    // The file list in load order with the required flag.
    struct PaletteFile {
        const char* Name;
        bool Required;
    };
    static std::vector<PaletteFile> FileList();

private:
    std::vector<RolePaletteRd> records_;
    int32_t count_ = 0;
};

}  // namespace qc

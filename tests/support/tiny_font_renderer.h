// The tiny font loaded as the game's font, with the text renderer over it, for pixel
// tests of drawn texts. While it lives the data roots point at a folder of its own; the
// roots, the font setting and the renderer are put back afterwards.
#pragma once

#include <memory>
#include <string>

#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "support/temp_dir.h"
#include "support/tiny_font.h"
#include "text/game_setting.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace qc::test {

class TinyFontRenderer {
public:
    TinyFontRenderer() {
        InitGbBig5Tables();
        WriteTinyFont(dir_.path());
        SetDataRoots(dir_.path(), dir_.path());
        FontChineseType() = 0;
        LoadFontFiles();
        ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
    }
    ~TinyFontRenderer() {
        ChineseRenderer().reset();
        FreeFontFiles();
        InitGbBig5Tables();
    }
    TinyFontRenderer(const TinyFontRenderer&) = delete;
    TinyFontRenderer& operator=(const TinyFontRenderer&) = delete;

private:
    TempDir dir_;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    ScopedGlobal<uint16_t> fontSet_{FontChineseType(), FontChineseType()};
    ScopedGlobal<int32_t> setting_{ChineseType(), ChineseType()};
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer_{ChineseRenderer(), nullptr};
};

}  // namespace qc::test

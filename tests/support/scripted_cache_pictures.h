// A picture cache whose pictures come from the test instead of the archives (from the
// archives while `Load` is empty).
#pragma once

#include <functional>

#include "kungfu/qo_cachepictures.h"

namespace qc::test {

class ScriptedCachePictures final : public Tqo_CachePictures {
public:
    std::function<void(Tqo_Mem8bit& picture, const CachePictureRef& ref)> Load;
    void LoadPicture(Tqo_Mem8bit& picture, const CachePictureRef& ref) override {
        if (Load) Load(picture, ref);
        else Tqo_CachePictures::LoadPicture(picture, ref);
    }
};

}  // namespace qc::test

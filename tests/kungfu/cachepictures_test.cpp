// The move-picture cache against a plain reference model of a least-recently-used list:
// the same pictures stay cached after every request, under each memory class's budget
// and the 300-slot limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "engine/picture/mem8bit.h"
#include "kungfu/qo_cachepictures.h"
#include "kungfu/vy_kfmanager.h"
#include "support/scripted_cache_pictures.h"
#include "support/picture_writer.h"

namespace qc::test {
namespace {

// Pictures whose size follows from the key: key k is (k / 1000 mod 1000) x (k mod 1000)
// pixels; the digits above tell pictures of one size apart.
class CacheLoaderFixture {
public:
    CacheLoaderFixture() {
        cache.Load = [this](Tqo_Mem8bit& pic, const CachePictureRef& ref) {
            ++loads;
            if (ref.Key < 0) throw ReadError();
            const std::string& e = Entry(ref.Key / 1000 % 1000, ref.Key % 1000);
            pic.LoadFromBytes(reinterpret_cast<const uint8_t*>(e.data()), e.size());
        };
    }
    const std::string& Entry(int32_t w, int32_t h) {
        auto it = entries_.find({w, h});
        if (it == entries_.end()) {
            std::vector<uint8_t> idx(static_cast<std::size_t>(w) * h, 1);
            it = entries_.emplace(std::make_pair(w, h), RlePictureEntry(w, h, {0, 0x1234}, PackRleRows(w, h, idx))).first;
        }
        return it->second;
    }
    ScriptedCachePictures cache;
    int loads = 0;

private:
    std::map<std::pair<int32_t, int32_t>, std::string> entries_;
};

// The reference: keys from most to least recently used, with their sizes.
struct CacheModel {
    int64_t budget = 0;
    std::list<std::pair<int32_t, int64_t>> order;
    int64_t bytes = 0;
    void Get(int32_t key) {
        for (auto it = order.begin(); it != order.end(); ++it)
            if (it->first == key) {
                order.splice(order.begin(), order, it);
                return;
            }
        if (order.size() == 300) {
            bytes -= order.back().second;
            order.pop_back();
        }
        const int64_t size = int64_t{key / 1000 % 1000} * 2 * (key % 1000);
        order.emplace_front(key, size);
        bytes += size;
        while (bytes > budget && order.size() > 1) {
            bytes -= order.back().second;
            order.pop_back();
        }
    }
    std::set<int32_t> Keys() const {
        std::set<int32_t> k;
        for (const auto& e : order) k.insert(e.first);
        return k;
    }
};

std::set<int32_t> CachedKeys(const Tqo_CachePictures& c) {
    std::set<int32_t> k;
    for (int32_t s = 1; s <= Tqo_CachePictures::kSlots; ++s)
        if (c.KeyOf(s) != 0) k.insert(c.KeyOf(s));
    return k;
}

TEST(CachePicturesTest, EightMebibytesKeepThirtyFourPicturesOf245000Bytes) {
    CacheLoaderFixture f;
    f.cache.SetBudget(CachePicturesBudgetOfClass(0));
    EXPECT_EQ(f.cache.Budget, 8388608);
    std::vector<CachePictureRef> refs(35);
    for (int32_t i = 0; i < 35; ++i) refs[static_cast<std::size_t>(i)].Key = 350350 + i * 1000000;
    for (int32_t i = 0; i < 34; ++i) ASSERT_NE(f.cache.GetPicture(refs[static_cast<std::size_t>(i)]), nullptr);
    EXPECT_EQ(f.cache.UsedSlots(), 34);
    EXPECT_EQ(f.cache.BytesInUse, 34 * 245000);
    Tqo_Mem8bit* last = f.cache.GetPicture(refs[34]);
    EXPECT_EQ(last->Width(), 350);
    EXPECT_EQ(f.cache.UsedSlots(), 34);
    EXPECT_EQ(CachedKeys(f.cache).count(refs[0].Key), 0u);  // the least recently used went
    EXPECT_EQ(f.loads, 35);
}

TEST(CachePicturesTest, HintsWalksReloadsAndClearing) {
    CacheLoaderFixture f;
    f.cache.SetBudget(1 << 20);
    CachePictureRef a{10010, nullptr, 0, 0, 10}, b{20020, nullptr, 0, 0, 20};
    Tqo_Mem8bit* pa = f.cache.GetPicture(a);
    EXPECT_EQ(a.SlotHint, 1);
    EXPECT_EQ(f.cache.GetPicture(a), pa);  // the hint path, no second load
    EXPECT_EQ(f.loads, 1);
    f.cache.GetPicture(b);
    EXPECT_EQ(f.cache.Head, 2);
    EXPECT_EQ(f.cache.Tail, 1);
    CachePictureRef stale = a;
    stale.SlotHint = 2;  // the hint names a slot holding another key: the walk finds it
    EXPECT_EQ(f.cache.GetPicture(stale), pa);
    EXPECT_EQ(stale.SlotHint, 1);
    EXPECT_EQ(f.loads, 2);
    f.cache.Clear();
    EXPECT_EQ(f.cache.BytesInUse, 0);
    f.cache.GetPicture(b);
    EXPECT_EQ(b.SlotHint, 1);  // reloaded into slot 1
    EXPECT_EQ(f.loads, 3);

    // A load that fails leaves no slot behind.
    CachePictureRef bad{-5, nullptr, 0, 0, 0};
    EXPECT_THROW(f.cache.GetPicture(bad), ReadError);
    EXPECT_EQ(f.cache.UsedSlots(), 1);
    EXPECT_EQ(f.cache.Head, 1);
    EXPECT_EQ(f.cache.Tail, 1);
}

TEST(CachePicturesTest, APictureLargerThanTheBudgetIsKeptWhileItIsTheNewestAndLogged) {
    std::vector<std::string> errors;
    ScopedLogSink sink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    CacheLoaderFixture f;
    f.cache.SetBudget(1000);
    CachePictureRef big{100100, nullptr, 0, 0, 100};
    Tqo_Mem8bit* p = f.cache.GetPicture(big);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Width(), 100);  // still a live picture for the caller
    EXPECT_EQ(f.cache.UsedSlots(), 1);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("least used picture error !"), std::string::npos);
    CachePictureRef small{10010, nullptr, 0, 0, 10};
    f.cache.GetPicture(small);
    EXPECT_EQ(CachedKeys(f.cache), std::set<int32_t>{10010});
}

TEST(CachePicturesTest, EvictionsMatchTheReferenceModelUnderEveryBudget) {
    for (int32_t memoryClass = 0; memoryClass <= 3; ++memoryClass) {
        SCOPED_TRACE(memoryClass);
        CacheLoaderFixture f;
        CacheModel model;
        f.cache.SetBudget(CachePicturesBudgetOfClass(memoryClass));
        model.budget = f.cache.Budget;
        std::mt19937 rng(1234 + static_cast<uint32_t>(memoryClass));
        // 400 distinct pictures of 4 sizes; one request in four repeats a recent one.
        std::vector<int32_t> keys;
        for (int32_t i = 0; i < 400; ++i) {
            const int32_t side = (i % 4 == 0) ? 300 : (i % 4 == 1) ? 120 : (i % 4 == 2) ? 40 : 10;
            keys.push_back((side + 1000 * (i / 4)) * 1000 + side);
        }
        std::vector<CachePictureRef> refs(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) refs[i].Key = keys[i];
        for (int step = 0; step < 1500; ++step) {
            const std::size_t i = std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(rng);
            f.cache.GetPicture(refs[i]);
            model.Get(keys[i]);
            ASSERT_EQ(CachedKeys(f.cache), model.Keys()) << "step " << step;
        }
        EXPECT_LE(f.cache.BytesInUse, f.cache.Budget);
    }
}

}  // namespace
}  // namespace qc::test

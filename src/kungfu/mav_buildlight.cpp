#include "kungfu/mav_buildlight.h"

#include <algorithm>
#include <string>

#include "base/packers.h"
#include "base/random.h"

namespace qc {

const std::array<LightSound, 120> kLightSounds = {{
    {"行云流水", "100602A"},
    {"剑气狂啸", "100603A"},
    {"掌如雷鸣", "100603B"},
    {"剑如行云", "100604A"},
    {"剑如流水", "100604B"},
    {"平地雷响", "100607B"},
    {"剑风飒飒", "100608B"},
    {"石破天惊", "100609B"},
    {"排山倒海", "100701A"},
    {"招中有招", "100702B"},
    {"一气呵成", "100703B"},
    {"一挥而就", "100705B"},
    {"迅如雷电", "100708B"},
    {"招无虚发", "100710B"},
    {"及锋而试", "100801B"},
    {"奋力一击", "100802B"},
    {"虚虚实实", "100804B"},
    {"变化莫测", "100805B"},
    {"望风披靡", "100806B"},
    {"咄咄逼人", "100807B"},
    {"幻化无形", "100808B"},
    {"风驰电掣", "100809B"},
    {"席卷天下", "100810B"},
    {"绵绵不绝", "100901A"},
    {"致命一击", "100901B"},
    {"掌风呼啸", "100902B"},
    {"迎面而来", "100903B"},
    {"气贯日月", "100904B"},
    {"惊憾人心", "100905B"},
    {"丝丝入扣", "100906B"},
    {"连绵不绝", "100907B"},
    {"动人心魄", "100908B"},
    {"招招致命", "101001A"},
    {"肃杀之气", "101003B"},
    {"杀气腾腾", "101004B"},
    {"会心一击", "101006B"},
    {"惊天憾地", "101007B"},
    {"千变万化", "101008B"},
    {"招不虚发", "101010B"},
    {"风起云涌", "101101B"},
    {"鬼哭神号", "101102B"},
    {"疾如电光", "101104B"},
    {"风云际会", "101105B"},
    {"气贯山河", "101107B"},
    {"睥睨天下", "101108B"},
    {"气吞山河", "101109B"},
    {"风云变色", "101110B"},
    {"不卑不亢", "101201A"},
    {"游目骋怀", "101201B"},
    {"一针见血", "101203B"},
    {"英华发外", "101204B"},
    {"剑拔弩张", "101205B"},
    {"绵延百里", "101206B"},
    {"腾云驾雾", "101207B"},
    {"急如星火", "101208B"},
    {"踔厉风发", "101209B"},
    {"掷地有声", "101210B"},
    {"一泻千里", "101301A"},
    {"闪电凌空", "101301B"},
    {"剑气寒森", "101302B"},
    {"惊虹掣电", "101303B"},
    {"凌空飘飞", "101304B"},
    {"风轻夜静", "101305B"},
    {"开碑裂心", "101307B"},
    {"势如破竹", "101308B"},
    {"横扫千军", "101309B"},
    {"速战速决", "101310B"},
    {"憾人心弦", "120201B"},
    {"古怪诡奇", "120202B"},
    {"所向披靡", "120203B"},
    {"层见叠出", "120204B"},
    {"平地雷响", "120205B"},
    {"靡靡之音", "120206B"},
    {"听风辨形", "120207B"},
    {"龙吟虎啸", "120208B"},
    {"火水相济", "120209B"},
    {"电光一击", "120210B"},
    {"雷电一闪", "120301B"},
    {"刚猛无俦", "120303B"},
    {"激荡冲突", "120304B"},
    {"听风辨形", "120305B"},
    {"疾风闪电", "120306B"},
    {"百步穿杨", "120307B"},
    {"直撄其锋", "120309B"},
    {"虚无缥缈", "120402B"},
    {"变化万千", "120404B"},
    {"形相观雅", "120405B"},
    {"剑气内蕴", "120406B"},
    {"烟波浩渺", "120408B"},
    {"慈和温存", "120409B"},
    {"奥妙莫测", "120501B"},
    {"寒风扑面", "120502B"},
    {"曲直如意", "120503B"},
    {"雷震疾风", "120504B"},
    {"震天憾地", "120505B"},
    {"灵光一现", "120506B"},
    {"浑然天成", "120507B"},
    {"惊涛骇浪", "120603B"},
    {"决战天下", "120605B"},
    {"独霸一方", "120701B"},
    {"挥掌凌空", "120702B"},
    {"繁弦急管", "120703B"},
    {"长江三叠", "120704B"},
    {"直上凌云", "120705B"},
    {"朝阳白雾", "120901B"},
    {"拳藏袖底", "120903B"},
    {"闷雷作响", "120904B"},
    {"声震屋瓦", "120905B"},
    {"天际长虹", "120906B"},
    {"白虹贯日", "120907B"},
    {"拨云见日", "120908B"},
    {"掌力虚飘", "120909B"},
    {"剑绝风清", "120910B"},
    {"随心所欲", "100605A"},
    {"星火燎原", "100605B"},
    {"攻于无形", "100606B"},
    {"急转直下", "100609A"},
    {"先发致人", "100704B"},
    {"致命一击", "100707B"},
    {"剑气飞扬", "100709B"},
}};

namespace {

constexpr int32_t kCandidateSize = 80;
constexpr uint32_t kCellStepMs = 200;

int32_t CandidateLeft(int32_t i) { return 84 * (i <= 8 ? i : i - 8) - 18; }
int32_t CandidateTop(int32_t i) { return i <= 8 ? 204 : 288; }

ByteString LightFrameBytes(const std::array<int32_t, TMav_BuildLight::kSlots>& frames) {
    ByteString out;
    for (const int32_t f : frames) out += static_cast<char>(f);
    return out;
}

}  // namespace

int32_t NewArtLightLevel(int32_t weaponBasicLevel, int32_t innerForceLevel, int32_t referenceLevel) {
    const int64_t n = 25LL * weaponBasicLevel + 25LL * innerForceLevel + 450LL * referenceLevel;
    int64_t q = n / 1000;
    const int64_t r = n % 1000;
    if (r > 500 || (r == 500 && q % 2 != 0)) ++q;
    return static_cast<int32_t>(q);
}

LightOffer LightOfferOf(int32_t lightLevel) {
    static constexpr int32_t kUpTo[] = {34, 39, 44, 49, 54, 59, 64, 69, 74, 79, 84};
    for (int32_t i = 0; i < 11; ++i)
        if (lightLevel <= kUpTo[i]) return {8 + i, std::min(30 + 10 * i, 120)};
    return {18, 120};
}

std::vector<int32_t> DrawLightSounds(int32_t count) {
    count = std::clamp(count, 0, 120);
    std::vector<bool> drawn(121, false);
    std::vector<int32_t> numbers;
    while (static_cast<int32_t>(numbers.size()) < count) {
        const int32_t n = Random().Next(120) + 1;
        if (drawn[static_cast<std::size_t>(n)]) continue;
        drawn[static_cast<std::size_t>(n)] = true;
        numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end(),
              [](int32_t a, int32_t b) { return std::to_string(a) < std::to_string(b); });
    return numbers;
}

ByteString LightSoundRow(int32_t position, int32_t number) {
    if (number < 1 || number > 120) return std::to_string(position) + ".";
    return std::to_string(position) + "." + kLightSounds[static_cast<std::size_t>(number - 1)].Name;
}

void TMav_BuildLight::ComputeLightLevel(int32_t ownArtLevel, int32_t innerForceLevel) {
    LightLevel = Mode == 3 ? ownArtLevel : NewArtLightLevel(WeaponBasicLevel, innerForceLevel, ReferenceLevel);
    const LightOffer offer = LightOfferOf(LightLevel);
    PageCount = offer.Pages;
    SoundCount = offer.Sounds;
}

// Pages 1 and 2 show the same frames; from page 3 on each page moves by a row of eight.
void TMav_BuildLight::NextPage() {
    if (Page >= PageCount) return;
    ++Page;
    if (Page >= 3) FirstFrame += 8;
}

void TMav_BuildLight::PreviousPage() {
    if (Page <= 1) return;
    --Page;
    if (Page >= 2) FirstFrame -= 8;
}

int32_t TMav_BuildLight::CandidateAt(int32_t x, int32_t y) {
    for (int32_t i = 1; i <= kCandidates; ++i) {
        const int32_t left = CandidateLeft(i), top = CandidateTop(i);
        if (x >= left && x < left + kCandidateSize && y >= top && y < top + kCandidateSize) return i;
    }
    return 0;
}

void TMav_BuildLight::MouseDown(int32_t x, int32_t y) {
    const int32_t i = CandidateAt(x, y);
    if (i != 0) Dragged = i;
}

void TMav_BuildLight::MouseMove(int32_t x, int32_t y) {
    if (Dragged == 0) return;
    CarriedX = x;
    CarriedY = y;
}

void TMav_BuildLight::MouseUp(int32_t x, int32_t y) {
    if (Dragged != 0) {
        for (int32_t i = 1; i <= kSlots; ++i) {
            const int32_t left = 120 + 160 * (i - 1);
            if (x >= left && x <= left + 80 && y >= 98 && y <= 178) {
                SlotFrames[static_cast<std::size_t>(i - 1)] = Dragged + FirstFrame - 1;
                break;
            }
        }
    }
    Dragged = 0;
    CarriedX = CarriedY = 0;
}

void TMav_BuildLight::Tick(uint32_t now) {
    if (now - LastCellStep <= kCellStepMs) return;
    Cell = static_cast<uint8_t>(Cell >= 6 ? 1 : Cell + 1);
    LastCellStep = now;
}

bool TMav_BuildLight::SlotsFilled() const {
    return std::all_of(SlotFrames.begin(), SlotFrames.end(), [](int32_t f) { return f != 0; });
}

uint8_t TMav_BuildLight::FinishSubCode() const { return Mode == 1 ? 4 : Mode == 2 ? 9 : 12; }

ByteString TMav_BuildLight::FinishPayload(int32_t soundNumber) const {
    const ByteString lights = LightFrameBytes(SlotFrames) + static_cast<char>(soundNumber);
    const ByteString art = PackInt16(static_cast<uint16_t>(ArtId));
    if (Mode == 1) return art + static_cast<char>(Kind) + lights + Name;
    if (Mode == 2) return art + PackInt16(static_cast<uint16_t>(PartnerArtId)) + static_cast<char>(Kind) + lights + Name;
    return art + lights;
}

ByteString TMav_BuildLight::PreviewPayload(int32_t partnerId, int32_t soundNumber) const {
    return PackInt32(static_cast<uint32_t>(partnerId)) + LightFrameBytes(SlotFrames) + static_cast<char>(soundNumber);
}

}  // namespace qc

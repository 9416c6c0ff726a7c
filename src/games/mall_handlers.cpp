#include "games/lix_gushitem.h"
#include "games/mall_handlers.h"

#include "games/activated_item.h"

#include "core/client_context.h"
#include "games/lix_store.h"
#include "net/msg_registry.h"

namespace qc {

namespace {

// Whether the part of `code` taking `firstByte` is still free for the mall: the code is
// unregistered, or split without a part there.
bool MallPartFree(const MessageRegistry& m, uint8_t code, uint8_t firstByte) {
    const MessageRegistry::Kind k = m.KindOf(code);
    if (k == MessageRegistry::Kind::Ignored) return true;
    return k == MessageRegistry::Kind::Split && !m.HasPart(code, firstByte);
}

// 93/9: 2 is the mall catalogue. The item-effect handler owns 93/9 in the running client
// (1 is its prize list, built there); this stands in only where no owner took the code,
// and leaves the other kinds to their owner.
void HandleMallCatalogueMessage(ClientContext& context, PayloadReader& r) {
    r.Byte();  // 9
    if (r.Byte() == 2) context.Mall().InstallCatalogue(r.Rest());
}

// 172/52: three item ids.
void HandleMallFeaturedGoods(ClientContext& context, PayloadReader& r) {
    r.Byte();  // 52
    std::array<uint16_t, 3> ids{};
    for (uint16_t& id : ids) id = r.UInt16();
    context.Mall().SetFeaturedGoods(ids);
}

}  // namespace

void RegisterMallHandlers(MessageRegistry& m) {
    if (MallPartFree(m, 93, 9)) m.Register(93, 9, 9, "MallCatalogue", HandleMallCatalogueMessage, RecordShape{2});
    if (MallPartFree(m, 172, 52)) m.Register(172, 52, 52, "MallFeaturedGoods", HandleMallFeaturedGoods, RecordShape{7});
}

void StoreMallService::InstallCatalogue(const ByteString& payload) { InstallMallCatalogue(payload); }

void StoreMallService::SetFeaturedGoods(const std::array<uint16_t, 3>& itemIds) { MallFeaturedGoods() = itemIds; }

void StoreMallService::OpenMall() { OpenMallOrRequestCatalogue(); }

void StoreMallService::OpenMallWindow() { EnsureMallWindow()->Open(); }

// A ground item the server removes before its gush record landed never lands.
void StoreMallService::RemoveGushItem(uint16_t itemId, uint16_t value, uint8_t itemByte, uint16_t x, uint16_t y) {
    if (TLix_GushItemMrg* pool = GushItemPool()) pool->Remove(itemId, value, x, y, itemByte);
}

bool StoreMallService::MallShown() { return Lix_Store() != nullptr && Lix_Store()->Visible; }

bool StoreMallService::RejectActivatedItem(uint16_t itemId, int16_t variant, uint8_t itemByte) {
    return qc::RejectActivatedItem(itemId, static_cast<uint16_t>(variant), itemByte);
}

}  // namespace qc

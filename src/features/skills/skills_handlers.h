// The server messages of the life skills (code 189 sub-codes 6 and 19: the work and craft
// results; the rest of 189's table and the 188 and 169 parts are life_messages.h's) and the
// item use of crafting tools, which opens the crafting windows.
#pragma once

#include <memory>

#include "core/services/item_use_service.h"
#include "windows/item_kind_use.h"

namespace qc {

class MessageRegistry;

void RegisterSkillsHandlers(MessageRegistry& messages);

// The item use with the advanced-skill tools in front: an exploration tool opens the
// resource list, a restore tool the restore list, a repair tool arms the pick of the
// character invited to a repair, and a tool that opens crafting opens it; work tools,
// seeds and the tools with a cursor of their own arm their cursors through `world` (the
// use by item kind's world); every other use goes on to `inner`.
class SkillsItemUse final : public ItemUseService {
public:
    explicit SkillsItemUse(std::unique_ptr<ItemUseService> inner, KindUseWorld* world = nullptr)
        : inner_(std::move(inner)), world_(world != nullptr ? world : &ownWorld_) {}
    bool UseByIdFamily(int bag, int index) override;
    void UseItemByKind(int bag, int index) override { inner_->UseItemByKind(bag, index); }
    ItemUseService& Inner() { return *inner_; }

private:
    std::unique_ptr<ItemUseService> inner_;
    KindUseWorld ownWorld_;
    KindUseWorld* world_;
};

// Whether an item id is a crafting tool (it opens the category or the recipe window).
bool IsCraftingTool(uint16_t itemId);

}  // namespace qc

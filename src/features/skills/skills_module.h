// The skills' module: the life skills' messages and the item use (crafting tools are
// claimed first; every other use goes on to the use by item kind, whose world this
// module owns).
#pragma once

#include "core/client_module.h"
#include "windows/item_kind_use.h"

namespace qc {

// The use by item kind's world with the advanced-skill record's proficiency doubling.
class SkillsKindUseWorld final : public KindUseWorld {
public:
    uint8_t DoublingKind() override;
    void SetDoublingKind(uint8_t kind) override;
};

class SkillsModule final : public ClientModule {
public:
    std::string_view Name() const override { return "skills"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
    // What the use by item kind reads of the battle, the own character and the windows.
    KindUseWorld& KindUse() { return kindUseWorld_; }

private:
    SkillsKindUseWorld kindUseWorld_;
};

}  // namespace qc

// The item actions that the inventory's item-use frame hands on once its checks have
// passed: the id families (a fixed order of id switches, each of which either claims the
// use or lets it go on) and, for items no family claims, the use by the item's kind.
#pragma once

namespace qc {

class ItemUseService {
public:
    virtual ~ItemUseService() = default;
    // The id switches in their order; true when one of them claimed (ended) the use of
    // the entry `index` of `bag`.
    virtual bool UseByIdFamily(int bag, int index) {
        (void)bag, (void)index;
        return false;
    }
    // The use of the entry by its item's kind.
    virtual void UseItemByKind(int bag, int index) {
        (void)bag, (void)index;
    }
};

class NullItemUseService final : public ItemUseService {};

}  // namespace qc

// Binding and exchanging books in the shared list pop-up: the binding tools (48024, 48028)
// let the player choose a kind of book, then a secret manual or a classic to bind from
// fragments; the classic exchange (58520) trades secret manuals for a classic. Every
// check counts entries of bag 3: fragments are 56000-56999, secret manuals 57001-57499.
#pragma once

#include <cstdint>
#include <vector>

namespace qc {

// The 245 secret manuals and the 243 classics of the binding lists, in list order.
const std::vector<uint16_t>& BindableManuals();
const std::vector<uint16_t>& BindableClassics();
// The secret manual a classic is made from; 0 for a classic without one (57857, and any
// id outside the table).
uint16_t ManualForClassic(uint16_t classic);

// Bag-3 entries holding fragments, secret manuals, or the given id.
int32_t CountFragments();
int32_t CountSecretManuals();
int32_t CountBagThreeEntries(uint16_t id);

// The binding tool's first list, "1.秘本" / "2.宝典" (the command panel already
// remembers the tool).
void OpenBookBindingKinds();
// Line 1 or 2: the book list of that kind replaces the kind list.
void ChooseBookKind(int32_t line);
// A book of the list: refused with a note, or the bind request (163/19) goes out.
void ChooseBookToBind(int32_t line);
// The kind and the ids of the book list now shown (line N is place N - 1; 0 is empty).
uint8_t BookBindingKind();
const std::vector<uint16_t>& BookBindingIds();

// The classic exchange's list (the 243 classics) and its choice: a classic without a
// manual is refused, any other goes out with the remembered tool (158/83).
void OpenClassicExchange();
void ChooseClassicToExchange(int32_t line);

}  // namespace qc

/*
 * Unpacks the messages of code 191 that concern children and kids and passes them to the child or
 * kid manager. RegisterChildHandlers ties each sub code to one handler, which steps over the
 * leading byte and then reads the fields itself or hands the reader on. A message is dropped when
 * its manager does not exist.
 */
#include "world/child_handlers.h"

#include "core/client_context.h"
#include "net/msg_registry.h"
#include "world/children.h"

namespace qc {
namespace {

// 191/65: a child's new name.
void HandleChildRename(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    const ByteString name = r.Rest();
    if (ChildManager()) ChildManager()->RenameChild(id, name);
}

// 191/68: the own child's record.
void HandleOwnChild(ClientContext&, PayloadReader& r) {
    r.Byte();
    if (ChildManager()) ChildManager()->ApplyOwnChild(r);
}

// 191/82: the children on the map.
void HandleChildMapList(ClientContext&, PayloadReader& r) {
    r.Byte();
    // Read only to move past it, so ApplyMapList starts at the fourth byte.
    r.UInt16();
    if (ChildManager()) ChildManager()->ApplyMapList(r);
}

// 191/83: a kid's new route.
void HandleKidRoute(ClientContext&, PayloadReader& r) {
    r.Byte();
    const int32_t id = r.Int32();
    const uint16_t route = r.UInt16();
    if (KidManager()) KidManager()->ChangeRoute(id, route);
}

// 191/101: the kid list.
void HandleKidList(ClientContext&, PayloadReader& r) {
    r.Byte();
    r.UInt16();
    if (KidManager()) KidManager()->ApplyKidList(r);
}

}  // namespace

// Each RecordShape number equals the fixed bytes its handler reads: 5 is a byte and a 32-bit id, 7
// adds a 16-bit route, and 3 is a byte and a 16-bit value.
void RegisterChildHandlers(MessageRegistry& m) {
    m.Register(191, 65, 65, "Tqo_StageCtrl.ChildMessage", HandleChildRename, RecordShape{5});
    m.Register(191, 68, 68, "Tqo_StageCtrl.ChildMessage", HandleOwnChild);
    m.Register(191, 82, 82, "Tqo_StageCtrl.ChildMessage", HandleChildMapList, RecordShape{3});
    m.Register(191, 83, 83, "Tqo_StageCtrl.ChildMessage", HandleKidRoute, RecordShape{7});
    m.Register(191, 101, 101, "Tqo_StageCtrl.ChildMessage", HandleKidList, RecordShape{3});
}

}  // namespace qc

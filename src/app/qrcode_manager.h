// TQRcodeManager: the QR-code manager of the payment pages; created at the end of the
// start-up and freed explicitly at shutdown. Its pictures go through the two picture
// streams of engine/picturedb/pic_db_globals.h; the payment windows grow it.
#pragma once

namespace qc {

class TQRcodeManager {};

TQRcodeManager*& QRcodeManager();

}  // namespace qc

// The desktop's text clipboard. The game hands over and takes GBK texts; the clipboard
// itself holds UTF-8. Without a desktop (headless runs, tests) the text stays in the
// process's own copy, which `ClipboardUtf8` shows.
#pragma once

#include <string>

namespace qc::platform {

// Puts a GBK text on the clipboard (as UTF-8).
void SetClipboardText(const std::string& gbk);
// The clipboard's text as GBK; empty when it holds none.
std::string ClipboardText();
// The clipboard's text as it stands (UTF-8).
std::string ClipboardUtf8();

}  // namespace qc::platform

/*
 * Converts between the game's GBK and the clipboard's UTF-8, and keeps a process-wide copy of the
 * last text set, which reads fall back to while SDL video is not initialised or the desktop holds
 * no text.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include "base/single_state.h"
#include "platform/codepage.h"

namespace qc::platform {
namespace {

struct ClipboardCopy {
    std::string utf8;
};

bool DesktopClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void SetClipboardText(const std::string& gbk) {
    std::string utf8 = GbkToUtf8(gbk);
    if (DesktopClipboard()) SDL_SetClipboardText(utf8.c_str());
    Instance<ClipboardCopy>().utf8 = std::move(utf8);
}

std::string ClipboardUtf8() {
    if (DesktopClipboard() && SDL_HasClipboardText() == SDL_TRUE) {
        char* text = SDL_GetClipboardText();
        std::string utf8 = text != nullptr ? text : "";
        // SDL allocated this string for the caller, so it is copied first and then released.
        SDL_free(text);
        return utf8;
    }
    return Instance<ClipboardCopy>().utf8;
}

std::string ClipboardText() { return Utf8ToGbk(ClipboardUtf8()); }

}  // namespace qc::platform

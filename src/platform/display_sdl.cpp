// The SDL2 back end of the game window.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/chinese_locale.h"
#include "platform/codepage.h"
#include "platform/display.h"
#include "platform/message_box_face.h"
#include "platform/surface.h"

namespace qc::platform {
namespace {

uint16_t TranslateKey(const SDL_Keysym& k) {
    const SDL_Keycode sym = k.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint16_t>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<uint16_t>('0' + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (sym - SDLK_F1));
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<uint16_t>(VK_NUMPAD0 + 1 + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_KP_0: return VK_NUMPAD0;
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
        case SDLK_LALT: case SDLK_RALT: return VK_MENU;
        case SDLK_PAUSE: return VK_PAUSE;
        case SDLK_CAPSLOCK: return VK_CAPITAL;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_SPACE: return VK_SPACE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_LGUI: return VK_LWIN;
        case SDLK_RGUI: return VK_RWIN;
        case SDLK_APPLICATION: return VK_APPS;
        case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
        case SDLK_KP_PLUS: return VK_ADD;
        case SDLK_KP_MINUS: return VK_SUBTRACT;
        case SDLK_KP_PERIOD: return VK_DECIMAL;
        case SDLK_KP_DIVIDE: return VK_DIVIDE;
        case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
        case SDLK_SCROLLLOCK: return VK_SCROLL;
        case SDLK_SEMICOLON: return VK_OEM_1;
        case SDLK_EQUALS: return VK_OEM_PLUS;
        case SDLK_COMMA: return VK_OEM_COMMA;
        case SDLK_MINUS: return VK_OEM_MINUS;
        case SDLK_PERIOD: return VK_OEM_PERIOD;
        case SDLK_SLASH: return VK_OEM_2;
        case SDLK_BACKQUOTE: return VK_OEM_3;
        case SDLK_LEFTBRACKET: return VK_OEM_4;
        case SDLK_BACKSLASH: return VK_OEM_5;
        case SDLK_RIGHTBRACKET: return VK_OEM_6;
        case SDLK_QUOTE: return VK_OEM_7;
        default: return 0;
    }
}

uint32_t ShiftFromMod(uint16_t mod) {
    uint32_t s = 0;
    if (mod & KMOD_SHIFT) s |= kShiftShift;
    if (mod & KMOD_ALT) s |= kShiftAlt;
    if (mod & KMOD_CTRL) s |= kShiftCtrl;
    return s;
}

uint32_t ShiftFromButtons(uint32_t buttons) {
    uint32_t s = 0;
    if (buttons & SDL_BUTTON_LMASK) s |= kShiftLeft;
    if (buttons & SDL_BUTTON_RMASK) s |= kShiftRight;
    if (buttons & SDL_BUTTON_MMASK) s |= kShiftMiddle;
    return s;
}

// An X error about our window means another client destroyed it (a close request by
// "destroy", as `xdotool windowclose` sends): Xlib's default handler would print the
// error and end the process with exit code 1 in the middle of a frame. Such an error is
// taken as the window's end instead; the main loop then ends as on a close request.
std::atomic<bool> g_x11WindowGone{false};

int NoteX11Error(void* /*display*/, void* /*event*/) {
    g_x11WindowGone = true;
    return 0;
}

void CatchX11Errors(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // Xlib is the one SDL already loaded; it is looked up, not linked, so that a build
    // without X (Wayland only) still runs.
    using Handler = int (*)(void*, void*);
    using SetHandler = Handler (*)(Handler);
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"))) set(&NoteX11Error);
    dlclose(x11);
}

class SdlDisplay final : public Display {
public:
    ~SdlDisplay() override { Close(); }

    bool Open(bool fullScreen) override {
        if (window_) return true;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        videoInit_ = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // A caption set before the window existed is applied now.
        window_ = SDL_CreateWindow(caption_.empty() ? "QVOnline" : caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, flags);
        if (!window_) return Fail();
        // The renderer SDL picks (hardware where there is one); software when none opens.
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return Fail();
        SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
        if (!texture_) return Fail();
        g_x11WindowGone = false;
        CatchX11Errors(window_);
        redraw_ = true;
        SDL_StartTextInput();
        SDL_ShowCursor(systemCursorShown_ ? SDL_ENABLE : SDL_DISABLE);
        return true;
    }

    void Close() override {
        if (g_x11WindowGone && window_) {
            // The window is gone on the X server: tearing down SDL's side would only
            // raise more errors about it. The process is about to end; the server frees
            // what is left with the connection.
            texture_ = nullptr;
            renderer_ = nullptr;
            window_ = nullptr;
            shown_.Clear();
            videoInit_ = false;
            return;
        }
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        shown_.Clear();
        if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit_ = false;
    }

    bool IsOpen() const override { return window_ != nullptr; }

    void SetCaption(const std::string& gbk) override {
        caption_ = GbkToUtf8(gbk);
        if (window_) SDL_SetWindowTitle(window_, caption_.c_str());
    }

    void Present(const uint16_t* pixels, int pitchBytes) override {
        if (!renderer_) return;
        // The main loop hands over a frame every tick; most idle frames are the same as
        // the one on screen, and uploading and presenting them again is most of the idle
        // cost. A frame is shown only when it differs from the shown one or the window
        // needs its contents again (exposed, resized, restored, the renderer reset); then
        // only the band of rows that changed is uploaded, as the texture holds the rest.
        const ShownFrame::Rows rows = shown_.Take(pixels, pitchBytes);
        if (rows.Empty() && !redraw_) return;
        if (redraw_) {
            SDL_UpdateTexture(texture_, nullptr, pixels, pitchBytes);
        } else {
            const SDL_Rect band{0, rows.first, kWidth, rows.end - rows.first};
            SDL_UpdateTexture(texture_, &band,
                              reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(rows.first) * pitchBytes,
                              pitchBytes);
        }
        redraw_ = false;
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    bool PollEvent(InputEvent& out) override {
        if (g_x11WindowGone && window_ && !goneReported_) {
            goneReported_ = true;
            InputEvent quit;
            quit.kind = InputEvent::Kind::Quit;
            Push(quit);
        }
        while (pending_.empty()) {
            SDL_Event e;
            if (!SDL_PollEvent(&e)) return false;
            Translate(e);
        }
        out = pending_.front();
        pending_.pop_front();
        return true;
    }

    void WaitEvent(uint32_t ms) override {
        if (!pending_.empty()) return;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(ms))) Translate(e);
    }

    MessageBoxResult ShowMessage(const std::string& textGbk, const std::string& captionGbk,
                                 MessageBoxButtons buttons) override {
        MessageBoxResult own{};
        if (ShowOwnBox(textGbk, captionGbk, buttons, own)) return own;
        return ShowHostBox(textGbk, captionGbk, buttons);
    }

    // The game's own box in the game window, drawn with the game's font: readable whatever
    // the host's fonts and locale. A close request or a termination signal answers it at
    // once with the safe answer and stays queued for the main loop. False (nothing shown)
    // when no painter can draw or no window opens.
    bool ShowOwnBox(const std::string& textGbk, const std::string& captionGbk, MessageBoxButtons buttons,
                    MessageBoxResult& result) {
        if (!boxPainter_.Installed()) return false;
        const std::vector<uint16_t> under = shown_.Pixels();
        Surface box(kWidth, kHeight);
        int hot = -1;
        if (!ComposeMessageBox(under, textGbk, captionGbk, buttons, boxPainter_.Get(), hot, box)) return false;
        if (!window_ && !Open(false)) return false;
        const MessageBoxFace face = LayoutMessageBox(buttons);
        redraw_ = true;
        for (;;) {
            if (g_x11WindowGone) {
                result = MessageBoxEscapeResult(buttons);
                return true;
            }
            Present(box.Data(), box.PitchBytes());
            SDL_Event e;
            if (!SDL_WaitEventTimeout(&e, 100)) continue;
            int nowHot = hot;
            switch (e.type) {
                case SDL_QUIT: {
                    InputEvent quit;
                    quit.kind = InputEvent::Kind::Quit;
                    Push(quit);
                    result = MessageBoxEscapeResult(buttons);
                    return true;
                }
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                        redraw_ = true;
                    break;
                case SDL_MOUSEMOTION:
                    mouseX_ = e.motion.x;
                    mouseY_ = e.motion.y;
                    nowHot = MessageBoxButtonAt(face, mouseX_, mouseY_);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        const int i = MessageBoxButtonAt(face, e.button.x, e.button.y);
                        if (i >= 0) {
                            result = MessageBoxButtonResult(buttons, i);
                            return true;
                        }
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                        result = MessageBoxEnterResult(buttons);
                        return true;
                    }
                    if (e.key.keysym.sym == SDLK_ESCAPE) {
                        result = MessageBoxEscapeResult(buttons);
                        return true;
                    }
                    break;
                default:
                    break;
            }
            if (nowHot != hot) {
                hot = nowHot;
                ComposeMessageBox(under, textGbk, captionGbk, buttons, boxPainter_.Get(), hot, box);
            }
        }
    }

    MessageBoxResult ShowHostBox(const std::string& textGbk, const std::string& captionGbk,
                                 MessageBoxButtons buttons) {
        const std::string text = MessageBoxHostText(textGbk);
        const std::string caption = MessageBoxHostText(captionGbk);
        SDL_MessageBoxButtonData data[2];
        int n = 0;
        auto add = [&](int id, const char* label, Uint32 flags) {
            data[n].flags = flags;
            data[n].buttonid = id;
            data[n].text = label;
            ++n;
        };
        switch (buttons) {
            case MessageBoxButtons::Ok:
                add(0, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
                break;
            case MessageBoxButtons::OkCancel:
                add(0, "OK", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
                add(1, "Cancel", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
                break;
            case MessageBoxButtons::YesNo:
                add(2, "Yes", SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
                add(3, "No", SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT);
                break;
        }
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = window_;
        box.title = caption.c_str();
        box.message = text.c_str();
        box.numbuttons = n;
        box.buttons = data;
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            // No way to ask (no display): take the safe answer.
            return buttons == MessageBoxButtons::Ok ? MessageBoxResult::Ok
                   : buttons == MessageBoxButtons::OkCancel ? MessageBoxResult::Cancel
                                                            : MessageBoxResult::No;
        }
        switch (pressed) {
            case 0: return MessageBoxResult::Ok;
            case 2: return MessageBoxResult::Yes;
            case 3: return MessageBoxResult::No;
            default: return buttons == MessageBoxButtons::YesNo ? MessageBoxResult::No : MessageBoxResult::Cancel;
        }
    }

    void MousePosition(int& x, int& y) const override {
        x = mouseX_;
        y = mouseY_;
    }

    void ShowSystemCursor(bool show) override {
        systemCursorShown_ = show;
        if (videoInit_) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }

private:
    bool Fail() {
        Close();
        return false;
    }

    void Push(const InputEvent& e) { pending_.push_back(e); }
    bool goneReported_ = false;

    // The frame on screen, shown again at once: an inactive game draws no frames (its
    // surfaces are freed until it is activated), so a window that a window manager maps
    // again or another window uncovers would otherwise stay black until then.
    void ShowAgain() {
        if (!renderer_ || !texture_ || shown_.Empty()) return;
        SDL_UpdateTexture(texture_, nullptr, shown_.Pixels().data(), kWidth * static_cast<int>(sizeof(uint16_t)));
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    void Translate(const SDL_Event& e) {
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.kind = InputEvent::Kind::Quit;
                Push(ev);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // Only changed rows are uploaded; a renderer that may have dropped the
                // texture's contents gets the whole frame again.
                redraw_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    redraw_ = true;
                    ShowAgain();
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    ev.kind = InputEvent::Kind::Activate;
                    Push(ev);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ev.kind = InputEvent::Kind::Deactivate;
                    Push(ev);
                }
                break;
            case SDL_MOUSEMOTION:
                ev.kind = InputEvent::Kind::MouseMove;
                ev.x = mouseX_ = e.motion.x;
                ev.y = mouseY_ = e.motion.y;
                ev.shift = ShiftFromMod(SDL_GetModState()) | ShiftFromButtons(e.motion.state);
                Push(ev);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                ev.x = mouseX_ = e.button.x;
                ev.y = mouseY_ = e.button.y;
                ev.button = e.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                            : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                   : MouseButton::Left;
                ev.shift = ShiftFromMod(SDL_GetModState()) | ShiftFromButtons(SDL_GetMouseState(nullptr, nullptr));
                if (e.type == SDL_MOUSEBUTTONUP) {
                    ev.kind = InputEvent::Kind::MouseUp;
                    Push(ev);
                } else if (e.button.clicks == 2 && ev.button == MouseButton::Left) {
                    // As the window system reports it: the double click, then a press
                    // marked as double.
                    InputEvent dbl = ev;
                    dbl.kind = InputEvent::Kind::DoubleClick;
                    Push(dbl);
                    ev.kind = InputEvent::Kind::MouseDown;
                    ev.shift |= kShiftDouble;
                    Push(ev);
                } else {
                    ev.kind = InputEvent::Kind::MouseDown;
                    Push(ev);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                ev.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                ev.key = TranslateKey(e.key.keysym);
                ev.shift = ShiftFromMod(e.key.keysym.mod);
                if (ev.key == 0) break;
                Push(ev);
                if (e.type == SDL_KEYDOWN) {
                    // Keys that the window system also reports as characters; text input
                    // does not deliver them.
                    uint8_t c = 0;
                    if (ev.key == VK_RETURN) c = 13;
                    else if (ev.key == VK_BACK) c = 8;
                    else if (ev.key == VK_ESCAPE) c = 27;
                    else if (ev.key == VK_TAB) c = 9;
                    else if ((ev.shift & kShiftCtrl) && !(ev.shift & kShiftAlt) && ev.key >= 'A' && ev.key <= 'Z')
                        c = static_cast<uint8_t>(ev.key - 'A' + 1);
                    if (c) PushChars(std::string(1, static_cast<char>(c)));
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                ev.kind = InputEvent::Kind::MouseWheel;
                ev.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                ev.x = mouseX_;
                ev.y = mouseY_;
                ev.shift = ShiftFromMod(SDL_GetModState());
                if (ev.wheel != 0) Push(ev);
                break;
            case SDL_TEXTINPUT:
                // Typed text arrives in the system's code page, as the window system
                // delivered it: Big5 on Taiwan, Hong Kong and Macau locales (the editor
                // converts it to GB), GBK everywhere else.
                PushChars(bigFiveInput_ ? Utf8ToBig5(e.text.text) : Utf8ToGbk(e.text.text));
                break;
            default:
                break;
        }
    }

    void PushChars(const std::string& gbk) {
        for (unsigned char c : gbk) {
            InputEvent ev;
            ev.kind = InputEvent::Kind::Char;
            ev.ch = c;
            Push(ev);
        }
    }

    SDL_Window* window_ = nullptr;
    std::string caption_;  // UTF-8
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool videoInit_ = false;
    std::deque<InputEvent> pending_;
    ShownFrame shown_;  // the frame on screen (empty: none yet)
    bool redraw_ = true;           // the window needs its contents again
    int mouseX_ = 0, mouseY_ = 0;
    bool systemCursorShown_ = true;
    const bool bigFiveInput_ = !SystemLocaleIsSimplifiedChinese();
};

}  // namespace

std::unique_ptr<Display> CreateSdlDisplay() { return std::make_unique<SdlDisplay>(); }

}  // namespace qc::platform

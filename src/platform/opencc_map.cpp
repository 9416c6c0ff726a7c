/*
 * Converts UTF-8 text between simplified and traditional characters with one OpenCC converter for
 * each direction. Convert opens its converter if that has not been tried yet, and OpenChineseMaps
 * does this ahead of time. Each converter has its own mutex, held while opening and converting, so
 * calls in one direction take turns while the two directions do not block each other.
 */
#include "platform/opencc_map.h"

#include <opencc/opencc.h>

#include <mutex>

#include "base/diag.h"

namespace qc::platform {
namespace {

// One converter per direction, opened on first use and kept for the program's life.
class Converter {
public:
    explicit Converter(const char* config) : config_(config) {}
    ~Converter() {
        // opencc_open reports failure as -1, which is also the initial value, so only a handle
        // that was really opened is closed.
        if (handle_ != reinterpret_cast<opencc_t>(-1) && handle_ != nullptr) opencc_close(handle_);
    }

    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        OpenLocked();
    }
    bool Tried() {
        std::lock_guard<std::mutex> lock(mutex_);
        return tried_;
    }

    std::string Convert(std::string_view utf8) {
        if (utf8.empty()) return {};
        std::lock_guard<std::mutex> lock(mutex_);
        // The mutex is already held and is not recursive, so Open() must not be called here.
        OpenLocked();
        if (handle_ == reinterpret_cast<opencc_t>(-1) || handle_ == nullptr) return std::string(utf8);
        // OpenCC works on NUL-terminated texts: convert the pieces between NULs.
        std::string result;
        size_t start = 0;
        while (true) {
            const size_t nul = utf8.find('\0', start);
            // An npos length takes the rest of the text. "a\0b" is converted as "a" and "b" with
            // the NUL put back between them.
            const std::string_view piece = utf8.substr(start, nul == std::string_view::npos ? nul : nul - start);
            result += ConvertPiece(piece);
            if (nul == std::string_view::npos) break;
            result.push_back('\0');
            start = nul + 1;
        }
        return result;
    }

private:
    // The caller must hold mutex_. Setting tried_ before opening means a failure is neither
    // retried nor logged again.
    void OpenLocked() {
        if (tried_) return;
        tried_ = true;
        handle_ = opencc_open(config_);
        if (handle_ == reinterpret_cast<opencc_t>(-1)) {
            LogWarning(std::string("OpenCC configuration cannot be opened: ") + config_);
        }
    }

    std::string ConvertPiece(std::string_view piece) {
        if (piece.empty()) return {};
        const std::string copy(piece);
        // The result belongs to OpenCC and has to go back through its own free function once
        // copied. A null result leaves the piece unconverted.
        char* out = opencc_convert_utf8(handle_, copy.c_str(), copy.size());
        if (out == nullptr) return copy;
        std::string r(out);
        opencc_convert_utf8_free(out);
        return r;
    }

    // Only the pointer is kept; the string literals passed by S2T and T2S last as long as the
    // program.
    const char* config_;
    std::mutex mutex_;
    bool tried_ = false;
    opencc_t handle_ = reinterpret_cast<opencc_t>(-1);
};

Converter& S2T() {
    static Converter c("s2t.json");
    return c;
}
Converter& T2S() {
    static Converter c("t2s.json");
    return c;
}

}  // namespace

std::string MapSimplifiedToTraditional(std::string_view utf8) { return S2T().Convert(utf8); }
std::string MapTraditionalToSimplified(std::string_view utf8) { return T2S().Convert(utf8); }

void OpenChineseMaps() {
    S2T().Open();
    T2S().Open();
}

bool ChineseMapsOpened() { return S2T().Tried() && T2S().Tried(); }

}  // namespace qc::platform

// Reads arbitrary bytes as a window's layout stream (the window's record, its children's
// kinds and records): a damaged stream must end in a read error, never in a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui/qo_label.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    qc::Tqo_Form w;
    w.SetBounds(1, 2, 300, 200);
    w.Caption = "\xB4\xB0";
    auto* label = new qc::Tqo_Label(&w);
    label->Caption = "label";
    label->ShowHint = true;
    label->Hint = "hint";
    auto* editor = new qc::Tqo_Editor(&w);
    editor->Caption = "prompt";
    std::string stream;
    w.SaveToStream(stream);
    seeds.push_back(stream);
    std::string bare;
    qc::Tqo_Form().SaveToStream(bare);
    seeds.push_back(bare);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    qc::Tqo_Form w;
    try {
        qc::TLayoutReader in(bytes);
        w.LoadFromStream(in);
    } catch (const qc::GameError&) {
    }
    // Whatever was read must write back and draw-free operations must stay in range.
    std::string out;
    try {
        w.SaveToStream(out);
        (void)w.GetClientRect();
    } catch (const qc::GameError&) {
    }
    return 0;
}

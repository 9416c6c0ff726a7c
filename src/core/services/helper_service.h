// What the server's service results change in the automatic helpers: the auto-play
// assistant's automatic composing (its box and its success counter), and the own
// character's record reaching the auto-play assistant. The null form does nothing.
#pragma once

namespace qc {

class HelperService {
public:
    virtual ~HelperService() = default;
    // The auto-play assistant's toggle: with show off (the own character's record came
    // in) it only loads its settings at the first use while the server enables it.
    virtual void ToggleAssistant(bool show) {
        (void)show;
    }
    // When automatic composing is on: unchecks "开始自动合成".
    virtual void StopAutoCompose() {}
    // When automatic composing is on: one more success, shown as "成功：" + counter.
    virtual void CountAutoComposeSuccess() {}
    // When automatic composing is on: one more failure, shown as "失败：" + counter.
    virtual void CountAutoComposeFailure() {}
    // The running battle's rules look for the rescue item in bag 5.
};

}  // namespace qc

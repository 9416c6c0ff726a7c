// A frame with the message box or the question box open over a server text of the
// longest length the renderer walks (65,535 bytes, mostly Chinese): the server can send such a
// text (a card number, an organisation or ship name), and while the box is open every tick
// draws the lines of it that fit in the box. Goal: the frame under 2 ms, so the tick keeps
// its 45 a second with the box open (a tick is 20 ms; the frame is one share of it).
// `drawn_px` counts what it drew.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/bytestring.h"
#include "features/skills/lix_normalform.h"
#include "window_scene.h"
#include "windows/qo_messageform.h"
#include "windows/qo_okcancelform.h"

namespace {

qc::ByteString LongestText() {
    qc::ByteString text;
    while (text.size() + 5 <= 65535) text += "中A发";
    return text;
}

void BM_MessageBoxOverTheLongestText(benchmark::State& state) {
    qc::bench::WindowBenchScene scene;
    qc::Tqo_MessageForm box;
    scene.Handler().AddForm(&box);
    box.ShowMessageBox(LongestText());
    scene.Settle();
    for (auto _ : state) scene.Frame();
    scene.CountDrawn(state);
    box.Close();
    scene.Settle();
}
BENCHMARK(BM_MessageBoxOverTheLongestText)->Unit(benchmark::kMicrosecond);

void BM_QuestionBoxOverTheLongestText(benchmark::State& state) {
    qc::bench::WindowBenchScene scene;
    qc::Tqo_OKCancelForm question;
    scene.Handler().AddForm(&question);
    question.AskOkCancel(1, LongestText(), [](bool, int32_t) {});
    scene.Settle();
    for (auto _ : state) scene.Frame();
    scene.CountDrawn(state);
    question.Cancel();
    scene.Settle();
}
BENCHMARK(BM_QuestionBoxOverTheLongestText)->Unit(benchmark::kMicrosecond);

// The quiz event's question bar (189/66) over the longest question.
void BM_QuizBarOverTheLongestQuestion(benchmark::State& state) {
    qc::bench::WindowBenchScene scene;
    qc::ScopedContext use(scene.Context());
    qc::OpenQuizQuestionBar(1, false, LongestText());
    scene.Settle();
    for (auto _ : state) scene.Frame();
    scene.CountDrawn(state);
    qc::CloseNormalForm();
    scene.Settle();
}
BENCHMARK(BM_QuizBarOverTheLongestQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace

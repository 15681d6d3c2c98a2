// Benchmarks of a frame scene over the committed pictures (share/Onboarding), offscreen, at the
// onboarding window's 880 × 660: one whole paint (budget: 8 ms) and one change of cue, the step
// and the paint that follows (budget: 8 ms), for the welcome step and the tour chapters with the
// most pictures. "decodes" counts the picture files decoded while the benchmark ran: it must
// stay 0, because a scene decodes each of its pictures once, when it is made.

#include "Onboarding/DemoPlayer.h"
#include "Onboarding/FrameScene.h"
#include "Onboarding/OnboardingContent.h"
#include "Onboarding/OnboardingFrames.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

QList<FrameCue> cuesOf(int which)
{
    switch (which) {
    case 0:
        return WelcomeSteps::cues(WelcomeStep::welcome);
    case 1:
        return TourChapters::cues(TourChapter::clipboard);
    case 2:
        return TourChapters::cues(TourChapter::calculator);
    default:
        return TourChapters::cues(TourChapter::desktop);
    }
}

const char* nameOf(int which)
{
    static const char* names[] = {"welcome", "clipboard", "calculator", "desktop"};
    return names[which];
}

void paintScene(benchmark::State& state, bool changeCue)
{
    Platform::sim::installSimulations();
    FrameScene scene(cuesOf(int(state.range(0))), 2200);
    scene.resize(880, 660);
    scene.show();
    QImage target(scene.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter warm(&target);
        scene.render(&warm);
    }
    const int decodedBefore = OnboardingFrames::decodeCount();
    for (auto _ : state) {
        if (changeCue)
            scene.player()->tick();
        QPainter p(&target);
        scene.render(&p);
        p.end();
        benchmark::ClobberMemory();
    }
    state.SetLabel(nameOf(int(state.range(0))));
    state.counters["decodes"] = OnboardingFrames::decodeCount() - decodedBefore;
    state.counters["pictures"] = scene.frames().size();
    if (OnboardingFrames::decodeCount() != decodedBefore)
        state.SkipWithError("a picture was decoded twice");
}

void BM_ScenePaint(benchmark::State& state)
{
    paintScene(state, false);
}
void BM_SceneCueChange(benchmark::State& state)
{
    paintScene(state, true);
}

BENCHMARK(BM_ScenePaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneCueChange)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

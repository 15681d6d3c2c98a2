#include "Onboarding/OnboardingContent.h"
#include "Onboarding/OnboardingFrames.h"

#include "Support/SimPlatform.h"

#include <set>

namespace {

class CommittedFramesTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        // The folder the app finds: the committed one in a build tree.
        OnboardingFrames::resetForTesting();
    }
};

std::set<QString> namedFrames()
{
    QList<FrameCue> all;
    for (const WelcomeStep step : WelcomeSteps::allCases())
        all += WelcomeSteps::cues(step);
    for (const TourChapter chapter : TourChapters::allCases())
        all += TourChapters::cues(chapter);
    std::set<QString> names;
    for (const FrameCue& cue : all) {
        if (cue.frame)
            names.insert(*cue.frame);
        if (cue.moment && cue.moment->frame)
            names.insert(*cue.moment->frame);
        if (cue.moment && cue.moment->kind == CueMoment::Kind::devices) {
            names.insert(cue.moment->mac);
            names.insert(cue.moment->otherMac);
        }
    }
    return names;
}

TEST_F(CommittedFramesTest, EveryFrameACueNamesHasBothPicturesAndARecord)
{
    ASSERT_TRUE(OnboardingFrames::directory());
    const auto names = namedFrames();
    ASSERT_FALSE(names.empty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(OnboardingFrames::isFrameName(name));
        EXPECT_TRUE(OnboardingFrames::image(name, false));
        EXPECT_TRUE(OnboardingFrames::image(name, true));
        EXPECT_TRUE(OnboardingFrames::info(name));
    }
}

} // namespace

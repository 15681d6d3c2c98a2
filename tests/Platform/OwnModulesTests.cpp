#include "Platform/linux/audio/LazyAudioOutput.h"
#include "Platform/linux/modules/OwnModules.h"
#include "Support/SimPlatform.h"

#include <gtest/gtest.h>

using namespace Platform::linux_backend;

class OwnModulesTest : public SimPlatformTest {};

TEST_F(OwnModulesTest, EveryModuleTheAppOpensOnFirstUseIsBuiltWithItsEntry)
{
    const struct {
        const char* module;
        const char* symbol;
    } cases[] = {{"pdf", "tolvaneFirstPdfPage"}, {"sound", "tolvaneMakeAudioOutput"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        EXPECT_NE(OwnModules::resolve(c.module, c.symbol), nullptr);
        EXPECT_NE(OwnModules::resolve(c.module, c.symbol), nullptr) << "asked again";
    }
    EXPECT_TRUE(sim.log->messages(QStringLiteral("modules")).isEmpty());
}

TEST_F(OwnModulesTest, AMissingModuleOrEntryIsNoneAndLoggedOnce)
{
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(OwnModules::resolve("missing", "tolvaneNothing"), nullptr);
        EXPECT_EQ(OwnModules::resolve("pdf", "tolvaneNothing"), nullptr);
    }
    EXPECT_EQ(sim.log->messages(QStringLiteral("modules")).size(), 2);
}

TEST_F(OwnModulesTest, TheLazySoundOutputReportsThroughTheAppsLog)
{
    LazyAudioOutput output;
    EXPECT_EQ(output.activeVoices(), 0);
    if (output.hasOutputDevice())
        GTEST_SKIP() << "this machine has a sound output";
    output.play({QStringLiteral("Ping"), std::make_shared<const std::vector<float>>(4, 0.5f)});
    output.play({QStringLiteral("Ping"), std::make_shared<const std::vector<float>>(4, 0.5f)});
    EXPECT_EQ(sim.log->messages(QStringLiteral("audio")).size(), 1);
    EXPECT_EQ(output.activeVoices(), 0);
}

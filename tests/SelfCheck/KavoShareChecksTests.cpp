#include "KavoDock/KavoShareModel.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/Suites.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace FloatingCalculatorSelfTest {

namespace {

class KavoShareChecksTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        resetForTesting();
        KavoShareRoot::install(nullptr);
    }
    QStringList lines() const
    {
        return QString::fromUtf8(sim.process->standardOutput).split(u'\n', Qt::SkipEmptyParts);
    }
};

} // namespace

// A run that cannot reach a scratch store or the running dock never passes silently: one
// counted FAIL line says why, and the share is not pointed anywhere nor its folder made.
TEST_F(KavoShareChecksTest, WithoutTheStoreOrTheDockOneCountedFailAndNothingChanged)
{
    QTemporaryDir store;
    ASSERT_TRUE(store.isValid());
    struct Case {
        const char* name;
        bool withStore;
        QString line;
    };
    const Case cases[] = {
        {"no scratch store", false,
         QStringLiteral(
             "FLOATTEST FAIL Kavo Share checks need the scratch store and the dock no scratch "
             "store")},
        {"a store but no running dock", true,
         QStringLiteral("FLOATTEST FAIL Kavo Share checks need the scratch store and the dock "
                        "the dock has no models")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetForTesting();
        sim.process->standardOutput.clear();
        if (c.withStore)
            sim.process->environment.insert(QStringLiteral("APP_STORE"), store.path());
        else
            sim.process->environment.remove(QStringLiteral("APP_STORE"));
        kavoShareChecks({});
        EXPECT_EQ(lines(), QStringList{c.line});
        EXPECT_EQ(failures(), 1);
        EXPECT_FALSE(KavoShareRoot::isInstalled());
        EXPECT_FALSE(QDir(store.path()).exists(QStringLiteral("KavoShareCloud")));
    }
}

} // namespace FloatingCalculatorSelfTest

// Where the user's home comes from: $HOME, as every desktop program reads it, and the user
// database only when $HOME is unset or empty. The user's folders take the $HOME the process
// started with, so an isolated run that moves $HOME still reaches them; the run's own home
// follows $HOME as it is now.

#include "Platform/ProcessInfo.h"
#include "Platform/linux/LinuxServices.h"
#include "Platform/sim/Simulations.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

using Platform::ProcessInfo;

struct HomeCase {
    const char* name;
    std::optional<QString> environmentHome;
    QString expected;
};

const QString userDatabase = QStringLiteral("/home/ann");

const HomeCase homeCases[] = {
    {"$HOME as set", QStringLiteral("/home/ann"), QStringLiteral("/home/ann")},
    {"$HOME differs from the user database", QStringLiteral("/data/ann"),
     QStringLiteral("/data/ann")},
    {"$HOME empty", QString(), userDatabase},
    {"$HOME unset", std::nullopt, userDatabase},
};

TEST(UserHome, HomeRuleTakesHomeVariableUnlessUnsetOrEmpty)
{
    for (const HomeCase& c : homeCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProcessInfo::homeFrom(c.environmentHome, userDatabase), c.expected);
    }
}

TEST(UserHome, UserFoldersStartFromTheHomeTheProcessStartedWith)
{
    for (const HomeCase& c : homeCases) {
        SCOPED_TRACE(c.name);
        Platform::sim::SimProcess process;
        process.realHome = userDatabase;
        process.startHome = c.environmentHome;
        // An isolated run points $HOME at its scratch home after the start.
        process.setEnvironmentValue(QStringLiteral("HOME"), QStringLiteral("/tmp/scratch/Home"));
        EXPECT_EQ(process.userHomeDirectory(), c.expected);
        EXPECT_EQ(process.realHomeDirectory(), userDatabase);
    }
}

// Restores $HOME as the test found it.
class HomeVariable {
public:
    HomeVariable()
    {
        if (const char* value = std::getenv("HOME"))
            saved_ = QByteArray(value);
    }
    ~HomeVariable()
    {
        if (saved_)
            ::setenv("HOME", saved_->constData(), 1);
        else
            ::unsetenv("HOME");
    }
    HomeVariable(const HomeVariable&) = delete;
    HomeVariable& operator=(const HomeVariable&) = delete;

private:
    std::optional<QByteArray> saved_;
};

TEST(UserHome, RunHomeOfTheLinuxBackendFollowsHomeVariable)
{
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_TRUE(entry && entry->pw_dir && *entry->pw_dir);
    const QString database = QString::fromLocal8Bit(entry->pw_dir);
    const HomeVariable restore;
    const auto services = Platform::linux_backend::services(QStringLiteral("com.varnoli.tolvane"),
                                                            {QStringLiteral("tolvane")});
    ASSERT_EQ(services.process->realHomeDirectory(), database);
    const struct {
        const char* name;
        const char* home; // null: unset
        QString expected;
    } cases[] = {
        {"set", "/srv/people/ann", QStringLiteral("/srv/people/ann")},
        {"empty", "", database},
        {"unset", nullptr, database},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.home)
            ::setenv("HOME", c.home, 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(services.paths->home(), c.expected);
    }
}

} // namespace

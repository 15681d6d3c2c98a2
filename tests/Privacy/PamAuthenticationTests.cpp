// Runs under pam_wrapper (LD_PRELOAD, PAM_WRAPPER=1) with a service folder of our own, where
// pam_matrix checks the password against a small password file.

#include "Platform/linux/system/PamAuthentication.h"
#include "Platform/linux/system/SecretBuffer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Platform::linux_backend::PamAuthentication;
using Platform::linux_backend::SecretBuffer;
using Outcome = Platform::Authentication::Outcome;

TEST(PamAuthentication, ChecksThePasswordAndZeroesTheBuffer)
{
    if (qEnvironmentVariable("PAM_WRAPPER") != QLatin1String("1"))
        GTEST_SKIP() << "needs pam_wrapper";
    const QString folder = qEnvironmentVariable("PAM_WRAPPER_SERVICE_DIR");
    const QString user = PamAuthentication::currentUser();
    ASSERT_FALSE(user.isEmpty());
    {
        QFile passwords(qEnvironmentVariable("TOLVANE_TEST_PASSDB"));
        ASSERT_TRUE(passwords.open(QIODevice::WriteOnly));
        passwords.write(user.toUtf8() + ":right horse:tolvane\n");
    }
    EXPECT_EQ(PamAuthentication::serviceName(folder), QStringLiteral("tolvane"));
    EXPECT_EQ(PamAuthentication::serviceName(folder + QStringLiteral("/none")),
              QStringLiteral("login"));

    struct Case {
        const char* name;
        QString service;
        QByteArray password;
        Outcome outcome;
        // The prompt asks again only for a password the system refused as such.
        bool wrongPassword;
    };
    const Case cases[] = {
        {"right", QStringLiteral("tolvane"), "right horse", Outcome::success, false},
        {"wrong", QStringLiteral("tolvane"), "wrong horse", Outcome::failure, true},
        {"no service", QStringLiteral("tolvane-missing"), "right horse", Outcome::unavailable,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SecretBuffer secret;
        ASSERT_TRUE(secret.append(c.password.constData(), std::size_t(c.password.size())));
        bool wrongPassword = !c.wrongPassword;
        const auto answer = PamAuthentication::check(c.service, user, secret, &wrongPassword);
        EXPECT_EQ(answer.outcome, c.outcome) << answer.detail.toStdString();
        EXPECT_EQ(wrongPassword, c.wrongPassword);
        EXPECT_FALSE(answer.detail.contains(QString::fromUtf8(c.password)));
        secret.clear();
        EXPECT_TRUE(secret.isZeroed());
    }
}

TEST(SecretBuffer, KeepsWholeCharactersAndRefusesWhatDoesNotFit)
{
    SecretBuffer secret;
    const QByteArray text = QString::fromUtf8("pä€").toUtf8();
    ASSERT_TRUE(secret.append(text.constData(), std::size_t(text.size())));
    EXPECT_EQ(secret.characters(), 3u);
    secret.removeLast();
    EXPECT_EQ(secret.size(), 3u); // "p" and the two bytes of "ä"
    secret.removeLast();
    secret.removeLast();
    secret.removeLast();
    EXPECT_EQ(secret.size(), 0u);
    const QByteArray big(SecretBuffer::capacity + 1, 'x');
    EXPECT_FALSE(secret.append(big.constData(), std::size_t(big.size())));
    EXPECT_EQ(secret.size(), 0u);
    EXPECT_TRUE(secret.isZeroed());
}

} // namespace

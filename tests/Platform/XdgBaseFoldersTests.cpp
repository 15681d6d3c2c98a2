#include "Platform/XdgBaseFolders.h"

#include <QHash>

#include <gtest/gtest.h>

using Platform::XdgBaseFolders;

namespace {

XdgBaseFolders withEnvironment(const QHash<QString, QString>& environment)
{
    return XdgBaseFolders(
        [environment](const QString& name) -> std::optional<QString> {
            const auto it = environment.find(name);
            return it == environment.end() ? std::nullopt : std::optional<QString>(*it);
        },
        QStringLiteral("/home/u"));
}

} // namespace

// Each home folder: unset, empty and relative values are passed over for the default under
// the home; an absolute one is used, cleaned.
TEST(XdgBaseFolders, AHomeFolderIsTheAbsoluteValueElseItsDefault)
{
    using Home = XdgBaseFolders::Home;
    const struct {
        Home which;
        const char* value; // null: unset
        const char* expected;
    } cases[] = {
        {Home::data, nullptr, "/home/u/.local/share"},
        {Home::data, "", "/home/u/.local/share"},
        {Home::data, "data", "/home/u/.local/share"},
        {Home::data, "./data", "/home/u/.local/share"},
        {Home::data, "~/data", "/home/u/.local/share"},
        {Home::data, "/srv/data/", "/srv/data"},
        {Home::data, "/srv//a/../data", "/srv/data"},
        {Home::config, nullptr, "/home/u/.config"},
        {Home::config, "cfg", "/home/u/.config"},
        {Home::config, "/etc/u", "/etc/u"},
        {Home::cache, "", "/home/u/.cache"},
        {Home::cache, "/tmp/c", "/tmp/c"},
        {Home::state, "st", "/home/u/.local/state"},
        {Home::state, "/var/s", "/var/s"},
    };
    for (const auto& c : cases) {
        const QString variable = XdgBaseFolders::variable(c.which);
        SCOPED_TRACE(
            (variable + u'=' + QString::fromUtf8(c.value ? c.value : "(unset)")).toStdString());
        QHash<QString, QString> environment;
        if (c.value)
            environment.insert(variable, QString::fromUtf8(c.value));
        const auto folders = withEnvironment(environment);
        EXPECT_EQ(folders.home(c.which), QString::fromUtf8(c.expected));
        EXPECT_EQ(folders.named(c.which).has_value(), c.value && c.value[0] == '/');
    }
}

// The lists keep their absolute entries in order; with none left they are their defaults.
TEST(XdgBaseFolders, AListKeepsItsAbsoluteEntriesElseItsDefault)
{
    const QStringList system{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    const QStringList etc{QStringLiteral("/etc/xdg")};
    const struct {
        const char* variable;
        const char* value; // null: unset
        QStringList expected;
    } cases[] = {
        {"XDG_DATA_DIRS", nullptr, system},
        {"XDG_DATA_DIRS", "", system},
        {"XDG_DATA_DIRS", ":", system},
        {"XDG_DATA_DIRS", "/opt/t/share", {QStringLiteral("/opt/t/share")}},
        {"XDG_DATA_DIRS",
         "/a/share/:/b//share",
         {QStringLiteral("/a/share"), QStringLiteral("/b/share")}},
        // A relative entry would make the lookup depend on the folder the app was started in.
        {"XDG_DATA_DIRS", "share:./x:/c/share", {QStringLiteral("/c/share")}},
        {"XDG_DATA_DIRS", "share", system},
        {"XDG_DATA_DIRS", ":/r/share", {QStringLiteral("/r/share")}},
        {"XDG_CONFIG_DIRS", nullptr, etc},
        {"XDG_CONFIG_DIRS",
         "xdg:/opt/xdg::/etc/xdg/",
         {QStringLiteral("/opt/xdg"), QStringLiteral("/etc/xdg")}},
        {"XDG_CONFIG_DIRS", "relative", etc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
        QHash<QString, QString> environment;
        if (c.value)
            environment.insert(QString::fromLatin1(c.variable), QString::fromUtf8(c.value));
        const auto folders = withEnvironment(environment);
        const bool data = QString::fromLatin1(c.variable) == QStringLiteral("XDG_DATA_DIRS");
        EXPECT_EQ(data ? folders.dataDirs() : folders.configDirs(), c.expected);
    }
}

// The runtime folder has no default of its own: a caller that finds none picks its fallback.
TEST(XdgBaseFolders, TheRuntimeFolderIsNoneUnlessAbsolute)
{
    const struct {
        const char* value;
        std::optional<QString> expected;
    } cases[] = {
        {nullptr, std::nullopt},
        {"", std::nullopt},
        {"run/user/1", std::nullopt},
        {"/run/user/1/", QStringLiteral("/run/user/1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        QHash<QString, QString> environment;
        if (c.value)
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromUtf8(c.value));
        EXPECT_EQ(withEnvironment(environment).runtimeDir(), c.expected);
    }
}

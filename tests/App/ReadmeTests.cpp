// What README.md says of the app, read from README.md itself and checked against the app: the
// cities its search examples find, the default shortcuts it names and the folders it points to.
#include "App/AppTestFixture.h"
#include "Navigation/KeyCombo.h"
#include "Navigation/ShortcutAction.h"
#include "Platform/PlaceSearch.h"
#include "Platform/linux/files/FolderCloudContainer.h"
#include "Platform/linux/places/TzdataPlaceSearch.h"
#include "Platform/linux/xdg/XdgAutostart.h"
#include "SyncFolderKit/SyncStorage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

namespace {

QString readme()
{
    QFile file(QStringLiteral(TOLVANE_README));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The README's lines joined into one text, so a sentence reads across its line breaks.
QString prose(const QString& text)
{
    QString joined = text;
    joined.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return joined.simplified();
}

// The section ("## …" heading) a position of the text stands under.
QString sectionAt(const QString& text, qsizetype at)
{
    const qsizetype start = text.lastIndexOf(QStringLiteral("\n## "), at);
    if (start < 0)
        return {};
    return text.mid(start + 4, text.indexOf(QLatin1Char('\n'), start + 4) - start - 4);
}

std::optional<ShortcutAction> actionWithDefault(const QString& text)
{
    for (const ShortcutAction action : ShortcutActions::allCases()) {
        if (ShortcutActions::defaultCombo(action).linuxText() == text)
            return action;
    }
    return std::nullopt;
}

} // namespace

class ReadmeTest : public AppTestFixture {};

TEST_F(ReadmeTest, TheCitiesItsSearchExamplesNameAreFound)
{
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/zone.tab")))
        GTEST_SKIP() << "no tzdata tables on this machine";
    const QString text = prose(readme());
    ASSERT_FALSE(text.isEmpty());
    Platform::linux_backend::TzdataPlaceSearch search(QStringLiteral("/usr/share/zoneinfo"));
    // ("Tir" finds Tirane, Albania)
    static const QRegularExpression example(
        QStringLiteral(R"re(\("([^"]+)" finds ([^,()]+), ([^()]+)\))re"));
    int examples = 0;
    for (const auto& match : example.globalMatch(text)) {
        ++examples;
        SCOPED_TRACE(match.captured(0).toStdString());
        QStringList found;
        for (const auto& completion : search.completions(match.captured(1)).completions)
            found << completion.title + QStringLiteral(", ") + completion.subtitle;
        EXPECT_TRUE(found.contains(match.captured(2) + QStringLiteral(", ") + match.captured(3)))
            << found.join(QStringLiteral("; ")).toStdString();
    }
    EXPECT_GE(examples, 1);
}

TEST_F(ReadmeTest, TheShortcutsItNamesAreTheDefaults)
{
    const QString raw = readme();
    const QString text = prose(raw);
    // "The defaults are Super+Alt+1 to Super+Alt+8 for the tools (Calculator, …, Kavo Launch)"
    static const QRegularExpression list(QStringLiteral(
        R"re(The defaults are Super\+Alt\+1 to Super\+Alt\+(\d) for the tools \(([^)]*)\))re"));
    const auto tools = list.match(text);
    ASSERT_TRUE(tools.hasMatch());
    const QStringList names = tools.captured(2).split(QStringLiteral(", "));
    ASSERT_EQ(names.size(), tools.captured(1).toInt());
    for (int i = 0; i < names.size(); ++i) {
        const QString combo = QStringLiteral("Super+Alt+%1").arg(i + 1);
        SCOPED_TRACE(combo.toStdString());
        const auto action = actionWithDefault(combo);
        ASSERT_TRUE(action);
        EXPECT_EQ(ShortcutActions::title(*action), names[i]);
    }
    const auto navigation =
        QRegularExpression(QStringLiteral(R"re((Super\+[A-Za-z+]+) for the navigation)re"))
            .match(text);
    ASSERT_TRUE(navigation.hasMatch());
    EXPECT_EQ(actionWithDefault(navigation.captured(1)), ShortcutAction::navigation);
    EXPECT_TRUE(text.contains(QStringLiteral("Super+Alt+Shift+1 to 9 to paste the 2nd to 10th")));
    EXPECT_EQ(actionWithDefault(QStringLiteral("Super+Alt+Shift+1")), ShortcutAction::quickPaste1);
    EXPECT_EQ(actionWithDefault(QStringLiteral("Super+Alt+Shift+9")), ShortcutAction::quickPaste9);

    // "Super+Alt+5 (or the capsule navigation) opens …" in a tool's own section: that tool's.
    static const QRegularExpression opens(QStringLiteral(R"re((Super\+Alt\+\d) \(or the )re"));
    int sections = 0;
    for (const auto& match : opens.globalMatch(raw)) {
        ++sections;
        const QString section = sectionAt(raw, match.capturedStart());
        SCOPED_TRACE((match.captured(1) + QStringLiteral(" under ") + section).toStdString());
        const auto action = actionWithDefault(match.captured(1));
        ASSERT_TRUE(action);
        const QString firstWord = ShortcutActions::title(*action).section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(section.contains(firstWord, Qt::CaseInsensitive));
    }
    EXPECT_GE(sections, 4);
}

TEST_F(ReadmeTest, TheFoldersItPointsToAreTheAppsOwn)
{
    const QString text = readme();
    using Platform::linux_backend::FolderCloudContainer;
    const QString dataHome = Platform::paths().dataHome();
    const auto asWritten = [&](const QString& path) {
        return QStringLiteral("`$XDG_DATA_HOME") + path.mid(dataHome.size()) + u'`';
    };
    const QString standard = asWritten(FolderCloudContainer::standardFolder());
    const QString retired =
        asWritten(FolderCloudContainer::retiredFolder(SyncStorage::iCloudContainerID));
    EXPECT_TRUE(text.contains(standard)) << standard.toStdString();
    // Every sync folder it names under the data folder is one of the two the app knows.
    static const QRegularExpression named(
        QStringLiteral(R"re(`\$XDG_DATA_HOME/Tolvane/(Sync|Cloud)[^`]*`)re"));
    for (const auto& match : named.globalMatch(text)) {
        SCOPED_TRACE(match.captured(0).toStdString());
        EXPECT_TRUE(match.captured(0) == standard || match.captured(0) == retired);
    }
    // The autostart entry "Launch at login" writes.
    Platform::linux_backend::XdgAutostart autostart([] { return QStringLiteral("~/.config"); },
                                                    {QStringLiteral("/usr/bin/tolvane")});
    EXPECT_TRUE(text.contains(u'`' + autostart.entryPath() + u'`'))
        << autostart.entryPath().toStdString();
    // The man page names the same sync folder.
    QFile man(QStringLiteral(TOLVANE_MAN_PAGE));
    ASSERT_TRUE(man.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(man.readAll());
    EXPECT_TRUE(page.contains(standard.mid(1, standard.size() - 2)));
    EXPECT_FALSE(page.contains(QStringLiteral("Tolvane/Cloud")));
}

#include "KavoLaunchTestSupport.h"

#include "KavoLaunch/AppChooser.h"

#include <QEventLoop>
#include <QListView>
#include <QTest>

namespace {

class AppChooserTest : public KavoLaunchTest {};

TEST_F(AppChooserTest, OffersOnlyProgramsAUserStartsAndNeverTolvane)
{
    const AppChooser::Self self{QStringLiteral("com.varnoli.tolvane.desktop"),
                                QStringLiteral("tolvane")};
    const auto entry = [](const char* id, const char* name, const char* exec) {
        Platform::DesktopEntry e;
        e.id = QString::fromUtf8(id);
        e.name = QString::fromUtf8(name);
        e.exec = QString::fromUtf8(exec);
        return e;
    };
    struct Case {
        const char* what;
        Platform::DesktopEntry entry;
        bool offered;
    };
    Platform::DesktopEntry hidden = entry("a.desktop", "A", "a");
    hidden.shownInChooser = false;
    Platform::DesktopEntry compositor = entry("picom.desktop", "picom", "picom");
    compositor.sessionPart = true;
    Platform::DesktopEntry missing = entry("m.desktop", "M", "m");
    missing.missing = true;
    Platform::DesktopEntry broken = entry("b.desktop", "B", "b \"");
    broken.startError = QStringLiteral("an unbalanced quote");
    const Case cases[] = {
        {"an editor", entry("org.example.Editor.desktop", "Editor", "editor %F"), true},
        {"a blank name", entry("n.desktop", "  ", "n"), false},
        {"NoDisplay", hidden, false},
        {"a part of the session", compositor, false},
        {"a program not installed", missing, false},
        {"a command line that cannot start", broken, false},
        {"Tolvane's own entry", entry("com.varnoli.tolvane.desktop", "Tolvane", "tolvane"), false},
        {"a copy of it under another name", entry("tv.desktop", "TV", "/usr/bin/tolvane %U"),
         false},
        {"a program whose name starts alike", entry("tn.desktop", "Notes", "tolvane-notes"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AppChooser::offers(c.entry, self), c.offered);
    }

    QStringList names;
    for (const auto& e :
         AppChooser::offered({entry("g.desktop", "Gamma", "g"), compositor,
                              entry("a2.desktop", "Alpha", "a"), entry("b2.desktop", "Beta", "b")},
                             self))
        names << e.name;
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "Gamma"}));
}

TEST_F(AppChooserTest, TheListComesInLaterAndGivesTheChosenEntryFiles)
{
    const QString editor =
        entry(QStringLiteral("org.example.Editor.desktop"), QStringLiteral("Editor"));
    const QString viewer =
        entry(QStringLiteral("org.example.Viewer.desktop"), QStringLiteral("Viewer"));
    entry(QStringLiteral("com.varnoli.tolvane.desktop"), QStringLiteral("Tolvane"),
          QStringLiteral("tolvane"));
    entry(QStringLiteral("picom.desktop"), QStringLiteral("picom"), QStringLiteral("tool"),
          "GenericName=X compositor\n");
    sim.bundle->identifierValue = QStringLiteral("com.varnoli.tolvane");

    AppChooserDialog dialog;
    EXPECT_EQ(dialog.model().rowCount(), 0) << "nothing read on the main thread";
    if (!dialog.isLoaded()) {
        QEventLoop loop;
        QObject::connect(&dialog, &AppChooserDialog::loaded, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ASSERT_TRUE(dialog.isLoaded());
    ASSERT_EQ(dialog.model().rowCount(), 2);
    EXPECT_EQ(dialog.model().index(0).data().toString(), QStringLiteral("Editor"));
    EXPECT_EQ(dialog.model().index(1).data().toString(), QStringLiteral("Viewer"));
    dialog.list()->selectAll();
    EXPECT_EQ(dialog.chosenPaths(), (QStringList{editor, viewer}));
}

} // namespace

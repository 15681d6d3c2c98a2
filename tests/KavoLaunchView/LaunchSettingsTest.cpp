#include "LaunchViewSupport.h"

#include "Floating/Pieces/SettingsSections.h"
#include "KavoLaunch/FilesAndFoldersDialog.h"
#include "KavoLaunch/KavoLaunchSettings.h"
#include "Platform/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

QList<QWidget*> rows(QWidget& list, const char* name)
{
    QList<QWidget*> found;
    for (QWidget* child :
         list.findChildren<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        found << child;
    return found;
}

QToolButton* button(QWidget* row, const QString& help)
{
    for (QToolButton* b : row->findChildren<QToolButton*>()) {
        if (b->toolTip() == help)
            return b;
    }
    return nullptr;
}

TEST_F(LaunchViewTest, TheSettingsPaneEditsTheSameLists)
{
    KavoLaunchSettings pane(*favorites, *state, [] { return nullptr; });
    EXPECT_EQ(pane.sectionTitles(),
              (QStringList{QStringLiteral("Module"), QStringLiteral("Fave Apps"),
                           SettingsSections::literal(QStringLiteral("My Files & Folders")),
                           QStringLiteral("Cloud Folders"), QStringLiteral("Recent Documents")}));
    EXPECT_TRUE(pane.closeAfterUseSwitch().isChecked()) << "on while the key was never written";
    const QString enableTitle = SettingsSections::literal(QStringLiteral("Enable Kavo Launch"));
    const QCheckBox* enable = nullptr;
    for (const QCheckBox* box : pane.findChildren<QCheckBox*>()) {
        if (box->text() == enableTitle)
            enable = box;
    }
    ASSERT_TRUE(enable);
    EXPECT_TRUE(enable->isChecked()) << "the switch shows the tool on from the start";
    EXPECT_TRUE(pane.appsList().findChild<QLabel*>(QStringLiteral("noApps")));

    const QString a = entry(QStringLiteral("a.desktop"), QStringLiteral("Alpha"));
    const QString b = entry(QStringLiteral("b.desktop"), QStringLiteral("Beta"));
    KavoLaunchChooser::install(std::make_shared<ScriptedKavoLaunchChooser>([&](bool apps) {
        return apps ? QStringList{a, b} : QStringList{};
    }));
    pane.findChild<QPushButton*>()->click(); // "Add Apps…" is the first push button
    for (QPushButton* push : pane.findChildren<QPushButton*>()) {
        if (push->text() == QStringLiteral("Add Files or Folders…"))
            push->click(); // cancelled: nothing
    }
    KavoLaunchChooser::install(nullptr);
    ASSERT_EQ(favorites->apps().size(), 2);
    EXPECT_TRUE(favorites->items().isEmpty());
    QCoreApplication::processEvents();
    const auto appRows = rows(pane.appsList(), "appRow");
    ASSERT_EQ(appRows.size(), 2);
    EXPECT_EQ(appRows[0]->findChild<QLabel*>(QStringLiteral("name"))->text(),
              QStringLiteral("Alpha"));
    EXPECT_FALSE(button(appRows[0], QStringLiteral("Move earlier"))->isEnabled());
    EXPECT_TRUE(button(appRows[0], QStringLiteral("Move later"))->isEnabled());
    EXPECT_FALSE(button(appRows[1], QStringLiteral("Move later"))->isEnabled());
    button(appRows[0], QStringLiteral("Move later"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return favorites->apps().first().path == b; }));

    const QString work = folder(home + QStringLiteral("/Work"));
    const QString file = write(home + QStringLiteral("/Plan.pdf"));
    favorites->addItems({work, file, home + QStringLiteral("/Gone")});
    QCoreApplication::processEvents();
    const auto itemRows = rows(pane.itemsList(), "itemRow");
    ASSERT_EQ(itemRows.size(), 3);
    EXPECT_TRUE(itemRows[0]->findChild<QCheckBox*>()) << "a folder can be browsed by kind";
    EXPECT_FALSE(itemRows[1]->findChild<QCheckBox*>());
    EXPECT_FALSE(itemRows[2]->findChild<QCheckBox*>()) << "a missing path has no checkbox";
    itemRows[0]->findChild<QCheckBox*>()->setChecked(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return favorites->items().first().browseByKind; }));

    pane.rangePicker().setCurrentIndex(0);
    EXPECT_EQ(state->recents().range(), RecentRange::day);
    EXPECT_EQ(defaults().string(RecentDocuments::rangeKey), QStringLiteral("day"));

    pane.enableSwitch().setChecked(false);
    EXPECT_FALSE(state->isEnabled());
    EXPECT_EQ(defaults().optionalBool(QStringLiteral("kavoLaunch.enabled")), false);
}

} // namespace

TEST(FilesAndFoldersDialogTest, TheAddButtonTakesFoldersAsWellAsFiles)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Projects")));
    QFile note(root.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    struct Case {
        const char* name;
        QString typed;
        QStringList chosen;
    };
    const Case cases[] = {
        {"a folder", QStringLiteral("Projects"), {root.filePath(QStringLiteral("Projects"))}},
        {"a file", QStringLiteral("notes.txt"), {root.filePath(QStringLiteral("notes.txt"))}},
        {"both",
         QStringLiteral("\"Projects\" \"notes.txt\""),
         {root.filePath(QStringLiteral("Projects")), root.filePath(QStringLiteral("notes.txt"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilesAndFoldersDialog dialog(root.path());
        // Typed into the dialog's own name field and added with its own button, as a person
        // does; a dialog that went into the folder instead stays open until the time runs out.
        QTimer::singleShot(0, &dialog, [&] {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_TRUE(name && buttons);
            name->setText(c.typed);
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    EXPECT_EQ(button->text(), QStringLiteral("Add"));
                    button->click();
                }
            }
        });
        QTimer::singleShot(3000, &dialog, &QDialog::reject);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        QStringList chosen = dialog.selectedFiles();
        chosen.sort();
        EXPECT_EQ(chosen, c.chosen);
    }
}

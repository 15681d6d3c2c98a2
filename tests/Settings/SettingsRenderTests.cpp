#include "App/AppModel.h"
#include "App/SettingsGeneralPane.h"
#include "App/SettingsPages.h"
#include "App/SettingsRootView.h"
#include "AppSupport/SettingsTab.h"
#include "Settings/SettingsFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>

#include <gtest/gtest.h>

// Renders the home page and the General pane as the README shows them. With
// TOLVANE_RENDER_DOCS set the pictures go to docs/, otherwise to a scratch folder.
TEST_F(SettingsFixture, RendersTheHomeGridAndTheGeneralPage)
{
    setIdentity(shipping);
    configuredModel();
    SettingsBridge::open();
    SettingsWindow* window = SettingsBridge::window();
    window->resize(560, 900);
    auto* home = qobject_cast<SettingsHomeView*>(window->rootView().page());
    ASSERT_NE(home, nullptr);

    const QString folder = qEnvironmentVariableIsSet("TOLVANE_RENDER_DOCS")
                               ? QStringLiteral(TOLVANE_DOCS_DIR)
                               : scratch.path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QPixmap whole = window->grab();
    const QPixmap general = home->general().grab();
    EXPECT_FALSE(whole.isNull());
    EXPECT_FALSE(general.isNull());
    ASSERT_TRUE(whole.save(QDir(folder).filePath(QStringLiteral("settings-home.png"))));
    ASSERT_TRUE(general.save(QDir(folder).filePath(QStringLiteral("settings-general.png"))));
    EXPECT_EQ(QImage(QDir(folder).filePath(QStringLiteral("settings-home.png"))).width(), 560);
}

namespace {

// What a control shows of its text when "&" is left as a mnemonic: every lone "&" goes.
bool readsAMnemonic(QString text)
{
    return text.remove(QStringLiteral("&&")).contains(QLatin1Char('&'));
}

// Every text on the page that is cut (narrower than it asks for) or that loses an "&".
QStringList faults(QWidget* page)
{
    QStringList found;
    const auto visible = [page](const QWidget* w) { return w->isVisibleTo(page->window()); };
    for (auto* button : page->findChildren<QAbstractButton*>()) {
        if (!visible(button) || qobject_cast<SettingsTile*>(button))
            continue;
        if (readsAMnemonic(button->text()))
            found << QStringLiteral("mnemonic: ") + button->text();
        if (!button->text().isEmpty() && button->width() < button->sizeHint().width())
            found << QStringLiteral("cut: ") + button->text();
    }
    for (auto* box : page->findChildren<QGroupBox*>()) {
        if (!visible(box))
            continue;
        if (readsAMnemonic(box->title()))
            found << QStringLiteral("mnemonic: ") + box->title();
        if (box->fontMetrics().horizontalAdvance(box->title()) > box->width())
            found << QStringLiteral("cut: ") + box->title();
    }
    for (auto* label : page->findChildren<QLabel*>()) {
        if (!visible(label) || label->text().isEmpty() || !label->pixmap().isNull())
            continue;
        // A wrapping text may take the lines it needs at its width; any other the width.
        const bool cut = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                           : label->width() < label->sizeHint().width();
        if (cut)
            found << QStringLiteral("cut: ") + label->text();
    }
    for (auto* tile : page->findChildren<SettingsTile*>()) {
        const QRect title = tile->titleRect();
        const QRect needed = tile->fontMetrics().boundingRect(
            QRect(0, 0, title.width(), 10000), Qt::AlignHCenter | Qt::TextWordWrap, tile->title());
        if (needed.width() > title.width() || needed.height() > title.height())
            found << QStringLiteral("cut tile: ") + tile->title();
    }
    return found;
}

} // namespace

// Every page of the shipping app, at the desktop's font size and with its text scaled by 1.25:
// no text is cut, every "&" shows, and the window has one scroll area.
TEST_F(SettingsFixture, NoPageCutsATextOrHidesAnAmpersand)
{
    setIdentity(shipping);
    AppModel& model = configuredModel();
    const QFont desktop = QApplication::font();
    for (const double scale : {1.0, 1.25}) {
        SCOPED_TRACE(scale);
        QFont font = desktop;
        font.setPointSizeF(desktop.pointSizeF() * scale);
        QApplication::setFont(font);
        SettingsBridge::open();
        SettingsWindow* window = SettingsBridge::window();
        window->resize(SettingsWindow::initialWidth, SettingsWindow::initialHeight);
        QList<SettingsTab> tabs{SettingsTab::general};
        tabs += SettingsPages::tiles();
        for (const SettingsTab tab : tabs) {
            SCOPED_TRACE(SettingsTabs::title(tab).toStdString());
            model.setSettingsTab(tab);
            // The page is laid out, then texts set on show wrap anew.
            QApplication::processEvents();
            QApplication::processEvents();
            QWidget* page = window->rootView().page();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(window->findChildren<QScrollArea*>().size(), 1);
            EXPECT_EQ(faults(page), QStringList());
        }
    }
    QApplication::setFont(desktop);
}

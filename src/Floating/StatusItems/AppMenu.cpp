#include "Floating/StatusItems/AppMenu.h"

#include "Floating/Panels/FloatingTools.h"
#include "Floating/StatusItems/Updates.h"
#include "Platform/Application.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPalette>
#include <QPointer>

namespace AppMenu {

namespace {

QPointer<QMenu>& shown()
{
    static QPointer<QMenu> menu;
    return menu;
}

QIcon symbolImage(const QString& symbol)
{
    // Drawn in the bar's text colour at the sizes a status item uses.
    const QColor ink = qApp ? QApplication::palette().color(QPalette::WindowText) : Qt::black;
    QIcon icon;
    for (const int side : {16, 18, 22, 32})
        icon.addPixmap(Platform::symbolPixmap(symbol, {side, side}, ink));
    return icon;
}

} // namespace

QMenu* make(SettingsTab settingsTab)
{
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setWindowTitle(QStringLiteral("Tolvane menu"));
    QAction* settings = menu->addAction(settingsTitle, menu, [settingsTab] {
        FloatingSettingsOpener::current().open(settingsTab, std::nullopt);
    });
    settings->setShortcut(QKeySequence(QStringLiteral("Ctrl+,")));
    settings->setData(SettingsTabs::rawValue(settingsTab));
    if (Updates::shared().isStarted()) {
        menu->addAction(checkForUpdatesTitle, menu, [] { Updates::shared().checkForUpdates(); });
    }
    menu->addSeparator();
    QAction* quit = menu->addAction(quitTitle, menu, [] { Platform::application().quit(); });
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    return menu;
}

QMenu* popUp(const Platform::StatusBarButton& button, SettingsTab settingsTab)
{
    if (shown())
        shown()->close();
    QMenu* menu = make(settingsTab);
    shown() = menu;
    auto& bar = Platform::statusBar();
    if (const auto frame = button.frame()) {
        bar.popUpMenu(*menu, {frame->minX(), frame->minY() - offsetBelowButton});
    } else {
        menu->popup(QCursor::pos());
    }
    return menu;
}

QMenu* openMenu()
{
    return shown().data();
}

QIcon appIconImage()
{
    return symbolImage(QStringLiteral("circle.grid.2x2"));
}

QIcon shelfImage()
{
    // A symbol in the bar's own ink, which may be drawn again in another (a template image).
    QIcon icon = symbolImage(QStringLiteral("square.stack.3d.up"));
    icon.setIsMask(true);
    return icon;
}

} // namespace AppMenu

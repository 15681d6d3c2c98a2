#include "Floating/StatusItems/AppMenu.h"

#include "Floating/Panels/FloatingTools.h"
#include "Floating/StatusItems/Updates.h"
#include "Platform/Application.h"
#include "Platform/Platform.h"
#include "Platform/StatusBar.h"
#include "Platform/Symbols.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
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

// Hands each change of the application's palette (the look switched) to `changed`.
class PaletteWatch final : public QObject {
public:
    PaletteWatch(QObject* owner, std::function<void()> changed)
        : QObject(owner), changed_(std::move(changed))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            changed_();
        return false;
    }

private:
    std::function<void()> changed_;
};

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
    // A symbol the bar draws in its own ink (a template image).
    QIcon icon = symbolImage(QStringLiteral("square.stack.3d.up"));
    icon.setIsMask(true);
    return icon;
}

void followLook(Platform::StatusBarButton& button, const std::function<QIcon()>& image)
{
    button.setImage(image());
    if (!qApp)
        return;
    // The image was drawn in the ink of the look it was made in; the palette follows the
    // desktop's look, so a switch (or the desktop's answer arriving after launch) draws it anew.
    // One watch per button: a later call replaces the image the earlier one followed.
    const QString name = QStringLiteral("AppMenu.followLook");
    delete button.findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    auto* watch = new PaletteWatch(&button, [target = QPointer(&button), image] {
        if (target)
            target->setImage(image());
    });
    watch->setObjectName(name);
}

} // namespace AppMenu

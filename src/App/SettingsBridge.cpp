#include "App/SettingsBridge.h"

#include "App/AppModel.h"
#include "App/SettingsPlacement.h"
#include "App/SettingsWindow.h"
#include "AppSupport/LaunchLog.h"
#include "AppSupport/RunKinds.h"
#include "Platform/Application.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"

#include <QList>
#include <QMetaObject>

namespace {

// Raised above the floating tools' normal panels while the user works in it.
constexpr int levelWhileKey = 7;
constexpr int normalLevel = 0;

struct BridgeState {
    QPointer<AppModel> appModel;
    // Held for the life of the process, so that a closed window keeps its place and page.
    QPointer<SettingsWindow> window;
    QList<QMetaObject::Connection> levelObservers;
};

BridgeState& state()
{
    static BridgeState instance;
    return instance;
}

} // namespace

void SettingsBridge::configure(AppModel* appModel)
{
    state().appModel = appModel;
    LaunchLog::record(QStringLiteral("SettingsBridge.configure"));
}

AppModel* SettingsBridge::appModel()
{
    return state().appModel.data();
}

SettingsWindow* SettingsBridge::window()
{
    return state().window.data();
}

void SettingsBridge::selectTab(SettingsTab tab)
{
    if (AppModel* model = appModel())
        model->setSettingsTab(tab);
}

void SettingsBridge::open(std::optional<Platform::ScreenRect> besideFrame)
{
    Platform::application().activate();
    auto& s = state();
    if (!s.window)
        s.window = makeWindow();
    SettingsWindow* window = s.window;
    if (besideFrame)
        position(window, *besideFrame);
    // A minimised window would otherwise stay in the taskbar while being "key".
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    if (RunKinds::hasFloatingTools())
        floatWhileInUse(window);
}

SettingsWindow* SettingsBridge::makeWindow()
{
    AppModel* model = appModel();
    if (!model)
        qFatal("SettingsBridge.open() used before configure(appModel:)");
    auto* window = new SettingsWindow(*model);
    const auto& screens = Platform::screens();
    const QRectF primary = screens.primaryQtGeometry();
    const QSize frame = window->frameGeometry().size();
    if (const auto origin = SettingsPlacement::centred(
            {double(frame.width()), double(frame.height())}, screens.screens())) {
        const Platform::ScreenRect rect{origin->x, origin->y, double(frame.width()),
                                        double(frame.height())};
        window->move(Platform::ScreenSpace::toQt(rect, primary).topLeft().toPoint());
    }
    return window;
}

void SettingsBridge::position(SettingsWindow* window, const Platform::ScreenRect& frame)
{
    const auto& screens = Platform::screens();
    const QSize size = window->frameGeometry().size();
    const auto origin = SettingsPlacement::origin(
        frame, {double(size.width()), double(size.height())}, screens.screens());
    if (!origin)
        return;
    const Platform::ScreenRect rect{origin->x, origin->y, double(size.width()),
                                    double(size.height())};
    window->move(
        Platform::ScreenSpace::toQt(rect, screens.primaryQtGeometry()).topLeft().toPoint());
}

void SettingsBridge::floatWhileInUse(SettingsWindow* window)
{
    window->setLevel(levelWhileKey);
    auto& s = state();
    if (!s.levelObservers.isEmpty())
        return;
    // Both read the bridge's window when they fire, not the one they were made for.
    s.levelObservers.append(QObject::connect(window, &SettingsWindow::becameKey, window, [] {
        if (SettingsWindow* current = SettingsBridge::window())
            current->setLevel(levelWhileKey);
    }));
    s.levelObservers.append(QObject::connect(window, &SettingsWindow::resignedKey, window, [] {
        if (SettingsWindow* current = SettingsBridge::window())
            current->setLevel(normalLevel);
    }));
}

int SettingsBridge::levelObserverCountForTesting()
{
    return int(state().levelObservers.size());
}

void SettingsBridge::resetForTesting()
{
    auto& s = state();
    for (const auto& connection : s.levelObservers)
        QObject::disconnect(connection);
    s.levelObservers.clear();
    delete s.window.data();
    s.window = nullptr;
}

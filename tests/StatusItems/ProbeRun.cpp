// A window with one probed area, for the end-to-end script: it runs with the Linux services
// and the real environment, so "APP_SNAPSHOT" switches probing on as in the app, and writes
// the layout beside the picture paths it is given, as the screenshot mode does.
#include "Floating/StatusItems/GridProbes.h"
#include "Platform/Platform.h"
#include "Platform/linux/LinuxServices.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    Platform::install(
        Platform::linux_backend::services(QStringLiteral("com.varnoli.check"), arguments));
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tolvane probe run"));
    window.resize(360, 240);
    auto* calculator = new QWidget(&window);
    calculator->setGeometry(20, 30, 200, 120);
    GridProbeModifier::apply(calculator, GridProbes::Kind::area, QStringLiteral("calculator"),
                             QStringLiteral("calculator"), std::nullopt, 20);
    window.show();

    QTimer::singleShot(200, &app, [&] {
        for (const auto& shot : arguments.mid(1))
            GridProbes::shared().writeBeside(shot, &window);
        std::printf("PROBES %d\n", int(GridProbes::shared().probes().size()));
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}

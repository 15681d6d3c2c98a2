#include "SelfCheck/Suites/ColourBackdrop.h"

#include "Platform/Geometry.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"

namespace ColourBackdrop {

std::unique_ptr<QWidget> make()
{
    const auto screens = Platform::screens().screens();
    if (screens.isEmpty())
        return nullptr;
    // A borderless window exactly as large as the screen counts as full-screen to the window
    // manager, which lifts it over every panel; one line less keeps it an ordinary window.
    auto backdrop = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
    backdrop->setAttribute(Qt::WA_ShowWithoutActivating);
    backdrop->setAutoFillBackground(true);
    QRect frame = Platform::ScreenSpace::toQt(screens.first().visibleFrame,
                                              Platform::screens().primaryQtGeometry())
                      .toRect();
    frame.setHeight(frame.height() - 1);
    backdrop->setGeometry(frame);
    paint(*backdrop, false);
    backdrop->show();
    return backdrop;
}

void paint(QWidget& backdrop, bool dark)
{
    QPalette palette = backdrop.palette();
    palette.setColor(QPalette::Window,
                     dark ? QColor::fromRgbF(0.11f, 0.11f, 0.11f, 1.0f) : QColor(Qt::white));
    backdrop.setPalette(palette);
}

} // namespace ColourBackdrop

// BareBar: the floor the start bench in a rich home holds the app against. A plain Qt Widgets
// program that puts up a bar the way any toolkit program does: one frameless strip at the top
// of the screen titled "Bare Qt bar", with a few words and three symbols of the icon theme. Its
// start pays what the toolkit itself pays for the user's fonts, icons and cursors.
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // As the app does where the desktop names no icon theme: the toolkit alone knows only
    // "hicolor", which has no symbols.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QWidget bar;
    bar.setWindowTitle(QStringLiteral("Bare Qt bar"));
    bar.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* row = new QHBoxLayout(&bar);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(new QLabel(QStringLiteral("Clipboard  Calculator  Timer  12:00")));
    for (const char* name : {"edit-copy", "accessories-calculator", "appointment-soon"}) {
        auto* button = new QToolButton;
        button->setIcon(QIcon::fromTheme(QLatin1String(name)));
        button->setAutoRaise(true);
        row->addWidget(button);
    }
    bar.move(0, 0);
    bar.show();
    return app.exec();
}

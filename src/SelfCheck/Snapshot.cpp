#include "SelfCheck/Snapshot.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"

#include "AppSupport/CheckWaits.h"
#include "Floating/Panels/AppearancePalette.h"
#include "Floating/StatusItems/GridProbes.h"
#include "Platform/Appearance.h"
#include "Platform/DisplaySleep.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace Snapshot {

namespace {

// How long a page's set-up gets to draw, and the pause before each picture.
constexpr int settleMilliseconds = 800;
constexpr int captureDelayMilliseconds = 300;
constexpr int screenTries = 3;
constexpr int retryMilliseconds = 500;

void line(const QString& text)
{
    Platform::process().writeStandardOutput((text + u'\n').toUtf8());
}

bool write(const QImage& image, const QString& path)
{
    return !isBlank(image) && image.save(path, "PNG");
}

} // namespace

const QStringList& pageOrder()
{
    static const QStringList order{
        QStringLiteral("clipboard-all"),    QStringLiteral("clipboard-pinned"),
        QStringLiteral("clipboard-locked"), QStringLiteral("kavodock"),
        QStringLiteral("calendar"),         QStringLiteral("timer"),
        QStringLiteral("currency"),         QStringLiteral("worldclock"),
        QStringLiteral("calculator"),       QStringLiteral("calculator-convert"),
        QStringLiteral("hidden"),           QStringLiteral("settings")};
    return order;
}

std::optional<QSet<QString>> pageFilter(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    const QStringList pieces = value->split(u',', Qt::SkipEmptyParts);
    return QSet<QString>(pieces.begin(), pieces.end());
}

bool isBlank(const QImage& image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0)
        return true;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (row[x] != first)
                return false;
    }
    return true;
}

Outcome capture(const QString& path, QWidget* window)
{
    if (!window) {
        line(QStringLiteral("SNAPSHOT no window for ") + path);
        return Outcome::noWindow;
    }
    // A window the page's second set-up ordered out comes back for its picture.
    window->show();
    window->raise();
    window->activateWindow();
    GridProbes::shared().writeBeside(path, window);
    // An older picture must never pass for this one.
    QFile::remove(path);
    for (int attempt = 1; attempt <= screenTries; ++attempt) {
        CheckWaits::until([window] { return window->isVisible(); }, retryMilliseconds);
        QScreen* screen = window->screen();
        const QPixmap shot = screen ? screen->grabWindow(window->winId()) : QPixmap();
        if (write(shot.toImage(), path)) {
            line(QStringLiteral("SNAPSHOT ") + path);
            return Outcome::captured;
        }
        if (attempt < screenTries)
            CheckWaits::sleep(retryMilliseconds);
    }
    if (write(window->grab().toImage(), path)) {
        line(QStringLiteral("SNAPSHOT ") + path + fallbackNote);
        return Outcome::fallback;
    }
    QFile::remove(path);
    line(QStringLiteral("SNAPSHOT failed ") + path);
    return Outcome::failed;
}

void setLook(Platform::Appearance::Override look)
{
    // The toolkit's palette knows nothing of the override, so an ordinary window would keep
    // the desktop's look in every picture; the desktop's palette comes back with `none`.
    static const QPalette desktop = QApplication::palette();
    using Look = Platform::Appearance::Override;
    QApplication::setPalette(look == Look::none ? desktop
                                                : FloatingStyle::palette(look == Look::dark));
    Platform::appearance().setOverride(look);
}

void capturePage(const QString& dir, const QString& name, const std::function<QWidget*()>& show,
                 const std::function<void()>& hide)
{
    using Look = Platform::Appearance::Override;
    for (const auto& [look, word] : {std::pair{Look::light, QStringLiteral("light")},
                                     std::pair{Look::dark, QStringLiteral("dark")}}) {
        setLook(look);
        QWidget* window = show ? show() : nullptr;
        CheckWaits::sleep(captureDelayMilliseconds);
        capture(dir + u'/' + name + u'-' + word + QStringLiteral(".png"), window);
    }
    if (hide)
        hide();
}

} // namespace Snapshot

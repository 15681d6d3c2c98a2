#include "Files/FloatingDesktopState.h"

#include "AppSupport/AppStoreOverride.h"
#include "Files/QuickLookSource.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Screenshots.h"
#include "Platform/Sound.h"
#include "Platform/UserDirs.h"
#include "Platform/WorkerPool.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

// One read at a time: the openings' reads of the screenshot preferences never pile up threads,
// and a read stuck on the desktop's settings leaves the next one a thread after a while.
Platform::WorkerPool& preferencesPool()
{
    static auto* pool = new Platform::WorkerPool({1, 2, std::chrono::milliseconds(3000)});
    return *pool;
}

} // namespace

bool FloatingDesktopCapture::canCapture() const
{
    return Platform::screenshots().canCapture();
}

bool FloatingDesktopCapture::capture(const QString& folder, std::function<void()> ended)
{
    return Platform::screenshots().capture(folder, std::move(ended));
}

FloatingDesktopState& FloatingDesktopState::shared()
{
    static FloatingDesktopState state;
    return state;
}

FloatingDesktopState::FloatingDesktopState() : ToolSwitch(QStringLiteral("desktop.enabled"))
{
    preferencesRead_.setSingleShot(true);
    preferencesRead_.setInterval(preferencesReadDelayMilliseconds);
    connect(&preferencesRead_, &QTimer::timeout, this,
            &FloatingDesktopState::readScreenshotPreferences);
    adopt(std::make_unique<FolderIndex>(desktopSource(desktopFolder())));
}

FloatingDesktopState::~FloatingDesktopState() = default;

QString FloatingDesktopState::desktopFolder()
{
    auto& process = Platform::process();
    if (const auto dir = process.environmentValue(QStringLiteral("TOLVANE_DESKTOP_DIR")))
        return *dir;
    if (process.hasArgument(QStringLiteral("--floating-selftest"))) {
        if (const auto scratch = AppStoreOverride::directory())
            return *scratch + QStringLiteral("/SelftestDesktop");
    }
    const auto home = FileSource::userHome();
    return Platform::UserDirs::folder(FileSource::userConfigFolder(), home,
                                      QStringLiteral("XDG_DESKTOP_DIR"))
        .value_or(home + QStringLiteral("/Desktop"));
}

FileSource FloatingDesktopState::desktopSource(const QString& folder)
{
    return FileSource{QStringLiteral("Desktop"), QUrl::fromLocalFile(folder),
                      FileSource::desktopCategories()};
}

void FloatingDesktopState::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    ToolSwitch::setEnabled(enabled);
    if (!enabled) {
        if (auto* host = FloatingTools::existingHost(FloatingToolID::desktop))
            host->close();
    }
    emit changed();
}

void FloatingDesktopState::select(std::optional<FileCategory> category)
{
    selected_ = (!category || category == selected_) ? std::nullopt : category;
    ++scrollRequest_;
    emit changed();
}

QStringList FloatingDesktopState::categories() const
{
    QStringList raw;
    for (const auto category : index_->source().categories)
        raw << FileCategories::rawValue(category);
    return raw;
}

std::optional<QString> FloatingDesktopState::selected() const
{
    if (!selected_)
        return std::nullopt;
    return FileCategories::rawValue(*selected_);
}

void FloatingDesktopState::select(const QString& rawValue)
{
    select(FileCategories::fromRawValue(rawValue));
}

bool FloatingDesktopState::handleKey(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    return handleKey(event.key());
}

bool FloatingDesktopState::handleKey(int key)
{
    int step = 0;
    if (key == Qt::Key_Right || key == Qt::Key_Down)
        step = 1;
    else if (key == Qt::Key_Left || key == Qt::Key_Up)
        step = -1;
    else
        return false;
    const auto& categories = index_->source().categories;
    const auto count = int(categories.size());
    if (count == 0)
        return false;
    int start = step > 0 ? -1 : count;
    if (selected_) {
        if (const auto at = categories.indexOf(*selected_); at >= 0)
            start = int(at);
    }
    selected_ = categories[(start + step + count) % count];
    ++scrollRequest_;
    emit changed();
    return true;
}

void FloatingDesktopState::opened()
{
    captureProblem_.reset();
    index_->start();
    ++scrollRequest_;
    emit changed();
    // Once the opening's first frames are out: the read starts another program, whose start
    // would take a core from them on a small or busy machine.
    preferencesRead_.start();
}

bool FloatingDesktopState::waitForBackgroundReadsForTesting()
{
    // A read still waiting for the opening's frames starts now.
    if (auto& state = shared(); state.preferencesRead_.isActive()) {
        state.preferencesRead_.stop();
        state.readScreenshotPreferences();
    }
    return preferencesPool().waitForIdle(std::chrono::seconds(10));
}

void FloatingDesktopState::readScreenshotPreferences()
{
    const auto stamp = ++screenshotReads_;
    // The service is held by the read, so one put out of place meanwhile (a test's) stays
    // alive until the read is done.
    std::shared_ptr<const Platform::Screenshots> service = Platform::installed().screenshots;
    const auto configFolder = FileSource::userConfigFolder();
    const auto home = FileSource::userHome();
    QPointer<FloatingDesktopState> self(this);
    preferencesPool().start([self, stamp, service, configFolder, home] {
        auto read = ScreenshotPreferences::read(service.get(), configFolder, home);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, stamp, read = std::move(read)] {
                if (!self || stamp != self->screenshotReads_ || read == self->screenshots_)
                    return;
                self->screenshots_ = read;
                emit self->changed();
            },
            Qt::QueuedConnection);
    });
}

QString FloatingDesktopState::missingCaptureText(const QStringList& programs)
{
    QString names;
    for (qsizetype i = 0; i < programs.size(); ++i) {
        if (i > 0)
            names += i + 1 == programs.size() ? QStringLiteral(" or ") : QStringLiteral(", ");
        names += programs[i];
    }
    return QStringLiteral("No screenshot program found. Install ") + names + u'.';
}

void FloatingDesktopState::refuseCapture()
{
    const QString text = missingCaptureText(Platform::screenshots().programs());
    Platform::sound().alert();
    Platform::log().warning(QStringLiteral("files"), QStringLiteral("Capture: ") + text);
    captureProblem_ = text;
    emit changed();
}

void FloatingDesktopState::capture()
{
    // Closing every tool for a capture that cannot start would only hide them for nothing.
    if (!FloatingDesktopCapture::current().canCapture()) {
        refuseCapture();
        return;
    }
    if (captureProblem_) {
        captureProblem_.reset();
        emit changed();
    }
    QuickLookSource::shared().close();
    for (const auto tool : FloatingToolIDs::hostedCases()) {
        if (auto* host = FloatingTools::existingHost(tool))
            host->close();
    }
    // Every other floating panel (the Kavo Dock with its share column) leaves the picture too;
    // one that shows what it holds is told when the capture is over, and comes back then.
    QList<QPointer<FloatingPanel>> aside;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && FloatingPanel::of(window) == window) {
            window->hide();
            aside.append(static_cast<FloatingPanel*>(window));
        }
    }
    const auto ended = [aside] {
        for (const QPointer<FloatingPanel>& panel : aside)
            if (panel && panel->onCaptureEnded)
                panel->onCaptureEnded();
    };
    const QString folder =
        captureFolder(ScreenshotPreferences::read(), index_->source().folder.toLocalFile());
    QTimer::singleShot(captureDelayMilliseconds, this, [this, folder, ended] {
        if (!FloatingDesktopCapture::current().capture(folder, ended)) {
            ended();
            refuseCapture(); // the program went away in the moment between: say so at least
        }
    });
}

QString FloatingDesktopState::captureFolder(const ScreenshotPreferences& preferences,
                                            const QString& shown)
{
    return preferences.location.value_or(shown);
}

void FloatingDesktopState::useFolderForTesting(const QString& folder)
{
    index_->stop();
    adopt(std::make_unique<FolderIndex>(desktopSource(folder)));
    index_->start();
    if (selected_) {
        selected_.reset();
        emit changed();
    }
}

void FloatingDesktopState::adopt(std::unique_ptr<FolderIndex> index)
{
    // The replaced index may still be delivering into a caller up the stack.
    if (index_)
        index_.release()->deleteLater();
    index_ = std::move(index);
    connect(index_.get(), &FolderIndex::changed, this, &FloatingDesktopState::indexApplied);
    emit indexChanged();
}

void FloatingDesktopState::indexApplied()
{
    auto& process = Platform::process();
    const auto status = index_->status();
    const bool applied =
        status != FolderIndex::Status::idle && status != FolderIndex::Status::loading;
    if (applied && process.rawEnvironmentValue(QStringLiteral("FLOATING_DIAG"))) {
        static const char* statuses[] = {"idle", "loading", "ready", "denied", "missing"};
        QByteArray line("FLOATDIAG desktop.counts");
        for (const auto category : index_->source().categories)
            line += ' ' + FileCategories::rawValue(category).toUtf8() + '=' +
                    QByteArray::number(index_->count(category));
        line += QByteArray(" status=") + statuses[int(status)] + '\n';
        process.writeStandardError(line);
    }
    emit changed();
}

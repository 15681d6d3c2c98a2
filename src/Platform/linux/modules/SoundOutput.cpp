// The "sound" module: the sound output over Qt Multimedia and the sound server (QtAudioSinkOutput,
// PulseAudioStream). A module of its own, so the app loads Qt Multimedia, libpulse and the codec
// libraries under them at its first sound, not at every launch (see OwnModules, LazyAudioOutput).
#include "Platform/linux/audio/AudioReport.h"
#include "Platform/linux/audio/QtAudioSinkOutput.h"

#include <QCoreApplication>
#include <QThread>

namespace {
void (*appReport)(const QString&) = nullptr;
} // namespace

namespace Platform::linux_backend {

void reportAudio(const QString& why)
{
    if (appReport)
        appReport(why);
}

} // namespace Platform::linux_backend

extern "C" Q_DECL_EXPORT Platform::AudioOutput*
tolvaneMakeAudioOutput(void (*report)(const QString&))
{
    appReport = report;
    auto* output = new Platform::linux_backend::QtAudioSinkOutput();
    // The output and its device list live on the main thread, whichever thread asked first.
    if (auto* app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
        output->moveToThread(app->thread());
    return output;
}

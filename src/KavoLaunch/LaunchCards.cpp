#include "KavoLaunch/LaunchCards.h"

#include "Files/FileActions.h"
#include "Files/FileCategory.h"
#include "Floating/Panels/CloseAfterUse.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "Platform/Applications.h"
#include "Platform/Log.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/Sound.h"

#include <QCursor>
#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QToolTip>
#include <QUrl>

namespace {

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return path.endsWith(QLatin1String(".desktop")) || (info.isFile() && info.isExecutable());
}

QStringList idsOf(const QList<FileEntry>& entries)
{
    QStringList ids;
    for (const FileEntry& entry : entries)
        ids << entry.id();
    return ids;
}

} // namespace

void LaunchCards::open(FloatingLaunchState& state, const FileEntry& entry, bool byKind,
                       bool fromPeer)
{
    if (entry.category == FileCategory::folders) {
        // The card that asked is rebuilt away by the browse: let its click finish first.
        FloatingLaunchState* target = &state;
        QMetaObject::invokeMethod(
            target, [target, path = entry.path(), byKind] { target->browse(path, byKind); },
            Qt::QueuedConnection);
        return;
    }
    if (fromPeer && isProgram(entry.path())) {
        FileActions::reveal({entry.url});
        return;
    }
    if (!FileOpener::isInstalled() && Platform::installed().applications) {
        const QString type =
            entry.typeIdentifier.value_or(QMimeDatabase().mimeTypeForFile(entry.path()).name());
        if (const auto program = Platform::applications().defaultFor(type)) {
            const auto result = Platform::applications().launch(*program, {entry.path()});
            if (result.outcome != Platform::Applications::Outcome::refused)
                return;
            // The desktop's opener would read the same entry, perhaps less carefully: a refused
            // launch stays refused, and the user is told why where the click was.
            Platform::log().warning(QStringLiteral("kavoLaunch"), result.error);
            Platform::sound().alert();
            QToolTip::showText(
                QCursor::pos(),
                Platform::plainToolTip(
                    QStringLiteral("“%1” was not opened: %2").arg(entry.name, result.error)));
            return;
        }
    }
    FileActions::open(entry.url);
}

QStringList LaunchCards::droppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

void LaunchCards::closeAfterUse()
{
    if (!CloseAfterUse::isOn(FloatingToolID::kavoLaunch))
        return;
    if (auto* host = FloatingTools::existingHost(FloatingToolID::kavoLaunch))
        host->close();
}

FloatingCarousel* LaunchCards::fileStrip(const QList<FileEntry>& entries, bool horizontal,
                                         const QVariant& token, FileCard::OpenHandler onOpen,
                                         std::optional<QString> dateLabel,
                                         FloatingCollectionLayout* layout, QWidget* parent)
{
    auto* strip = new FloatingCarousel(
        idsOf(entries), QSizeF(fileCardSize), horizontal, token, testPrefix,
        QStringLiteral("Newer"), QStringLiteral("Older"),
        [&entries, onOpen = std::move(onOpen),
         dateLabel = std::move(dateLabel)](int i) -> QWidget* {
            if (i < 0 || i >= entries.size())
                return nullptr;
            return new FileCard(entries.at(i), entries, i, testPrefix, FloatingToolID::kavoLaunch,
                                onOpen, dateLabel);
        },
        layout, parent);
    strip->setCardUpdater([&entries](QWidget* card, int i) {
        if (auto* file = qobject_cast<FileCard*>(card); file && i < entries.size())
            file->setEntry(entries.at(i), entries, i);
    });
    return strip;
}

void LaunchCards::showAgain(QWidget* strip, const QList<FileEntry>& entries, const QVariant& token)
{
    auto* carousel = static_cast<FloatingCarousel*>(strip);
    carousel->setIds(idsOf(entries));
    carousel->setResetToken(token);
}

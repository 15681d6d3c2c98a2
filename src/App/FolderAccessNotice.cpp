#include "App/FolderAccessNotice.h"

#include "AppSupport/AppStoreOverride.h"
#include "FileKit/FolderAccess.h"
#include "Floating/Panels/FloatingLayer.h"
#include "Platform/Log.h"
#include "Platform/PanelWindows.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cstring>

namespace FolderAccessNotice {

QList<Folder> unusable(const QList<Folder>& folders)
{
    QList<Folder> found;
    for (Folder folder : folders) {
        folder.error = FileKit::folderAccessError(folder.path);
        if (folder.error != 0)
            found.append(folder);
    }
    return found;
}

QString text(const QList<Folder>& folders)
{
    QStringList lines;
    for (const Folder& folder : folders)
        lines << QStringLiteral("Tolvane's %1, %2, can't be opened (%3).")
                     .arg(folder.what, folder.path,
                          QString::fromLocal8Bit(std::strerror(folder.error)));
    lines << QStringLiteral(
        "What you copy, add or change now is kept only until Tolvane quits. The folder may "
        "belong to another account, for example after Tolvane was started with sudo: make it "
        "yours again, then open Tolvane again.");
    return lines.join(u'\n');
}

void showIfNeeded()
{
    // Made first where they are missing, as the stores and the settings make them at their
    // first write: a folder that is not there yet is no fault.
    const QString settings = Platform::paths().configHome() + QStringLiteral("/Tolvane");
    QDir().mkpath(settings);
    const QList<Folder> found =
        unusable({{QStringLiteral("data folder"), DataDirectory::directory()},
                  {QStringLiteral("settings folder"), settings}});
    if (found.isEmpty())
        return;
    for (const Folder& folder : found)
        Platform::log().warning(QStringLiteral("launch"),
                                QStringLiteral("the %1 %2 cannot be used (%3); the changes of "
                                               "this launch stay in memory")
                                    .arg(folder.what, folder.path,
                                         QString::fromLocal8Bit(std::strerror(folder.error))));
    auto* box = new QMessageBox;
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(title);
    // The paths are outside text: plain, never markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text(found));
    box->addButton(QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Kept above the floating panels, as the app's other windows of their kind are: one
    // stacked as an ordinary window could open under them, out of sight.
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (Platform::installed().panelWindows) {
        box->winId();
        Platform::panelWindows().adopt(box, FloatingLayers::level(FloatingLayer::chooser));
        QTimer::singleShot(0, box, [box] { Platform::panelWindows().orderFront(box); });
    }
    box->show();
}

} // namespace FolderAccessNotice

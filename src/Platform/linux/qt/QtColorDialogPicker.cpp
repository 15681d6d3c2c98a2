#include "Platform/linux/qt/QtColorDialogPicker.h"

#include <QColorDialog>
#include <QPointer>

namespace Platform::linux_backend {

void QtColorDialogPicker::pick(const QColor& initial, std::function<void(const QColor&)> done)
{
    static QPointer<QColorDialog> dialog;
    if (!dialog) {
        dialog = new QColorDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(QStringLiteral("Colours"));
    }
    QObject::disconnect(dialog, &QColorDialog::colorSelected, nullptr, nullptr);
    dialog->setCurrentColor(initial);
    QObject::connect(dialog, &QColorDialog::colorSelected, dialog,
                     [done = std::move(done)](const QColor& colour) {
                         if (done)
                             done(colour);
                     });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace Platform::linux_backend

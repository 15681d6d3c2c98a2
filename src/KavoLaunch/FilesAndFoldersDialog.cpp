#include "KavoLaunch/FilesAndFoldersDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

FilesAndFoldersDialog::FilesAndFoldersDialog(const QString& folder, QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Choose files and folders for My Files & Folders"), folder)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, false);
    setFileMode(QFileDialog::ExistingFiles);
    setLabelText(QFileDialog::Accept, QStringLiteral("Add"));
    setWindowModality(Qt::ApplicationModal);
    // The toolkit names the button "Open" while a folder is selected, for going into it; here
    // the button adds the folder, so it keeps its name. These connections come after the
    // toolkit's own, so they have the last word.
    const auto keepName = [this] {
        if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    button->setText(QStringLiteral("Add"));
            }
        }
    };
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, keepName);
    connect(this, &QFileDialog::currentChanged, this, keepName);
    connect(this, &QFileDialog::directoryEntered, this, keepName);
}

void FilesAndFoldersDialog::accept()
{
    const QStringList chosen = selectedFiles();
    const bool allThere = !chosen.isEmpty() &&
                          std::all_of(chosen.cbegin(), chosen.cend(),
                                      [](const QString& path) { return QFileInfo::exists(path); });
    // A name that is not there goes the toolkit's way, which says so.
    if (!allThere) {
        QFileDialog::accept();
        return;
    }
    QDialog::accept();
}

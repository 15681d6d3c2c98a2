#pragma once

#include <QFileDialog>

// The chooser of My Files & Folders' Add: files and folders alike. The toolkit's own dialog in
// its many-files mode takes a selected folder for a place to go into, never for a choice, so a
// folder could not be added; here the accept button takes whatever is selected, folders
// included, while a double click on a folder still opens it.
class FilesAndFoldersDialog final : public QFileDialog {
    Q_OBJECT
public:
    explicit FilesAndFoldersDialog(const QString& folder, QWidget* parent = nullptr);

    void accept() override;
};

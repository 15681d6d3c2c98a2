#pragma once

// The Kavo List page of the settings window: the module switch, the accessibility notice while
// the permission is missing, every snippet as an editable row (shortcut and phrase), a button
// that adds an empty one, the sync size cap and the privacy section handed in by the page's
// owner. Every control writes straight into the model or the sync, which store it; rows are
// rebuilt when the store changes from elsewhere. Main thread only.

#include "KavoListKit/TextReplacement.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class KavoListModel;
class KavoListSync;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMimeData;
class QPushButton;
class QVBoxLayout;

class KavoListSettings final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QWidget* privacySection = nullptr;
        // After the switch changed: the per-tool menu-bar icons follow.
        std::function<void()> applyModuleVisibility;
        // Asks for one picture file; none when the user cancels. A file dialog when unset.
        std::function<std::optional<QString>()> chooseImageFile;
    };

    // The type a picture is kept under, from its file name (PNG when the name says nothing).
    static QString imageTypeForFile(const QString& path);
    // The picture a paste or drop carries: the first of GIF, PNG, TIFF, JPEG or any image
    // data, else the first picture file; none without one.
    struct Picture {
        QByteArray bytes;
        QString type;
    };
    static std::optional<Picture> picture(const QMimeData& mime);

    static QString sizeCapText(int megabytes) { return QString::number(megabytes) + " MB"; }

    KavoListSettings(KavoListModel& model, KavoListSync& sync, Options options,
                     QWidget* parent = nullptr);

    QCheckBox* enableToggle() const { return enable_; }
    QWidget* accessibilitySection() const { return access_; }
    QComboBox* sizeCapPicker() const { return sizeCap_; }
    QPushButton* addButton() const { return add_; }
    // The shortcut and phrase fields of row `index`; null past the last row.
    QLineEdit* shortcutField(int index) const;
    QLineEdit* phraseField(int index) const;
    QPushButton* deleteButton(int index) const;
    // The picture row's buttons of row `index`: choose another picture and remove it (null for
    // a text row), and the photo button of a text row (null for a picture row).
    QPushButton* chooseButton(int index) const;
    QPushButton* removeImageButton(int index) const;
    QPushButton* photoButton(int index) const;
    // Puts a picture into the item of row `index` (as a paste, drop or choice does).
    void setImage(int index, const Picture& picture);
    void chooseImage(int index);
    void removeImage(int index);
    int rowCount() const { return int(rows_.size()); }

private:
    struct Row {
        QPointer<QLineEdit> shortcut;
        QPointer<QLineEdit> phrase;
        QPointer<QPushButton> remove;
        QPointer<QPushButton> choose;
        QPointer<QPushButton> removeImage;
        QPointer<QPushButton> photo;
        qint64 storeRow = 0;
    };
    void editRow(qint64 storeRow, const std::function<void(TextReplacement&)>& change);
    void rebuildRows();
    void refreshAccess();

    KavoListModel& model_;
    KavoListSync& sync_;
    Options options_;
    QCheckBox* enable_ = nullptr;
    QWidget* access_ = nullptr;
    QComboBox* sizeCap_ = nullptr;
    QPushButton* add_ = nullptr;
    QWidget* rowsHolder_ = nullptr;
    QList<Row> rows_;
    // Set while this page writes an edit, so the store's change does not rebuild the row
    // the user is typing in.
    bool editing_ = false;
};

#pragma once

// The Kavo List page of the settings window: the module switch, the accessibility notice while
// the permission is missing, every snippet as an editable row (shortcut and phrase), a button
// that adds an empty one, the sync size cap and the privacy section handed in by the page's
// owner. Every control writes straight into the model or the sync, which store it; rows are
// rebuilt when the store changes from elsewhere. Main thread only.

#include <QPointer>
#include <QWidget>

#include <functional>

class KavoListModel;
class KavoListSync;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class KavoListSettings final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QWidget* privacySection = nullptr;
        // After the switch changed: the per-tool menu-bar icons follow.
        std::function<void()> applyModuleVisibility;
    };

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
    int rowCount() const { return int(rows_.size()); }

private:
    struct Row {
        QPointer<QLineEdit> shortcut;
        QPointer<QLineEdit> phrase;
        QPointer<QPushButton> remove;
    };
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

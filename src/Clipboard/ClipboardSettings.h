#pragma once

#include "Clipboard/HotkeyChoice.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ClipboardModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// `ClipboardSettings`: the Clipboard page of the settings window. Every control writes
// straight into the clipboard model, which saves it; the pane only chooses what shows, with
// which words, and redraws whenever the model changes. The sections that other floors own (the
// floating tool section, the privacy lock section) and the calls into them are handed in.
class ClipboardSettings final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // The shipping app and prototype launches: floating tool section and close-after-paste,
        // no clipboard hot key.
        bool floatingTool = false;
        QWidget* floatingToolSection = nullptr;
        QWidget* privacySection = nullptr;
        std::function<QString(HotkeyChoice)> hotkeyText;
        // The combination of the global shortcut that opens the window, for a help text.
        QString openShortcutText;
        // After the switch changed: the per-tool menu-bar icons follow.
        std::function<void()> applyModuleVisibility;
        std::function<bool()> isTrusted;
        std::function<void()> openAccessibilitySettings;
        std::function<void()> requestAccess;
    };

    // "1000" reads "1 GB"; below 1000 the megabytes.
    static QString sizeText(qint64 megabytes);
    static QString pinnedWarning(qint64 pinnedBytes);
    static QString approvalText(qint64 totalBytes, qint64 wouldRemove);
    static QString skippedText(qint64 bytes, qint64 maxCaptureMB);

    ClipboardSettings(ClipboardModel& model, Options options, QWidget* parent = nullptr);

    QCheckBox* enableToggle() const { return enable_; }
    QCheckBox* autoPasteToggle() const { return autoPaste_; }
    QCheckBox* closeAfterPasteToggle() const { return closeAfterPaste_; }
    QComboBox* hotkeyPicker() const { return hotkey_; }
    QComboBox* historyPicker() const { return history_; }
    QComboBox* capturePicker() const { return capture_; }
    QComboBox* syncPicker() const { return sync_; }
    QComboBox* totalPicker() const { return total_; }
    QLabel* accessibilityWarning() const { return accessWarning_; }
    QLabel* hotkeyWarning() const { return hotkeyWarning_; }
    QLabel* usingValue() const { return using_; }
    QLabel* pinnedLabel() const { return pinned_; }
    QLabel* approvalLabel() const { return approval_; }
    QPushButton* approveButton() const { return approve_; }
    QLabel* skippedLabel() const { return skipped_; }

    // Redraws every value and optional row from the model.
    void refresh();

private:
    ClipboardModel& model_;
    Options options_;
    QCheckBox* enable_ = nullptr;
    QCheckBox* autoPaste_ = nullptr;
    QCheckBox* closeAfterPaste_ = nullptr;
    QComboBox* hotkey_ = nullptr;
    QComboBox* history_ = nullptr;
    QComboBox* capture_ = nullptr;
    QComboBox* sync_ = nullptr;
    QComboBox* total_ = nullptr;
    QLabel* accessWarning_ = nullptr;
    QWidget* accessButtons_ = nullptr;
    QLabel* hotkeyWarning_ = nullptr;
    QLabel* using_ = nullptr;
    QLabel* pinned_ = nullptr;
    QLabel* approval_ = nullptr;
    QPushButton* approve_ = nullptr;
    QLabel* skipped_ = nullptr;
};

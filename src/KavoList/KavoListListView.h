#pragma once

// The content of the KavoList list panel of the builds with one icon per tool: every snippet
// as a row, oldest first (a click pastes it where the user was typing and hides the list), a
// one-line adder for a text shortcut, and a footer with the count and the Settings and Close
// buttons. Editing, renaming and deleting happen on the settings page. The panel's window puts
// the view behind KavoList's lock; the view knows nothing of it. Main thread only.

#include "Clipboard/DeferredRebuild.h"
#include "Floating/Pieces/PanelHeader.h"
#include "KavoListKit/TextReplacement.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

class KavoListModel;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// `KavoListRow`: one snippet: a 28-point thumbnail for a picture, its shortcut ("(no
// shortcut)" without one) and under it a one-line preview. The whole row is a button.
class KavoListRow final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int thumbnailSide = 28;
    // The second line: "GIF" or "Image" for a picture, else the text on one line.
    static QString preview(const TextReplacement& item);
    static QString title(const TextReplacement& item);

    KavoListRow(const TextReplacement& item, QWidget* parent = nullptr);
    const TextReplacement& item() const { return item_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* previewLabel() const { return preview_; }
    // Null when the item has no picture that decodes.
    QLabel* thumbnail() const { return thumbnail_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QSize sizeHint() const override;

private:
    TextReplacement item_;
    QLabel* title_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* thumbnail_ = nullptr;
    bool hovering_ = false;
};

class KavoListListView final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Hides the list, as the panel controller's `hide()` does.
        std::function<void()> hide;
        // Opens the settings window on the Kavo List page.
        std::function<void()> openSettings;
        std::function<bool()> showUsageHints;
    };

    // Both fields hold something besides spaces and tabs.
    static bool canSubmit(const QString& shortcut, const QString& phrase);
    static QString countText(int count);
    static inline const QString emptyDescription = QString::fromUtf8(
        "Save text, photos, GIFs, and emoji here — type the shortcut anywhere to paste it.");

    KavoListListView(KavoListModel& model, Actions actions, QWidget* parent = nullptr);

    // Pastes the item into the app the user was working in once the list is hidden.
    void selectForPaste(const TextReplacement& item);
    void openSettingsEverywhere();
    // Adds the quick-add fields' item (as typed) when both hold something.
    void submit();

    const QList<KavoListRow*>& rows() const { return rows_; }
    bool showsEmptyState() const { return !emptyTitle_.isNull(); }
    QLabel* emptyDescriptionLabel() const { return emptyDescription_; }
    PanelHeader* header() const { return header_; }
    QLineEdit* shortcutField() const { return shortcut_; }
    QLineEdit* phraseField() const { return phrase_; }
    QToolButton* addButton() const { return add_; }
    QLabel* countLabel() const { return count_; }
    QToolButton* settingsButton() const { return settings_; }
    QToolButton* closeButton() const { return close_; }
    // Rebuilds at once (store changes otherwise rebuild on the next turn).
    void refreshNow();

private:
    void refresh();
    void refreshAddButton();

    KavoListModel& model_;
    Actions actions_;
    QWidget* contentHolder_ = nullptr;
    QPointer<QWidget> content_;
    QPointer<QLabel> emptyTitle_;
    QPointer<QLabel> emptyDescription_;
    QPointer<PanelHeader> header_;
    QList<KavoListRow*> rows_;
    QLineEdit* shortcut_ = nullptr;
    QLineEdit* phrase_ = nullptr;
    QToolButton* add_ = nullptr;
    QLabel* count_ = nullptr;
    QToolButton* settings_ = nullptr;
    QToolButton* close_ = nullptr;
    DeferredRebuild rebuild_{*this, [this] { refreshNow(); }};
};

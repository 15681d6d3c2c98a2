#pragma once

// The New Item form the Kavo List tab shows in place of its cards while the draft is open: the
// title, the content area (the text view, or the picture taken with a button that removes it),
// the draft's note, the shortcut field with its in-use warning, and Cancel and Save. The text
// view it makes is handed to the draft, and its callbacks go to the draft. Main thread only.

#include <QPointer>
#include <QWidget>

#include <functional>

class KavoListDraft;
class KavoListModel;
class KavoListTextView;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;

class KavoListNewItemEditor final : public QWidget {
    Q_OBJECT
public:
    static constexpr int contentHeight = 150;
    static inline const QString placeholder =
        QStringLiteral("Type, or paste or drop text, an image or a GIF");

    // Whether the placeholder shows over this text: only while it is empty once the
    // attachment marks are gone (a single space hides it).
    static bool showsPlaceholder(const QString& text, bool holdsImage);
    // The help of the button that removes a picture.
    static QString removeHelp(bool isGIF);

    KavoListNewItemEditor(KavoListDraft& draft, KavoListModel& model, std::function<void()> save,
                          std::function<void()> cancel, QWidget* parent = nullptr);

    KavoListTextView* textView() const { return text_; }
    QLabel* placeholderLabel() const { return placeholder_; }
    QLabel* noteLabel() const { return note_; }
    QLineEdit* shortcutField() const { return shortcut_; }
    QLabel* conflictLabel() const { return conflict_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* removeImageButton() const { return removeImage_; }
    QWidget* imageRow() const { return imageRow_; }
    QWidget* contentArea() const { return content_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void rebuildImageRow();

    KavoListDraft& draft_;
    KavoListModel& model_;
    std::function<void()> save_action_;
    std::function<void()> cancel_action_;
    QWidget* content_ = nullptr;
    KavoListTextView* text_ = nullptr;
    QLabel* placeholder_ = nullptr;
    QWidget* imageRow_ = nullptr;
    QPushButton* removeImage_ = nullptr;
    QLabel* note_ = nullptr;
    QLineEdit* shortcut_ = nullptr;
    QLabel* conflict_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QByteArray shownImage_;
};

#pragma once

// One snippet in the floating Kavo List tab: its name line with Rename and Delete, a preview
// that depends on the kind of item (picture, formatted text, or the text when the name line
// does not already say it all), and its shortcut, which the user sets or changes in place. A
// click pastes it (not while a field is being edited); the context menu offers the same
// commands. Edits go through the model, which stores them at once. Main thread only.

#include "KavoListKit/TextReplacement.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class KavoListModel;
class QLabel;
class QLineEdit;
class QPushButton;

class KavoItemCard final : public QWidget {
    Q_OBJECT
public:
    enum class Field { name, shortcut };
    // What a card is doing, kept by the list under the item's id so a rebuilt card picks it up.
    struct State {
        bool renaming = false;
        bool editingShortcut = false;
        QString draftName;
        QString draftShortcut;
    };

    static constexpr double cornerRadius = 14;
    static constexpr int previewLines = 6;
    static inline const QString shortcutHelpLead = QStringLiteral("Typing ");
    static inline const QString shortcutHelpTail =
        QStringLiteral(" expands into this. Click to edit.");

    // The name line: the display name, "Untitled" when it is empty.
    static QString nameLine(const TextReplacement& item);
    // Whether a text item without readable rich text shows its phrase under the name line.
    static bool showsPhrase(const TextReplacement& item);
    static QString accessibilityLabel(const TextReplacement& item);
    // The text kept after an edit of the name or shortcut field.
    static QString committed(const QString& typed) { return typed.trimmed(); }

    KavoItemCard(const TextReplacement& item, bool selected, State& state, KavoListModel& model,
                 std::function<void()> paste, std::function<void()> remove, int width,
                 QWidget* parent = nullptr);

    const TextReplacement& item() const { return item_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    const State& state() const { return state_; }

    void startRename();
    void commitName();
    void startShortcut();
    void commitShortcut();
    // Leaves an edit without saving it.
    void cancel(Field field);
    // The context menu's entries, in order ("" for the divider).
    QStringList menuTitles() const;
    void runMenuEntry(const QString& title);

    QLabel* nameLabel() const { return name_; }
    QLineEdit* nameField() const { return nameField_; }
    QLineEdit* shortcutField() const { return shortcutField_; }
    QPushButton* shortcutButton() const { return shortcutButton_; }
    QLabel* conflictLabel() const { return conflict_; }
    QWidget* preview() const { return preview_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refreshConflict();
    void refreshAddShortcutLook();
    void save(const std::function<void(TextReplacement&)>& change);

    TextReplacement item_;
    bool selected_ = false;
    State& state_;
    KavoListModel& model_;
    std::function<void()> paste_;
    std::function<void()> remove_;
    bool hovering_ = false;
    QLabel* name_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLineEdit* shortcutField_ = nullptr;
    QPushButton* shortcutButton_ = nullptr;
    QWidget* shortcutEditor_ = nullptr;
    QLabel* conflict_ = nullptr;
    QWidget* preview_ = nullptr;
};

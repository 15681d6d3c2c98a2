#pragma once

// The "New Item" capsule in the Kavo List tab's header: it opens the New Item editor, and
// keeps its active look while the editor is open. Main thread only.

#include <QAbstractButton>

class NewItemButton final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int height = 30;
    static constexpr int sideInset = 12;
    static inline const QString help =
        QStringLiteral("Create a Kavo List item: type, or paste or drop text, an image or a GIF");

    explicit NewItemButton(QWidget* parent = nullptr);

    bool isEditing() const { return editing_; }
    void setEditing(bool editing);
    bool isHovering() const { return hovering_; }
    // Active while the pointer is over it or the editor is open.
    bool looksActive() const { return hovering_ || editing_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool editing_ = false;
    bool hovering_ = false;
};

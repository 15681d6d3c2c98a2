#pragma once

#include "Shelf/ShelfState.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class FloatingShelf;
class FloatingSurface;
class MotionValue;

// One shelved item in the Shelf panel: its glyph, app icon or symbol on a small surface, a
// highlight while the pointer is over it or it has the keyboard, its app's name as tool tip
// and a context menu (open, always show, always hide, Shelf settings). Under the pointer its
// icon springs to 110 % and the tile comes above its neighbours; with reduced motion the
// icon keeps its size.
class ShelfTile final : public QAbstractButton {
    Q_OBJECT
public:
    ShelfTile(ShelfState::Entry entry, bool focused, FloatingShelf& shelf,
              QWidget* parent = nullptr);
    const ShelfState::Entry& entry() const { return entry_; }
    bool isFocused() const { return focused_; }
    void setFocused(bool focused);
    bool isHovering() const { return hovering_; }
    static constexpr double hoverScale = 1.1;
    static constexpr double hoverResponse = 0.18;
    static constexpr double hoverDamping = 0.7;
    // The icon's scale now: 1 at rest, moving toward `hoverScale` under the pointer.
    double iconScale() const;
    FloatingSurface* surface() const { return surface_; }
    QSize sizeHint() const override;
    // The entries of the tile's context menu, in order ("" for a separator).
    QStringList menuTitles() const;
    // The rectangle the icon is drawn in, in the tile's coordinates.
    QRectF iconRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovering(bool hovering);
    double restingLegibility() const;

    ShelfState::Entry entry_;
    bool focused_;
    bool hovering_ = false;
    FloatingShelf& shelf_;
    FloatingSurface* surface_ = nullptr;
    MotionValue* hover_ = nullptr;
};

// The Shelf panel's content: the rows of tiles with the settings gear under them, or, with
// nothing shelved, a note that opens the Shelf settings. Past four rows the tiles scroll in the
// height of four. Rebuilt from `ShelfState` whenever its rows change; a reopen that shows the
// same tiles keeps them, and a moved keyboard focus only redraws the two tiles concerned.
class ShelfRoot final : public QWidget {
    Q_OBJECT
public:
    static constexpr int scrollHeight = 184;
    explicit ShelfRoot(FloatingShelf& shelf, QWidget* parent = nullptr);
    void rebuild();
    QList<ShelfTile*> tiles() const;
    QWidget* scrollArea() const { return scroll_; }
    QWidget* emptyNote() const { return empty_; }
    QWidget* gear() const { return gear_; }

private:
    FloatingShelf& shelf_;
    QWidget* body_ = nullptr;
    QWidget* scroll_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* gear_ = nullptr;
    // What the tiles were built from.
    QList<QList<ShelfState::Entry>> builtRows_;
};

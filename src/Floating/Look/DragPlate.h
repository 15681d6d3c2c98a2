#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

// Moves a panel while the user presses and drags on a handle: through the window manager
// where it offers an interactive move, otherwise by following the pointer ourselves. A press
// and release without a drag leaves the panel where it is.
class FloatingWindowDrag final : public QObject {
    Q_OBJECT
public:
    // `handle` takes presses only inside `accepts` (everywhere when it is not set).
    explicit FloatingWindowDrag(QWidget* handle,
                                std::function<bool(const QPoint&)> accepts = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* handle() const { return static_cast<QWidget*>(parent()); }
    std::function<bool(const QPoint&)> accepts_;
    bool pressed_ = false;
    bool following_ = false;
    QPoint pressGlobal_;
    QPoint windowStart_;
};

// `DragPlate`: a layer behind a header row by which the user drags the panel from any empty
// part of the row. It draws nothing.
class DragPlate final : public QWidget {
    Q_OBJECT
public:
    explicit DragPlate(QWidget* parent = nullptr);
};

// `floatingTitleCapsuleDrag`: makes a title capsule a handle that moves its panel; presses
// outside the capsule's outline are left alone.
FloatingWindowDrag* floatingTitleCapsuleDrag(QWidget* capsule);

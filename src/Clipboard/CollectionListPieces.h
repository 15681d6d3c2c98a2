#pragma once

// What the two lists of the Clipboard & Kavo List window share: the selection that Up and Down
// in the search field move through the cards, and the short message shown above the window
// after an action. Main thread only.

#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace CollectionSelection {
// One step from `selected` among `count` cards, stopping at the ends; a first step from no
// selection lands on the first card. No card leaves the selection as it was.
std::optional<int> move(std::optional<int> selected, int step, int count);
} // namespace CollectionSelection

// The message above the window's cards: shown at the top centre of its parent for
// `milliseconds`; a newer message replaces it at once.
class CollectionToast final : public QObject {
public:
    static constexpr int milliseconds = 1400;

    explicit CollectionToast(QWidget& parent);
    void show(const QString& text);
    // Keeps the message at the top centre, after the parent's size changed.
    void place();
    const std::optional<QString>& text() const { return text_; }

private:
    QWidget& parent_;
    QLabel* label_;
    std::optional<QString> text_;
};

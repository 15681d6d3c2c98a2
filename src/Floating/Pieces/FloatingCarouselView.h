#pragma once

#include "Floating/Pieces/FloatingCarousel.h"

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class FloatingCollectionLayout;
class QAbstractButton;
class QPropertyAnimation;
class QScrollArea;

// `FloatingCarousel`: the paged strip of equally sized cards of the edge tools (the Desktop
// tool's files, KavoLaunch's apps and documents, KavoDock's zones), in a row or a column, with
// a back and a forward chevron when the cards do not all fit the length the panel may take
// along its edge. The arithmetic and the paging state live in `CarouselPaging`; this widget
// shows them, builds cards only when they come near the visible part of the strip, and reports
// scrolls back to the paging.
//
// The strip's scroll area overhangs its box by the strip margin on every side, so that cards
// have room for their shadows. A widget cannot draw outside itself, so the carousel keeps that
// overhang as a margin of its own: `layoutBox()` is the part that the arrangement around it
// counts, the chevrons and the strip's visible length by the card thickness.
class FloatingCarousel final : public QWidget {
    Q_OBJECT
public:
    using CardBuilder = std::function<QWidget*(int index)>;
    // Told when a card that is kept (its id stayed in the list) now stands at `index` or its
    // list changed, so it can show the entry now at that position.
    using CardUpdater = std::function<void(QWidget* card, int index)>;

    static constexpr int chevronSpacing = 8;
    static constexpr int chevronSize = 30;
    static constexpr double disabledChevronOpacity = 0.35;
    static constexpr int pageAnimationMs = 500;

    FloatingCarousel(QStringList ids, const QSizeF& cardSize, bool horizontal, QVariant resetToken,
                     QString testPrefix, QString backHelp, QString forwardHelp, CardBuilder card,
                     FloatingCollectionLayout* layout, QWidget* parent = nullptr);

    const CarouselPaging& paging() const { return paging_; }
    // A new token sends the strip back to its first card; the same token does nothing.
    void setResetToken(const QVariant& token);
    // Keeps the cards already built for ids that stay, and builds only those near view.
    void setIds(QStringList ids);
    void setCardUpdater(CardUpdater updater) { cardUpdater_ = std::move(updater); }
    // How many card widgets exist now (built and kept), for tests.
    int builtCount() const { return int(built_.size()); }

    QAbstractButton* backChevron() const { return back_; }
    QAbstractButton* forwardChevron() const { return forward_; }
    QScrollArea* strip() const { return strip_; }
    QWidget* stripBox() const { return stripBox_; }
    // The card at `index` when it has been built, else null.
    QWidget* card(int index) const;
    QRect layoutBox() const;
    // The running page animation, for tests that finish it at once; null when none runs.
    QPropertyAnimation* pageAnimation() const { return animation_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The strip's box in global coordinates, each time it changes.
    void stripFrameChanged(const QRectF& frame);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutStrip();
    QRect slotRect(int index) const;
    void relayout();
    void refreshChevrons();
    void buildVisibleCards();
    void scrollToCard(int index, bool animated);
    void userScrolled();
    void animationEnded();
    void reportStripFrame();
    int offsetOf(int index) const;
    int indexAtOffset(int offset) const;
    int scrollValue() const;
    void setScrollValue(int value);
    QAbstractButton* makeChevron(const QString& symbol, const QString& help);

    CarouselPaging paging_;
    QSizeF cardSize_;
    bool horizontal_;
    QVariant resetToken_;
    QString testPrefix_;
    CardBuilder cardBuilder_;
    CardUpdater cardUpdater_;
    QPointer<FloatingCollectionLayout> layout_;

    QAbstractButton* back_ = nullptr;
    QAbstractButton* forward_ = nullptr;
    QScrollArea* strip_ = nullptr;
    QWidget* stripBox_ = nullptr;
    QWidget* content_ = nullptr;
    struct Built {
        QWidget* card = nullptr;
        int index = -1;
        bool stale = false; // the list changed since the card was last told its entry
    };
    QHash<QString, Built> built_; // by card id
    QPropertyAnimation* animation_ = nullptr;
    bool scrollingItself_ = false;
    bool shown_ = false;
    QRectF lastStripFrame_;
    QPointer<QWidget> followedWindow_;
};

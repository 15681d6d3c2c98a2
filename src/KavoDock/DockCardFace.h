#pragma once

#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class QLabel;
class QVariantAnimation;

// A mini indeterminate progress indicator: spokes that turn round while it is on screen. It
// turns only while shown, so a card that leaves the screen, or a dock that closes, costs nothing.
class ProgressSpinner final : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 10;
    static constexpr int spokes = 8;
    // One turn of the spokes.
    static constexpr int turnMilliseconds = 800;
    explicit ProgressSpinner(QWidget* parent = nullptr);
    bool isSpinning() const;
    // The spoke drawn brightest, 0 to `spokes` − 1.
    int step() const { return step_; }
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* turn_ = nullptr;
    int step_ = 0;
};

// The face of a dock card: the item's preview (a picture, a file's thumbnail, the first lines
// of a text) above its name, 118 x 132.
class DockCardFace final : public QWidget {
    Q_OBJECT
public:
    explicit DockCardFace(const KavoDockItem& item, QWidget* parent = nullptr);
    QLabel* nameLine() const { return name_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    KavoDockItem item_;
    QLabel* name_ = nullptr;
    QLabel* placeholder_ = nullptr;
    QString placeholderSymbol_;
};

// The face of a share card: the content type's icon (never the shared content itself) or the
// text, with a badge while it uploads, while its content is still arriving here, or when it
// came from another computer; faded while it uploads.
class ShareCardFace final : public QWidget {
    Q_OBJECT
public:
    ShareCardFace(const KavoShareRecord& record, bool fromThisMac, bool arriving = false,
                  QWidget* parent = nullptr);
    // The badge's text; empty without one.
    QString badgeText() const;
    QLabel* badge() const { return badge_; }
    // The indicator in the "Uploading…" badge; none on other cards.
    ProgressSpinner* spinner() const { return spinner_; }
    double contentOpacity() const { return opacity_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyLook();
    QIcon icon_;
    QLabel* picture_ = nullptr;
    QList<QLabel*> texts_;
    QLabel* badge_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    double opacity_ = 1;
};

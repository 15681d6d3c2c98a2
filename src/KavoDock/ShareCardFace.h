#pragma once

#include "KavoDockKit/KavoShareRecord.h"

#include <QIcon>
#include <QList>
#include <QWidget>

class ProgressSpinner;
class QLabel;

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
    // The type's icon as far as it has been read; the card's look again when more arrives.
    void readIcon();
    QString iconType_;
    QIcon icon_;
    QLabel* picture_ = nullptr;
    QList<QLabel*> texts_;
    QLabel* badge_ = nullptr;
    ProgressSpinner* spinner_ = nullptr;
    double opacity_ = 1;
};

#include "KavoDock/ShareCardFace.h"

#include "KavoDock/CardFaceBackdrop.h"
#include "KavoDock/CardFacePieces.h"
#include "KavoDock/ProgressSpinner.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Platform/Thumbnails.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace CardFacePieces;

ShareCardFace::ShareCardFace(const KavoShareRecord& record, bool fromThisMac, bool arriving,
                             QWidget* parent)
    : QWidget(parent), opacity_(record.uploaded ? 1 : 0.75)
{
    QVBoxLayout* column = faceColumn(this);
    QWidget* preview = nullptr;
    if (record.kind == KavoDockKind::text) {
        preview = textCard(record.text.value_or(QString()), this);
        texts_.append(static_cast<QLabel*>(preview));
    } else {
        // The type's icon only: a share card never fetches the shared content.
        iconType_ = record.iconMimeType();
        readIcon();
        picture_ = new QLabel(this);
        picture_->setAlignment(Qt::AlignCenter);
        preview = picture_;
    }
    preview->setFixedSize(previewSize);
    column->addWidget(preview, 0, Qt::AlignHCenter);
    QLabel* name = faceNameLine(
        record.kind == KavoDockKind::text ? QStringLiteral("Text") : record.name, this);
    texts_.append(name);
    column->addWidget(name, 0, Qt::AlignHCenter);

    QString badge;
    if (!record.uploaded)
        badge = QStringLiteral("Uploading…");
    else if (arriving)
        badge = QStringLiteral("Arriving…");
    else if (!fromThisMac)
        badge = QStringLiteral("from ") + QString(record.origin).remove(QStringLiteral(".local"));
    if (!badge.isEmpty()) {
        badge_ = new CardFaceBackdrop(CardFaceBackdrop::Shape::capsule, this);
        QFont f = badge_->font();
        f.setPixelSize(record.uploaded ? 9 : 10);
        f.setWeight(QFont::DemiBold);
        badge_->setFont(f);
        badge_->setContentsMargins(6, 2, 6, 2);
        if (!record.uploaded) {
            // The indicator leads the text, 4 pt before it, inside the same capsule.
            spinner_ = new ProgressSpinner(badge_);
            badge_->setContentsMargins(6 + ProgressSpinner::side + 4, 2, 6, 2);
        }
        badge_->setText(badge);
        badge_->setMaximumWidth(100);
        badge_->adjustSize();
        badge_->move(9 + (previewSize.width() - badge_->width()) / 2,
                     12 + previewSize.height() - badge_->height());
        badge_->raise();
        if (spinner_)
            spinner_->move(6, (badge_->height() - ProgressSpinner::side) / 2);
        texts_.append(badge_);
    }
    applyLook();
}

void ShareCardFace::readIcon()
{
    const auto arrived = [this] {
        readIcon();
        applyLook();
    };
    Platform::Thumbnails& thumbnails = Platform::thumbnails();
    icon_ = thumbnails.typeIcon(iconType_, this, arrived);
    if (icon_.isNull())
        icon_ = thumbnails.typeIcon(QStringLiteral("application/octet-stream"), this, arrived);
}

void ShareCardFace::applyLook()
{
    // Faded while it uploads: the ink and the picture at the card's opacity. (An opacity effect
    // would draw nothing inside the strip, which has effects of its own.)
    QPixmap picture;
    if (picture_) {
        picture = icon_.isNull() ? placeholderPixmap(QStringLiteral("doc"), this)
                                 : icon_.pixmap(QSize(64, 64), devicePixelRatioF());
        if (opacity_ < 1 && !picture.isNull()) {
            QPixmap faded(picture.size());
            faded.setDevicePixelRatio(picture.devicePixelRatio());
            faded.fill(Qt::transparent);
            QPainter p(&faded);
            p.setOpacity(opacity_);
            p.drawPixmap(0, 0, picture);
            p.end();
            picture = faded;
        }
        picture_->setPixmap(picture);
    }
    for (QLabel* text : texts_) {
        QPalette palette = this->palette();
        if (opacity_ < 1)
            for (const auto role : {QPalette::WindowText, QPalette::Window}) {
                QColor c = palette.color(role);
                c.setAlphaF(float(c.alphaF() * opacity_));
                palette.setColor(role, c);
            }
        text->setPalette(palette);
    }
}

void ShareCardFace::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyLook();
    QWidget::changeEvent(event);
}

QString ShareCardFace::badgeText() const
{
    return badge_ ? badge_->text() : QString();
}

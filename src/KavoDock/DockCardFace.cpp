#include "KavoDock/DockCardFace.h"

#include "Files/FileEntry.h"
#include "Files/FileThumbnailView.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "KavoDock/CardFaceBackdrop.h"
#include "KavoDock/CardFacePieces.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Platform/Thumbnails.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace CardFacePieces;

DockCardFace::DockCardFace(const KavoDockItem& item, QWidget* parent) : QWidget(parent), item_(item)
{
    QVBoxLayout* column = faceColumn(this);
    QWidget* preview = nullptr;
    const auto placeholder = [this](const QString& symbol) {
        placeholderSymbol_ = symbol;
        placeholder_ = new QLabel(this);
        placeholder_->setAlignment(Qt::AlignCenter);
        placeholder_->setPixmap(placeholderPixmap(symbol, this));
        return placeholder_;
    };
    switch (item_.kind) {
    case KavoDockKind::file:
        if (item_.fileURL)
            preview = new FileThumbnailView(
                FileEntry::forDockFile(*item_.fileURL, QDateTime::currentDateTime()),
                QSizeF(previewSize), this);
        else
            preview = placeholder(QStringLiteral("doc"));
        break;
    case KavoDockKind::image: {
        std::shared_ptr<const PreviewThumbnail> thumb;
        if (item_.imageData)
            thumb = ContentPreviewCache::thumbnail(
                *item_.imageData, QStringLiteral("dock-") + item_.id.toString(QUuid::WithoutBraces),
                240);
        if (thumb && !thumb->image.isNull()) {
            auto* label = new QLabel(this);
            label->setAlignment(Qt::AlignCenter);
            QPixmap picture = QPixmap::fromImage(thumb->image.scaled(
                previewSize * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            picture.setDevicePixelRatio(devicePixelRatioF());
            label->setPixmap(picture);
            preview = label;
        } else {
            preview = placeholder(QStringLiteral("photo"));
        }
        break;
    }
    case KavoDockKind::text:
        preview = textCard(item_.text.value_or(QString()), this);
        break;
    }
    preview->setFixedSize(previewSize);
    column->addWidget(preview, 0, Qt::AlignHCenter);
    name_ = faceNameLine(item_.displayName(), this);
    column->addWidget(name_, 0, Qt::AlignHCenter);
}

void DockCardFace::changeEvent(QEvent* event)
{
    // A face made before its panel had the dark look's palette redraws its symbol in it.
    if (event->type() == QEvent::PaletteChange && placeholder_)
        placeholder_->setPixmap(placeholderPixmap(placeholderSymbol_, this));
    QWidget::changeEvent(event);
}

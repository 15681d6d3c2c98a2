#include "KavoDock/DockCardFace.h"

#include "Files/FileEntry.h"
#include "Files/FileThumbnailView.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Platform/Thumbnails.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>
#include <numbers>

namespace {

constexpr QSize faceSize{118, 132};
constexpr QSize previewSize{100, 84};

// Labels that draw their own rounded backdrop in their palette's colours, so they read in the
// dark look as well as the light (a style sheet would pin the palette they were made with).
class Backdrop final : public QLabel {
public:
    enum class Shape { textCard, capsule };
    Backdrop(Shape shape, QWidget* parent) : QLabel(parent), shape_(shape)
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // One painter for backdrop and text: a second one on the same device fails while the
        // widget is rendered into a picture.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill =
            palette().color(shape_ == Shape::textCard ? QPalette::WindowText : QPalette::Window);
        fill.setAlphaF(shape_ == Shape::textCard ? 0.06f : 0.85f);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = shape_ == Shape::textCard ? 8 : r.height() / 2;
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, fill);
        const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
        style()->drawItemText(&p, contentsRect(), flags, palette(), isEnabled(), text(),
                              foregroundRole());
    }

private:
    Shape shape_;
};

QLabel* textCard(const QString& text, QWidget* parent)
{
    auto* label = new Backdrop(Backdrop::Shape::textCard, parent);
    QFont f = label->font();
    f.setPixelSize(10);
    label->setFont(f);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setContentsMargins(8, 8, 8, 8);
    label->setText(text.left(400).split(u'\n').mid(0, 5).join(u'\n'));
    return label;
}

QLabel* faceNameLine(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Names come from other computers' records: never read as markup.
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(11);
    f.setWeight(QFont::Medium);
    label->setFont(f);
    label->setAlignment(Qt::AlignHCenter);
    label->setFixedWidth(previewSize.width());
    label->setText(QFontMetrics(f).elidedText(name, Qt::ElideMiddle, previewSize.width()));
    return label;
}

QPixmap placeholderPixmap(const QString& symbol, const QWidget* widget)
{
    return Platform::symbolPixmap(symbol, QSize(30, 30),
                                  widget->palette().color(QPalette::PlaceholderText),
                                  widget->devicePixelRatioF());
}

QVBoxLayout* faceColumn(QWidget* face)
{
    face->setFixedSize(faceSize);
    face->setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(9, 12, 9, 12);
    column->setSpacing(6);
    return column;
}

} // namespace

// DockCardFace ----------------------------------------------------------------------------------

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

// ProgressSpinner -------------------------------------------------------------------------------

ProgressSpinner::ProgressSpinner(QWidget* parent) : QWidget(parent)
{
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_ = new QVariantAnimation(this);
    turn_->setStartValue(0.0);
    turn_->setEndValue(double(spokes));
    turn_->setDuration(turnMilliseconds);
    turn_->setLoopCount(-1);
    // The spokes move a whole step at a time: a repaint per step, not per frame.
    connect(turn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const int step = int(value.toDouble()) % spokes;
        if (step == step_)
            return;
        step_ = step;
        update();
    });
}

bool ProgressSpinner::isSpinning() const
{
    return turn_->state() == QAbstractAnimation::Running;
}

void ProgressSpinner::showEvent(QShowEvent* event)
{
    turn_->start();
    QWidget::showEvent(event);
}

void ProgressSpinner::hideEvent(QHideEvent* event)
{
    turn_->stop();
    QWidget::hideEvent(event);
}

void ProgressSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(QRectF(rect()).center());
    const double outer = side / 2.0;
    QColor ink = palette().color(QPalette::WindowText);
    const double alpha = ink.alphaF();
    for (int i = 0; i < spokes; ++i) {
        // The brightest spoke leads; the ones behind it fade like a trail.
        const int behind = (step_ - i + spokes) % spokes;
        ink.setAlphaF(float(alpha * (1 - 0.8 * behind / (spokes - 1))));
        p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
        const double angle = 2 * std::numbers::pi * i / spokes - std::numbers::pi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        p.drawLine(direction * outer * 0.45, direction * (outer - 0.8));
    }
}

// ShareCardFace ---------------------------------------------------------------------------------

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
        icon_ = Platform::thumbnails().typeIcon(
            record.typeIdentifier.value_or(QStringLiteral("application/octet-stream")));
        if (icon_.isNull())
            icon_ = Platform::thumbnails().typeIcon(QStringLiteral("application/octet-stream"));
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
        badge_ = new Backdrop(Backdrop::Shape::capsule, this);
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

#include "Files/FloatingDesktopView.h"

#include "Files/FileActions.h"
#include "Files/FileCard.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Look/FloatingControl.h"
#include "Floating/Look/FloatingPositionControl.h"
#include "Floating/Look/PanelDecoration.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/CapsuleCollection.h"
#include "Floating/Pieces/CollectionCapsule.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/FloatingCollectionLayout.h"
#include "Floating/Pieces/MessageCard.h"
#include "Floating/Pieces/PermissionCard.h"
#include "Platform/Symbols.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr FloatingSurfaces::Style captureButtonSurface{16, 0.42};
constexpr FloatingSurfaces::Style captureNoteSurface{8, 0.4};
const QString testPrefix = QStringLiteral("desktop");

QString folderPath(const FloatingDesktopState& state)
{
    return state.index().source().folder.toLocalFile();
}

// The Capture button: the symbol and "Capture" in the theme's text highlight on a capsule.
class CaptureButton final : public QAbstractButton {
public:
    static constexpr int height = 32;
    static constexpr int padding = 14;
    static constexpr int symbolSize = 15;
    static constexpr int gap = 6;

    explicit CaptureButton(QWidget* parent) : QAbstractButton(parent)
    {
        setText(QStringLiteral("Capture"));
        QFont font = PanelDecoration::calloutFont();
        font.setWeight(QFont::DemiBold);
        setFont(font);
        setFixedSize(sizeHint());
        setCursor(Qt::ArrowCursor);
    }
    QSize sizeHint() const override
    {
        return {2 * padding + symbolSize + gap + fontMetrics().horizontalAdvance(text()), height};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = PanelDecoration::theme(this).accentText().resolve(
            palette().color(QPalette::Window).lightness() < 128 ? Color::Appearance::dark
                                                                : Color::Appearance::light);
        const QRectF glyph(padding, (height - symbolSize) / 2.0, symbolSize, symbolSize);
        painter.drawPixmap(glyph.topLeft(),
                           Platform::symbolPixmap(QStringLiteral("camera.viewfinder"),
                                                  QSize(symbolSize, symbolSize), ink,
                                                  devicePixelRatioF()));
        painter.setPen(ink);
        painter.drawText(QRectF(padding + symbolSize + gap, 0, width(), height),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    bool hitButton(const QPoint& pos) const override
    {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), height / 2.0, height / 2.0);
        return capsule.contains(pos);
    }
};

} // namespace

// CaptureCapsule ---------------------------------------------------------------------------

std::optional<QString> CaptureCapsule::noteText(const std::optional<QString>& location,
                                                bool savesHere)
{
    if (!location || savesHere)
        return std::nullopt;
    return QStringLiteral("Screenshots save to ") +
           QFileInfo(QDir::cleanPath(*location)).fileName();
}

CaptureCapsule::CaptureCapsule(FloatingDesktopState& state, QWidget* parent) : QWidget(parent)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->setAlignment(Qt::AlignHCenter);
    button_ = new CaptureButton(this);
    button_->setToolTip(help);
    PanelDecoration::surface(button_, captureButtonSurface);
    PanelDecoration::testFrame(button_, QStringLiteral("desktop.capture"));
    connect(button_, &QAbstractButton::clicked, this, [&state] { state.capture(); });
    stack->addWidget(button_, 0, Qt::AlignHCenter);

    const ScreenshotPreferences& prefs = state.screenshots();
    const auto text = noteText(prefs.location, prefs.savesTo(folderPath(state)));
    if (text) {
        note_ = new QLabel(*text, this);
        QFont font = PanelDecoration::captionFont();
        font.setPointSizeF(font.pointSizeF() * 11.0 / 12.0);
        note_->setFont(font);
        note_->setContentsMargins(8, 3, 8, 3);
        QPalette palette = note_->palette();
        palette.setColor(QPalette::WindowText, PanelDecoration::secondaryLabel(this));
        note_->setPalette(palette);
        PanelDecoration::surface(note_, captureNoteSurface);
        stack->addWidget(note_, 0, Qt::AlignHCenter);
    }
}

// GalleryBody ------------------------------------------------------------------------------

QString GalleryBody::emptyTitle(FileCategory category)
{
    return QStringLiteral("No ") + FileCategories::title(category) +
           QStringLiteral(" on the Desktop");
}

GalleryBody::GalleryBody(FileCategory category, bool horizontal, FloatingDesktopState& state,
                         FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), category_(category), horizontal_(horizontal), state_(state), layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(&state_, &FloatingDesktopState::changed, this, &GalleryBody::refresh);
    refresh();
}

FloatingCarousel* GalleryBody::carousel() const
{
    return content_ == Content::cards ? static_cast<FloatingCarousel*>(shown_) : nullptr;
}

void GalleryBody::refresh()
{
    const FolderIndex& index = state_.index();
    const Content next = index.content(index.count(category_) > 0);
    if (next == Content::cards && shown_ && content_ == Content::cards) {
        auto* strip = static_cast<FloatingCarousel*>(shown_);
        entries_ = index.entries(category_);
        strip->setIds(index.ids(category_));
        strip->setResetToken(resetToken());
        return;
    }
    if (next == content_ && shown_)
        return;
    show(next);
}

QVariant GalleryBody::resetToken() const
{
    return QStringLiteral("%1|%2")
        .arg(state_.scrollRequest())
        .arg(FileCategories::rawValue(category_));
}

void GalleryBody::show(Content content)
{
    // The old content may be the sender of what led here (a retry press): let it go later.
    if (shown_) {
        shown_->hide();
        layout()->removeWidget(shown_);
        shown_->deleteLater();
    }
    content_ = content;
    shown_ = make(content);
    layout()->addWidget(shown_);
    updateGeometry();
}

QWidget* GalleryBody::make(Content content)
{
    FolderIndex& index = state_.index();
    switch (content) {
    case Content::reading:
        return new MessageCard(QStringLiteral("hourglass"), QStringLiteral("Reading the Desktop…"),
                               std::nullopt, std::nullopt, {}, this);
    case Content::denied:
        return new PermissionCard(
            QStringLiteral("Desktop"), [&index] { index.rescan(); }, this);
    case Content::missing:
        return new MessageCard(QStringLiteral("questionmark.folder"),
                               QStringLiteral("No Desktop folder"),
                               index.source().folder.toLocalFile(), std::nullopt, {}, this);
    case Content::empty:
        return new MessageCard(
            FileCategories::symbol(category_), emptyTitle(category_),
            category_ == FileCategory::screenshots
                ? std::optional<QString>(QStringLiteral("Use Capture to take one."))
                : std::nullopt,
            std::nullopt, {}, this);
    case Content::cards:
        break;
    }
    entries_ = index.entries(category_);
    auto* strip = new FloatingCarousel(
        index.ids(category_), QSizeF(FileCard::cardSize), horizontal_, resetToken(), testPrefix,
        QStringLiteral("Newer"), QStringLiteral("Older"),
        [this](int i) -> QWidget* {
            if (i < 0 || i >= entries_.size())
                return nullptr;
            return new FileCard(entries_.at(i), entries_, i, testPrefix, FloatingToolID::desktop);
        },
        layout_, this);
    strip->setCardUpdater([this](QWidget* card, int i) {
        if (auto* file = qobject_cast<FileCard*>(card); file && i < entries_.size())
            file->setEntry(entries_.at(i), entries_, i);
    });
    return strip;
}

// FloatingDesktopView ----------------------------------------------------------------------

QString FloatingDesktopView::folderHelp(std::optional<FileCategory> selected)
{
    if (!selected)
        return QStringLiteral("Show the Desktop in the file manager");
    return QStringLiteral("Show ") + FileCategories::title(*selected) +
           QStringLiteral(" in the file manager");
}

QString FloatingDesktopView::capsuleHelp(FileCategory category, bool selected)
{
    const QString title = FileCategories::title(category);
    return selected ? QStringLiteral("Hide ") + title
                    : QStringLiteral("Show ") + title + QStringLiteral(" on the Desktop");
}

FloatingDesktopView::FloatingDesktopView(FloatingDesktopState& state,
                                         FloatingCollectionLayout& layout, QWidget* parent)
    : QWidget(parent), state_(state), layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(&state_, &FloatingDesktopState::changed, this, [this] {
        if (state_.selectedCategory() != built_)
            rebuild();
        else
            refreshCapsules();
    });
    connect(&state_, &FloatingDesktopState::indexChanged, this, &FloatingDesktopView::rebuild);
    connect(&layout_, &FloatingCollectionLayout::changed, this, [this] {
        if (collection_ && collection_->edge() != layout_.edge())
            rebuild();
    });
    rebuild();
}

void FloatingDesktopView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    state_.opened();
}

void FloatingDesktopView::rebuild()
{
    built_ = state_.selectedCategory();
    // The collection shows whatever `below` builds, so there is one only for Screenshots.
    CapsuleCollection::StripBuilder below;
    if (built_ == FileCategory::screenshots)
        below = [this]() -> QWidget* { return new CaptureCapsule(state_); };
    // A capsule's own press leads here: the old collection goes once that press is over.
    if (collection_) {
        collection_->hide();
        layout()->removeWidget(collection_);
        collection_->deleteLater();
    }
    collection_ = new CapsuleCollection(
        layout_.edge(), built_.has_value(), controlCount, testPrefix, columnWidth,
        [this](bool row) { return capsuleGroup(row); },
        [this](bool row) -> QWidget* {
            if (!built_)
                return nullptr;
            return new GalleryBody(*built_, row, state_, &layout_);
        },
        below, [this] { return controls(); }, this);
    layout()->addWidget(collection_);
    updateGeometry();
    if (QWidget* top = window(); top && top != this)
        top->adjustSize();
}

QWidget* FloatingDesktopView::capsuleGroup(bool row)
{
    auto* group = new QWidget;
    auto* box = new QBoxLayout(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, group);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    box->setAlignment(row ? Qt::AlignVCenter : Qt::AlignHCenter);
    for (FileCategory category : state_.index().source().categories) {
        auto* capsule = new CollectionCapsule(
            FileCategories::title(category), FileCategories::symbol(category), std::nullopt, false,
            !row, std::nullopt, [this, category] { state_.select(category); }, group);
        capsule->setProperty("category", FileCategories::rawValue(category));
        // Each capsule on its own, so the end-to-end checks can press one.
        PanelDecoration::testFrame(capsule, testPrefix + QStringLiteral(".capsule.") +
                                                FileCategories::rawValue(category));
        box->addWidget(capsule);
    }
    if (!row && built_ == FileCategory::screenshots) {
        box->addSpacing(6);
        box->addWidget(new CaptureCapsule(state_, group));
    }
    group->setObjectName(QStringLiteral("desktop.capsuleGroup"));
    capsulesGroup_ = group;
    refreshCapsules();
    return group;
}

QList<CollectionCapsule*> FloatingDesktopView::capsules() const
{
    return capsulesGroup_ ? capsulesGroup_->findChildren<CollectionCapsule*>()
                          : QList<CollectionCapsule*>{};
}

void FloatingDesktopView::refreshCapsules()
{
    const FolderIndex& index = state_.index();
    const bool ready = index.status() == FolderIndex::Status::ready;
    for (CollectionCapsule* capsule : capsules()) {
        const auto category =
            FileCategories::fromRawValue(capsule->property("category").toString());
        if (!category)
            continue;
        const bool selected = state_.selectedCategory() == *category;
        capsule->setCount(ready ? std::optional<int>(index.count(*category)) : std::nullopt);
        capsule->setSelected(selected);
        capsule->setToolTip(
            CollectionCapsule::toolTipFor(capsule->title(), capsuleHelp(*category, selected)));
    }
}

GalleryBody* FloatingDesktopView::gallery() const
{
    return collection_ ? collection_->findChild<GalleryBody*>() : nullptr;
}

CaptureCapsule* FloatingDesktopView::capture() const
{
    return collection_ ? collection_->findChild<CaptureCapsule*>() : nullptr;
}

QList<QWidget*> FloatingDesktopView::controls()
{
    return {
        new FloatingControl(QStringLiteral("folder"), folderHelp(built_),
                            [this] { folderAction(); }),
        new FloatingPositionControl(FloatingToolID::desktop),
        new FloatingControl(QStringLiteral("gearshape"), QStringLiteral("Desktop Settings"),
                            [] { FloatingTools::openSettings(FloatingToolID::desktop); }),
        new FloatingControl(QStringLiteral("xmark"), QStringLiteral("Close Desktop (Esc)"),
                            [] { FloatingTools::host(FloatingToolID::desktop).close(); }),
    };
}

void FloatingDesktopView::folderAction()
{
    const FolderIndex& index = state_.index();
    if (const auto selected = state_.selectedCategory()) {
        FileActions::showInFinder(*selected, index.entries(*selected), index.source().folder);
        return;
    }
    FileActions::reveal({index.source().folder});
}

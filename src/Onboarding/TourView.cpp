#include "Onboarding/TourView.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Onboarding/OnboardingController.h"
#include "Onboarding/OnboardingFade.h"
#include "Onboarding/OnboardingPictures.h"
#include "Onboarding/OnboardingText.h"
#include "Platform/Symbols.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QColor chapterTint(TourChapter chapter, const QWidget* widget)
{
    return TourChapters::tint(chapter).value_or(OnboardingLook::accent(widget));
}

// One row of the chapter list: symbol and title, on a soft wash of the chapter's colour while
// it is the current one.
class ChapterRow final : public QPushButton {
public:
    ChapterRow(TourChapter chapter, QWidget* parent) : QPushButton(parent), chapter_(chapter)
    {
        setFocusPolicy(Qt::NoFocus);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(30);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(TourChapters::title(chapter));
    }
    void setCurrent(bool current)
    {
        current_ = current;
        update();
    }
    bool isCurrent() const { return current_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect());
        if (current_) {
            QPainterPath wash;
            wash.addRoundedRect(area, 9, 9);
            QColor tint = chapterTint(chapter_, this);
            tint.setAlphaF(0.18f);
            painter.fillPath(wash, tint);
        }
        const QColor ink =
            current_ ? OnboardingLook::primary(this) : OnboardingLook::secondary(this);
        const QPixmap glyph = Platform::symbolPixmap(TourChapters::symbol(chapter_), QSize(16, 16),
                                                     ink, devicePixelRatioF());
        painter.drawPixmap(QPointF(10, (height() - 16) / 2.0), glyph);
        painter.setPen(ink);
        painter.setFont(OnboardingLook::font(1.0, current_ ? QFont::DemiBold : QFont::Normal));
        painter.drawText(area.adjusted(34, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         TourChapters::title(chapter_));
    }

private:
    TourChapter chapter_;
    bool current_ = false;
};
} // namespace

TourView::TourView(OnboardingFlow& flow, OnboardingController& controller, bool wide, bool compact,
                   QWidget* parent)
    : QWidget(parent), flow_(flow), controller_(controller), wide_(wide), compact_(compact)
{
    setObjectName(QStringLiteral("onboarding.tour"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    if (wide_)
        buildList();
    page_ = new QScrollArea(this);
    page_->setFrameShape(QFrame::NoFrame);
    page_->setWidgetResizable(true);
    page_->setFocusPolicy(Qt::NoFocus);
    page_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page_->viewport()->setAutoFillBackground(false);
    row->addWidget(page_, 1);
    connect(&flow_, &OnboardingFlow::chapterChanged, this, [this](bool animated) {
        buildPage(animated);
        restyleList();
    });
    buildPage(false);
    restyleList();
}

void TourView::buildList()
{
    auto* scroll = new QScrollArea(this);
    // Found by name by the tools that Try It opens, which keep clear of it.
    scroll->setObjectName(QStringLiteral("onboarding.chapters"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(196);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    list_ = new QWidget;
    auto* column = new QVBoxLayout(list_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    for (const TourChapter chapter : TourChapters::allCases()) {
        auto* row = new ChapterRow(chapter, list_);
        const QString id = QStringLiteral("onboarding.list.%1").arg(int(chapter));
        row->setObjectName(id);
        floatingTestFrame(row, id);
        connect(row, &QPushButton::clicked, this, [this, chapter] { controller_.choose(chapter); });
        column->addWidget(row);
    }
    column->addStretch(1);
    setClearScrollContent(scroll, list_);
    static_cast<QHBoxLayout*>(layout())->addWidget(scroll);
}

void TourView::restyleList()
{
    if (!list_)
        return;
    for (auto* row : list_->findChildren<QPushButton*>()) {
        if (auto* chapterRow = dynamic_cast<ChapterRow*>(row))
            chapterRow->setCurrent(row->objectName() ==
                                   QStringLiteral("onboarding.list.%1").arg(int(flow_.chapter())));
    }
}

void TourView::buildPage(bool animated)
{
    const TourChapter chapter = flow_.chapter();
    if (auto* old = page_->findChild<FloatingTestFrame*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    const QString id = QStringLiteral("onboarding.chapter.%1").arg(int(chapter));
    page_->setObjectName(id);
    floatingTestFrame(page_, id);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(14);
    picker_ = nullptr;
    if (!wide_) {
        picker_ = new QComboBox(column);
        picker_->setObjectName(QStringLiteral("onboarding.picker"));
        picker_->setAccessibleName(QStringLiteral("Chapter"));
        for (const TourChapter each : TourChapters::allCases())
            picker_->addItem(TourChapters::title(each), int(each));
        picker_->setCurrentIndex(int(chapter));
        connect(picker_, &QComboBox::activated, this, [this](int index) {
            if (const auto picked = TourChapters::fromRawValue(index))
                controller_.choose(*picked);
        });
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        auto* caption = OnboardingLook::label(QStringLiteral("Chapter"), OnboardingLook::callout(),
                                              OnboardingLook::Role::secondary, column);
        caption->setWordWrap(false);
        caption->setBuddy(picker_);
        line->addWidget(caption);
        line->addWidget(picker_, 1);
        layout->addLayout(line);
    }
    auto* stage = OnboardingPictures::scene(
        TourChapters::cues(chapter), OnboardingPictures::sceneInterval,
        stageHeight(compact_, TourChapters::points(chapter).size()), column);
    stage->setObjectName(QStringLiteral("onboarding.stage"));
    floatingTestFrame(stage, QStringLiteral("onboarding.stage"));
    layout->addWidget(stage);
    layout->addWidget(new OnboardingText(TourChapters::title(chapter), TourChapters::text(chapter),
                                         TourChapters::points(chapter), chapterTint(chapter, this),
                                         this));
    layout->addStretch(1);
    QWidget* fading = animated ? OnboardingFade::out(page_->widget(), page_->viewport()) : nullptr;
    if (auto* old = page_->takeWidget())
        old->deleteLater(); // the picker in it may still be delivering its choice
    setClearScrollContent(page_, column);
    if (fading)
        fading->raise();
}

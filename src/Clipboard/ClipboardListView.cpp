#include "Clipboard/ClipboardListView.h"

#include "Clipboard/ClipCards.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/RichClipPreview.h"
#include "Floating/Look/FloatingShape.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/ContentPreviewCache.h"
#include "Floating/Pieces/RichTextPreview.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using LookHelpers::divider;

QString ClipRow::title(const ClipItem& item)
{
    switch (item.kind()) {
    case ClipKind::image:
        return QStringLiteral("Image");
    case ClipKind::gif:
        return QStringLiteral("GIF");
    case ClipKind::text:
    case ClipKind::richText:
        break;
    }
    return ClipPreview::line(shownText(item.text()), titleLimit);
}

QString ClipRow::shownText(const QString& text)
{
    // The title puts every line on one, so it is bounded by characters: a list of short lines
    // still fills the title.
    const QString prefix = ClipText::displayPrefix(text, ClipText::displayCharacters, titleLimit);
    if (prefix.size() == text.size())
        return text;
    // The cut stays visible even when the start of the text is mostly white space.
    return prefix + QString(QChar(0x2026));
}

bool ClipRow::isOverSyncLimit(const ClipItem& item, qint64 maxSyncMB)
{
    return item.storedBytes() > maxSyncMB * 1'000'000;
}

ClipRow::ClipRow(ClipItemPtr item, ClipboardModel& model,
                 std::function<void(const ClipItemPtr&, bool paste)> choose, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), model_(model), choose_(std::move(choose))
{
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);
    if (item_->isStarred()) {
        auto* pin = new QLabel(this);
        pin->setPixmap(Platform::symbolPixmap(QStringLiteral("pin.fill"), QSize(10, 10),
                                              palette().color(QPalette::Highlight)));
        row->addWidget(pin);
    }
    if (item_->kind() == ClipKind::image || item_->kind() == ClipKind::gif) {
        if (const auto data = item_->imageData()) {
            // Decoded once at the row's size and cached: rebuilding the list decodes nothing
            // again, and a huge picture is never decoded whole.
            if (const auto thumb = ContentPreviewCache::thumbnail(
                    *data, ClipCardTexts::uuidString(item_->uuid()), thumbnailPixels)) {
                thumbnail_ = new QLabel(this);
                thumbnail_->setFixedSize(thumbnailSide, thumbnailSide);
                thumbnail_->setPixmap(roundedSquareThumbnail(thumb->image, ClipRow::thumbnailSide,
                                                             qreal(ClipRow::thumbnailPixels) /
                                                                 ClipRow::thumbnailSide));
                row->addWidget(thumbnail_);
            }
        }
    }
    auto* column = new QVBoxLayout;
    column_ = column;
    column->setSpacing(2);
    titleWidget_ = makeTitle();
    column->addWidget(titleWidget_);
    auto* detail = new QHBoxLayout;
    detail->setSpacing(4);
    auto* age =
        new QLabel(ClipCardTexts::relativeDate(item_->createdAt(), Platform::clock().now()), this);
    age->setForegroundRole(QPalette::PlaceholderText);
    detail->addWidget(age);
    const qint64 limit = model_.storageLimits().maxSyncMB;
    if (isOverSyncLimit(*item_, limit)) {
        notSynced_ = new QLabel(QStringLiteral("Not synced"), this);
        notSynced_->setForegroundRole(QPalette::PlaceholderText);
        notSynced_->setToolTip(QStringLiteral("Larger than the ") + QString::number(limit) +
                               QString::fromUtf8(" MB sync limit — kept on this computer only."));
        detail->addWidget(notSynced_);
    }
    detail->addStretch(1);
    column->addLayout(detail);
    row->addLayout(column, 1);
    setAccessibleName(title(*item_));
}

QWidget* ClipRow::makeTitle()
{
    if (item_->kind() != ClipKind::richText)
        return plainTitle();
    const auto rich = item_->richTextData();
    if (!rich)
        return plainTitle();
    const double bodySize = QFontInfo(font()).pointSizeF();
    const QString key = ClipCardTexts::uuidString(item_->uuid());
    auto preview = RichClipPreview::cached(key, bodySize);
    if (!preview && rich->size() <= readAtOnceBytes)
        preview = RichClipPreview::attributed(*rich, key, bodySize);
    // A copy of only white space reads as an empty preview: the plain title ("Empty") says
    // more than a blank row.
    if (preview && !preview->isEmpty())
        return styledTitle(*preview);
    if (!preview && rich->size() > readAtOnceBytes) {
        // Reading a copy of thousands of runs held the open list for a few frames.
        RichClipPreview::attributedLater(
            *rich, key, bodySize, this,
            [this](std::shared_ptr<const Platform::AttributedText> later) {
                if (later && !later->isEmpty() && !richTitle_)
                    showStyledTitle(*later);
            });
    }
    return plainTitle();
}

QWidget* ClipRow::styledTitle(const Platform::AttributedText& preview)
{
    richTitle_ = new RichTextPreview(preview, richTitleLines, this);
    return richTitle_;
}

void ClipRow::showStyledTitle(const Platform::AttributedText& preview)
{
    QWidget* styled = styledTitle(preview);
    column_->replaceWidget(titleWidget_, styled);
    delete titleWidget_;
    titleWidget_ = styled;
    title_ = nullptr;
    if (isVisible())
        styled->show();
}

QWidget* ClipRow::plainTitle()
{
    title_ = new QLabel(title(*item_), this);
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    const bool rich = item_->kind() == ClipKind::richText;
    const int lines = rich ? plainRichTitleLines : textTitleLines;
    title_->setMaximumHeight(title_->fontMetrics().lineSpacing() * lines + 2);
    if (!rich)
        return title_;
    // Rich text that could not be read (or is being read): its plain text beside the
    // text-format symbol.
    auto* holder = new QWidget(this);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    auto* symbol = new QLabel(holder);
    const int side = title_->fontMetrics().height();
    symbol->setPixmap(Platform::symbolPixmap(QStringLiteral("textformat"), QSize(side, side),
                                             palette().color(QPalette::WindowText)));
    symbol->setAlignment(Qt::AlignTop);
    line->addWidget(symbol);
    title_->setParent(holder);
    line->addWidget(title_, 1);
    return holder;
}

void ClipRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ClipRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        choose_(item_, true);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void ClipRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const ClipItemPtr item = item_;
    ClipboardModel* model = &model_;
    menu.addAction(item->isStarred() ? QStringLiteral("Unpin") : QStringLiteral("Pin"),
                   [item] { item->setStarred(!item->isStarred()); });
    menu.addAction(QStringLiteral("Copy"), [this, item] { choose_(item, false); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("Delete"), [model, item] { model->remove(item); });
    menu.exec(event->globalPos());
}

QList<ClipItemPtr> ClipboardListView::visible(const QList<ClipItemPtr>& items, ClipFilter filter)
{
    if (filter == ClipFilter::all)
        return items;
    QList<ClipItemPtr> pinned;
    for (const ClipItemPtr& item : items)
        if (item->isStarred())
            pinned.append(item);
    return pinned;
}

QString ClipboardListView::countText(int count)
{
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

ClipboardListView::EmptyState ClipboardListView::emptyState(ClipFilter filter)
{
    if (filter == ClipFilter::pinned)
        return {QStringLiteral("No Pinned Items"), QStringLiteral("pin"),
                QStringLiteral("Pin an item to keep it here.")};
    return {QStringLiteral("No Clipboard History"), QStringLiteral("clock"),
            QStringLiteral("Your copies, available on all your devices.")};
}

ClipboardListView::ClipboardListView(ClipboardModel& model, Actions actions, QWidget* parent)
    : QWidget(parent), model_(model), actions_(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* filterRow = new QWidget(this);
    auto* segments = new QHBoxLayout(filterRow);
    segments->setContentsMargins(12, 12, 12, 12);
    segments->setSpacing(0);
    filters_ = new QButtonGroup(this);
    filters_->setExclusive(true);
    for (ClipFilter filter : ClipFilters::allCases) {
        auto* button = new QPushButton(ClipFilters::title(filter), filterRow);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        filters_->addButton(button, int(filter));
        segments->addWidget(button);
    }
    connect(filters_, &QButtonGroup::idClicked, this,
            [this](int id) { model_.setSidebar(ClipFilter(id)); });
    column->addWidget(filterRow);
    column->addWidget(divider(this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listHolder_ = new QWidget;
    listLayout_ = new QVBoxLayout(listHolder_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    scroll->setWidget(listHolder_);
    column->addWidget(scroll, 1);
    column->addWidget(divider(this));

    notice_ = new QLabel(this);
    notice_->setTextFormat(Qt::PlainText);
    notice_->setContentsMargins(12, 6, 12, 6);
    notice_->hide();
    column->addWidget(notice_);
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(noticeMilliseconds);
    connect(&noticeTimer_, &QTimer::timeout, notice_, &QLabel::hide);
    connect(&model_, &ClipboardModel::copyDropped, this, &ClipboardListView::showDropNotice);
    // Stays while copies wait to be written, unlike the passing notice above.
    unsaved_ = new QLabel(this);
    unsaved_->setTextFormat(Qt::PlainText);
    unsaved_->setWordWrap(true);
    unsaved_->setContentsMargins(12, 6, 12, 6);
    unsaved_->hide();
    column->addWidget(unsaved_);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    count_ = new QLabel(footer);
    count_->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(count_);
    row->addStretch(1);
    auto* clear = PanelDecoration::footerButton(
        QStringLiteral("trash"), QStringLiteral("Clear History"),
        QStringLiteral("Remove every item that is not pinned"), footer);
    connect(clear, &QToolButton::clicked, this, [this] { model_.requestClearHistory(); });
    row->addWidget(clear);
    PanelDecoration::addSettingsAndClose(
        row, footer, QStringLiteral("Open Settings (Ctrl+Comma)"),
        QStringLiteral("Close This Panel (Escape)"), [this] { openSettingsEverywhere(); },
        [this] {
            if (actions_.hide)
                actions_.hide();
        });
    column->addWidget(footer);

    connect(&model_.container(), &ClipboardStore::itemsChanged, this, &ClipboardListView::refresh);
    connect(&model_, &ClipboardModel::changed, this, &ClipboardListView::refresh);
    refreshNow();
}

QAbstractButton* ClipboardListView::filterButton(ClipFilter filter) const
{
    return filters_->button(int(filter));
}

void ClipboardListView::refresh()
{
    // A hidden list builds nothing: a history that changes all day while the panel is closed
    // costs one rebuild when it opens.
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    rebuild_.request();
}

void ClipboardListView::refreshIfShown()
{
    if (isVisible())
        refreshNow();
    else
        stale_ = true;
}

void ClipboardListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        refreshNow();
    showDropNotice();
}

void ClipboardListView::showDropNotice()
{
    // Told where the user looks: a hidden panel leaves the notice for the window shown next.
    if (!isVisible())
        return;
    if (const auto notice = model_.takeDropNotice()) {
        notice_->setText(*notice);
        notice_->show();
        noticeTimer_.start();
    }
}

void ClipboardListView::refreshNow()
{
    stale_ = false;
    ++rebuilds_;
    const ClipFilter filter = model_.sidebar().value_or(ClipFilter::all);
    if (QAbstractButton* button = filterButton(filter))
        button->setChecked(true);
    delete body_.data();
    rows_.clear();
    body_ = new QWidget(listHolder_);
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QList<ClipItemPtr> shown = visible(model_.items(), filter);
    if (shown.isEmpty()) {
        const EmptyState empty = emptyState(filter);
        layout->addStretch(1);
        auto* symbol = new QLabel(body_);
        symbol->setAlignment(Qt::AlignCenter);
        symbol->setPixmap(Platform::symbolPixmap(empty.symbol, QSize(28, 28),
                                                 palette().color(QPalette::PlaceholderText)));
        layout->addWidget(symbol);
        emptyTitle_ = new QLabel(empty.title, body_);
        emptyTitle_->setAlignment(Qt::AlignCenter);
        QFont bold = emptyTitle_->font();
        bold.setBold(true);
        emptyTitle_->setFont(bold);
        layout->addWidget(emptyTitle_);
        const bool hints = !actions_.showUsageHints || actions_.showUsageHints();
        if (hints) {
            emptyDescription_ = new QLabel(empty.description, body_);
            emptyDescription_->setAlignment(Qt::AlignCenter);
            emptyDescription_->setForegroundRole(QPalette::PlaceholderText);
            layout->addWidget(emptyDescription_);
        }
        layout->addStretch(1);
    } else {
        for (const ClipItemPtr& item : shown) {
            auto* row = new ClipRow(
                item, model_,
                [this](const ClipItemPtr& chosen, bool paste) { selectForPaste(chosen, paste); },
                body_);
            // Where the end-to-end checks find a row to click, by its place in the list.
            PanelDecoration::testFrame(row, QStringLiteral("clipboard.row.%1").arg(rows_.size()));
            layout->addWidget(row);
            rows_.append(row);
        }
        layout->addStretch(1);
    }
    listLayout_->addWidget(body_);
    body_->show();
    count_->setText(countText(int(model_.items().size())));
    const auto unsaved = model_.unsavedNotice();
    unsaved_->setText(unsaved.value_or(QString()));
    unsaved_->setVisible(unsaved.has_value());
}

void ClipboardListView::selectForPaste(const ClipItemPtr& item, bool autoPaste)
{
    model_.recopy(item);
    if (actions_.hide)
        actions_.hide();
    if (autoPaste && model_.autoPasteEnabled() && actions_.pasteAtCursor)
        QTimer::singleShot(0, &model_, actions_.pasteAtCursor);
}

void ClipboardListView::openSettingsEverywhere()
{
    if (actions_.hide)
        actions_.hide();
    if (actions_.openSettings)
        actions_.openSettings();
}

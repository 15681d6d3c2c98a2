#include "KavoList/KavoListListView.h"

#include "Floating/Look/FloatingShape.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/PanelHeader.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListPaste.h"
#include "Platform/Symbols.h"

#include <QEnterEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using LookHelpers::divider;

namespace {

QLabel* symbolLabel(const QString& symbol, int side, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(Platform::symbolPixmap(symbol, QSize(side, side), color));
    return label;
}

} // namespace

QString KavoListRow::preview(const TextReplacement& item)
{
    if (item.kind == ReplacementKind::image)
        return item.isGIF() ? QStringLiteral("GIF") : QStringLiteral("Image");
    QString line = item.phrase;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

QString KavoListRow::title(const TextReplacement& item)
{
    return item.shortcut.isEmpty() ? QStringLiteral("(no shortcut)") : item.shortcut;
}

KavoListRow::KavoListRow(const TextReplacement& item, QWidget* parent)
    : QAbstractButton(parent), item_(item)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title(item_));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 5, 12, 5);
    row->setSpacing(8);
    if (item_.kind == ReplacementKind::image && item_.imageData) {
        const QImage image = QImage::fromData(*item_.imageData);
        if (!image.isNull()) {
            thumbnail_ = new QLabel(this);
            thumbnail_->setFixedSize(thumbnailSide, thumbnailSide);
            thumbnail_->setPixmap(roundedSquareThumbnail(image, thumbnailSide));
            row->addWidget(thumbnail_);
        }
    }
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    title_ = new QLabel(title(item_), this);
    title_->setTextFormat(Qt::PlainText);
    column->addWidget(title_);
    preview_ = new QLabel(this);
    preview_->setTextFormat(Qt::PlainText);
    preview_->setFont(PanelDecoration::captionFont());
    preview_->setForegroundRole(QPalette::PlaceholderText);
    preview_->setMinimumWidth(1);
    preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(preview_);
    row->addLayout(column, 1);
    for (QLabel* label : {title_, preview_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (thumbnail_)
        thumbnail_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize KavoListRow::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

void KavoListRow::paintEvent(QPaintEvent*)
{
    // The preview is cut to the row's width here, where the width is known.
    const QString full = preview(item_);
    const int room = std::max(1, preview_->width());
    const QString cut = preview_->fontMetrics().elidedText(full, Qt::ElideRight, room);
    if (preview_->text() != cut)
        preview_->setText(cut);
    if (!hovering_ && !isDown())
        return;
    QPainter painter(this);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(isDown() ? 0.1 : 0.05);
    painter.fillRect(rect(), fill);
}

void KavoListRow::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void KavoListRow::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

bool KavoListListView::canSubmit(const QString& shortcut, const QString& phrase)
{
    return !trimmedBlanks(shortcut).isEmpty() && !trimmedBlanks(phrase).isEmpty();
}

QString KavoListListView::countText(int count)
{
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" expansion") : QStringLiteral(" expansions"));
}

KavoListListView::KavoListListView(KavoListModel& model, Actions actions, QWidget* parent)
    : QWidget(parent), model_(model), actions_(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    contentHolder_ = new QWidget(this);
    auto* holder = new QVBoxLayout(contentHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    column->addWidget(contentHolder_, 1);
    column->addWidget(divider(this));

    auto* quickAdd = new QWidget(this);
    auto* addRow = new QHBoxLayout(quickAdd);
    addRow->setContentsMargins(12, 12, 12, 12);
    addRow->setSpacing(4);
    shortcut_ = new QLineEdit(quickAdd);
    shortcut_->setPlaceholderText(QStringLiteral("omw"));
    shortcut_->setAccessibleName(QStringLiteral("Shortcut"));
    shortcut_->setFrame(false);
    shortcut_->setFixedWidth(100);
    addRow->addWidget(shortcut_);
    addRow->addWidget(symbolLabel(QStringLiteral("arrow.right"), 10,
                                  PanelDecoration::secondaryLabel(this), quickAdd));
    phrase_ = new QLineEdit(quickAdd);
    phrase_->setPlaceholderText(QStringLiteral("On my way!"));
    phrase_->setAccessibleName(QStringLiteral("Phrase"));
    phrase_->setFrame(false);
    addRow->addWidget(phrase_, 1);
    add_ = new QToolButton(quickAdd);
    add_->setAutoRaise(true);
    add_->setAccessibleName(QStringLiteral("Add"));
    add_->setToolTip(QStringLiteral("Add Shortcut (Return)"));
    add_->setFocusPolicy(Qt::NoFocus);
    addRow->addWidget(add_);
    for (QLineEdit* field : {shortcut_, phrase_}) {
        connect(field, &QLineEdit::textChanged, this, &KavoListListView::refreshAddButton);
        connect(field, &QLineEdit::returnPressed, this, &KavoListListView::submit);
    }
    connect(add_, &QToolButton::clicked, this, &KavoListListView::submit);
    column->addWidget(quickAdd);
    column->addWidget(divider(this));

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    count_ = new QLabel(footer);
    count_->setFont(PanelDecoration::captionFont());
    count_->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(count_);
    row->addStretch(1);
    const auto end = PanelDecoration::addSettingsAndClose(
        row, footer, QStringLiteral("Open Settings (Ctrl+Comma)"),
        QStringLiteral("Close This Panel (Escape)"), [this] { openSettingsEverywhere(); },
        [this] {
            if (actions_.hide)
                actions_.hide();
        });
    settings_ = end.settings;
    close_ = end.close;
    column->addWidget(footer);

    connect(&model_, &KavoListModel::changed, this, &KavoListListView::refresh);
    refreshAddButton();
    refreshNow();
}

void KavoListListView::refresh()
{
    rebuild_.request();
}

void KavoListListView::refreshNow()
{
    delete content_.data();
    rows_.clear();
    content_ = new QWidget(contentHolder_);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Oldest first, so a new item comes in at the bottom.
    QList<TextReplacement> items = model_.items();
    std::stable_sort(items.begin(), items.end(),
                     [](const TextReplacement& a, const TextReplacement& b) {
                         return a.createdAt < b.createdAt;
                     });
    const bool hints = !actions_.showUsageHints || actions_.showUsageHints();
    if (items.isEmpty()) {
        layout->addStretch(1);
        auto* symbol = symbolLabel(QStringLiteral("character.cursor.ibeam"), 28,
                                   PanelDecoration::secondaryLabel(this), content_);
        symbol->setAlignment(Qt::AlignCenter);
        layout->addWidget(symbol);
        emptyTitle_ = new QLabel(QStringLiteral("Kavo List"), content_);
        emptyTitle_->setAlignment(Qt::AlignCenter);
        emptyTitle_->setFont(PanelDecoration::headlineFont());
        layout->addWidget(emptyTitle_);
        if (hints) {
            emptyDescription_ = new QLabel(emptyDescription, content_);
            emptyDescription_->setAlignment(Qt::AlignCenter);
            emptyDescription_->setWordWrap(true);
            emptyDescription_->setContentsMargins(24, 0, 24, 0);
            emptyDescription_->setForegroundRole(QPalette::PlaceholderText);
            layout->addWidget(emptyDescription_);
        }
        layout->addStretch(1);
    } else {
        auto* headerRow = new QWidget(content_);
        auto* top = new QHBoxLayout(headerRow);
        top->setContentsMargins(12, 8, 12, 4);
        top->setSpacing(8);
        header_ = new PanelHeader(QStringLiteral("Kavo List"),
                                  QStringLiteral("Click a row to paste it, or type its shortcut "
                                                 "anywhere."),
                                  headerRow);
        header_->setShowUsageHints(hints);
        top->addWidget(header_, 1, Qt::AlignTop);
        auto* open = new QToolButton(headerRow);
        open->setText(QStringLiteral("Open Settings"));
        open->setAutoRaise(true);
        open->setFont(PanelDecoration::captionFont());
        open->setFocusPolicy(Qt::NoFocus);
        QPalette tint = open->palette();
        tint.setColor(QPalette::ButtonText, PanelDecoration::theme(this).accent());
        open->setPalette(tint);
        connect(open, &QToolButton::clicked, this, &KavoListListView::openSettingsEverywhere);
        top->addWidget(open, 0, Qt::AlignTop);
        layout->addWidget(headerRow);

        auto* scroll = new QScrollArea(content_);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const TextReplacement& item : items) {
            auto* rowButton = new KavoListRow(item, list);
            connect(rowButton, &KavoListRow::clicked, this, [this, item] { selectForPaste(item); });
            // Where the end-to-end checks find a row to click, by its place in the list.
            PanelDecoration::testFrame(rowButton,
                                       QStringLiteral("kavolist.row.%1").arg(rows_.size()));
            rows->addWidget(rowButton);
            rows_.append(rowButton);
        }
        rows->addStretch(1);
        scroll->setWidget(list);
        layout->addWidget(scroll, 1);
    }
    contentHolder_->layout()->addWidget(content_);
    content_->show();
    count_->setText(countText(int(model_.items().size())));
}

void KavoListListView::refreshAddButton()
{
    const bool ready = canSubmit(shortcut_->text(), phrase_->text());
    add_->setEnabled(ready);
    const QColor color =
        ready ? PanelDecoration::theme(this).accent() : PanelDecoration::secondaryLabel(this);
    add_->setIcon(
        QIcon(Platform::symbolPixmap(QStringLiteral("plus.circle.fill"), QSize(18, 18), color)));
}

void KavoListListView::submit()
{
    if (!canSubmit(shortcut_->text(), phrase_->text()))
        return;
    model_.add(TextReplacement::text(shortcut_->text(), phrase_->text(), QDateTime()));
    shortcut_->clear();
    phrase_->clear();
    shortcut_->setFocus(Qt::OtherFocusReason);
}

void KavoListListView::selectForPaste(const TextReplacement& item)
{
    const bool pastes = KavoListPaste::writer(item).has_value();
    // Hidden first, so the keystroke reaches the app the user was working in.
    if (actions_.hide)
        actions_.hide();
    if (!pastes)
        return;
    QPointer<KavoListModel> model(&model_);
    QTimer::singleShot(0, &model_, [model, item] {
        if (model)
            model->pasteFromPanel(item);
    });
}

void KavoListListView::openSettingsEverywhere()
{
    if (actions_.hide)
        actions_.hide();
    if (actions_.openSettings)
        actions_.openSettings();
}

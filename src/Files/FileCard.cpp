#include "Files/FileCard.h"

#include "ChronoKit/FormatTokens.h"
#include "Files/FileActions.h"
#include "Files/FileDrag.h"
#include "Files/FileThumbnailView.h"
#include "Files/QuickLookSource.h"
#include "Floating/Panels/CloseAfterUse.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Platform/Clock.h"
#include "Platform/Pasteboard.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString gnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");

} // namespace

// FileActionButton -------------------------------------------------------------------------

FileActionButton::FileActionButton(QString symbol, QString help, bool emphasized,
                                   std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), emphasized_(emphasized)
{
    setFixedSize(frameSize, frameSize);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setHelp(help);
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void FileActionButton::setSymbol(QString symbol)
{
    if (symbol == symbol_)
        return;
    symbol_ = std::move(symbol);
    glyph_ = {};
    update();
}

void FileActionButton::setHelp(const QString& help)
{
    setToolTip(help);
    setAccessibleName(help);
}

void FileActionButton::setEmphasized(bool emphasized)
{
    if (emphasized == emphasized_)
        return;
    emphasized_ = emphasized;
    update();
}

FileActionButton::Colors FileActionButton::colors(double backgroundTint, const QColor& accent,
                                                  bool darkText, bool hovering)
{
    Colors c;
    if (backgroundTint > 0) {
        c.disc = accent;
        c.disc.setAlphaF(hovering ? 0.95f : 0.78f);
        c.symbol = darkText ? QColor(22, 22, 28) : QColor(Qt::white);
    } else {
        c.disc = QColor(0, 0, 0);
        c.disc.setAlphaF(hovering ? 0.72f : 0.5f);
        c.symbol = Qt::white;
    }
    return c;
}

void FileActionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const Theme theme = PanelDecoration::theme(this);
    const Colors c = colors(FloatingToolSettings::shared().backgroundTint(), theme.accent(),
                            theme.darkText, hovering_);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    if (hovering_)
        painter.scale(hoverScale, hoverScale);
    const QRectF disc(-discSize / 2.0, -discSize / 2.0, discSize, discSize);
    if (hovering_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(c.disc);
        painter.drawEllipse(disc);
    } else {
        // At rest the disc is the same at every paint, and filling an antialiased circle took
        // most of a button's paint: it is drawn once, as the glyph is.
        const double ratio = devicePixelRatioF();
        if (disc_.isNull() || discColor_ != c.disc || disc_.devicePixelRatio() != ratio) {
            disc_ = QPixmap((QSizeF(discSize + 2, discSize + 2) * ratio).toSize());
            disc_.setDevicePixelRatio(ratio);
            disc_.fill(Qt::transparent);
            QPainter p(&disc_);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(c.disc);
            p.drawEllipse(QRectF(1, 1, discSize, discSize));
            discColor_ = c.disc;
        }
        painter.drawPixmap(disc.topLeft() - QPointF(1, 1), disc_);
    }
    if (hovering_) {
        QColor ring(255, 255, 255);
        ring.setAlphaF(0.55f);
        painter.setPen(QPen(ring, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    const QRectF glyph(-symbolSize / 2.0, -symbolSize / 2.0, symbolSize, symbolSize);
    if (glyph_.isNull() || glyphColor_ != c.symbol ||
        glyph_.devicePixelRatio() != devicePixelRatioF()) {
        glyph_ = Platform::symbolPixmap(symbol_, QSize(symbolSize, symbolSize), c.symbol,
                                        devicePixelRatioF());
        glyphColor_ = c.symbol;
    }
    painter.drawPixmap(glyph.topLeft(), glyph_);
}

void FileActionButton::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FileActionButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// FileCard ---------------------------------------------------------------------------------

FileCard::FileCard(FileEntry entry, QList<FileEntry> files, int index, QString testPrefix,
                   FloatingToolID tool, OpenHandler onOpen, std::optional<QString> dateLabel,
                   std::optional<CardAction> extra, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), files_(std::move(files)), index_(index),
      testPrefix_(std::move(testPrefix)), tool_(tool), onOpen_(std::move(onOpen)),
      dateLabel_(std::move(dateLabel)), extra_(std::move(extra))
{
    setFixedSize(cardSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->setAlignment(Qt::AlignCenter);
    thumbnail_ = new FileThumbnailView(entry_, thumbnailSize, this);
    column->addWidget(thumbnail_, 0, Qt::AlignHCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->setContentsMargins(4, 0, 4, 0);
    // File names are the files' own: never read as markup.
    name_ = new QLabel(this);
    name_->setTextFormat(Qt::PlainText);
    QFont nameFont = PanelDecoration::captionFont();
    nameFont.setWeight(QFont::Medium);
    name_->setFont(nameFont);
    name_->setAlignment(Qt::AlignHCenter);
    caption_ = new QLabel(this);
    caption_->setTextFormat(Qt::PlainText);
    QFont captionFont = PanelDecoration::captionFont();
    captionFont.setPointSizeF(captionFont.pointSizeF() * 11.0 / 12.0);
    caption_->setFont(captionFont);
    caption_->setAlignment(Qt::AlignHCenter);
    // A role, not a colour: the palette follows the appearance, a copied colour would not.
    caption_->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel* label : {name_, caption_}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    column->addLayout(texts);

    actionRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(actionRow_);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(0);
    if (extra_) {
        auto* button =
            new FileActionButton(extra_->symbol, extra_->title, false, extra_->action, actionRow_);
        buttons_.append(button);
    }
    copyButton_ = new FileActionButton(
        QStringLiteral("doc.on.doc"), QString(), false, [this] { copy(); }, actionRow_);
    buttons_.append(copyButton_);
    buttons_.append(new FileActionButton(
        QStringLiteral("folder"), QString(), false, [this] { reveal(); }, actionRow_));
    buttons_.append(new FileActionButton(
        QStringLiteral("eye"), QString(), false, [this] { quickLook(); }, actionRow_));
    for (FileActionButton* button : buttons_)
        row->addWidget(button);
    actionRow_->adjustSize();
    PanelDecoration::testFrame(actionRow_, actionsTestName());

    PanelDecoration::surface(this, surface);
    drag_ = new FileDragModifier(this, entry_.url, tool_);
    setCursor(Qt::ArrowCursor);
    refreshTexts();
    refreshButtons();
}

void FileCard::setEntry(FileEntry entry, QList<FileEntry> files, int index)
{
    const bool moved = index != index_;
    entry_ = std::move(entry);
    files_ = std::move(files);
    index_ = index;
    thumbnail_->setEntry(entry_);
    drag_->setUrl(entry_.url);
    if (moved)
        PanelDecoration::testFrame(actionRow_, actionsTestName());
    refreshTexts();
    refreshButtons();
}

QString FileCard::actionsTestName() const
{
    return testPrefix_ +
           (index_ == 0 ? QStringLiteral(".actions.0") : QStringLiteral(".actions.other"));
}

QString FileCard::metadata(const FileEntry& entry, const std::optional<QString>& dateLabel,
                           const QDateTime& now)
{
    const QLocale locale;
    const QDateTime local = entry.date.toLocalTime();
    QString date = local.date() == now.toLocalTime().date()
                       ? locale.toString(local.time(), ChronoKit::withPrintableDayPeriod(
                                                           locale.timeFormat(QLocale::ShortFormat)))
                       : locale.toString(local.date(), QStringLiteral("d MMM"));
    if (dateLabel)
        date = *dateLabel + u' ' + date;
    const QString detail = entry.detail();
    return detail.isEmpty() ? date : detail + QStringLiteral(" · ") + date;
}

QString FileCard::metadata() const
{
    return metadata(entry_, dateLabel_, Platform::clock().now());
}

bool FileCard::browsesFolder() const
{
    return onOpen_ && entry_.category == FileCategory::folders;
}

void FileCard::refreshTexts()
{
    const QString caption = metadata();
    const int width = cardSize.width() - 16 - 8;
    name_->setText(name_->fontMetrics().elidedText(entry_.name, Qt::ElideMiddle, width));
    caption_->setText(caption_->fontMetrics().elidedText(caption, Qt::ElideRight, width));
    setToolTip(Platform::plainToolTip(entry_.name));
    setAccessibleName(entry_.name + QStringLiteral(", ") + caption);
    setAccessibleDescription(browsesFolder() ? QStringLiteral("Browses the folder")
                                             : QStringLiteral("Opens the file"));
}

void FileCard::refreshButtons()
{
    int at = extra_ ? 1 : 0;
    if (extra_)
        buttons_.at(0)->setEmphasized(hovering_);
    copyButton_->setSymbol(copied_ ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
    copyButton_->setHelp(copied_ ? QStringLiteral("Copied")
                                 : QStringLiteral("Copy ") + entry_.name);
    copyButton_->setEmphasized(hovering_ || copied_);
    buttons_.at(at + 1)->setHelp(QStringLiteral("Show ") + entry_.name +
                                 QStringLiteral(" in the file manager"));
    buttons_.at(at + 1)->setEmphasized(hovering_);
    buttons_.at(at + 2)->setHelp(QStringLiteral("Quick Look ") + entry_.name);
    buttons_.at(at + 2)->setEmphasized(hovering_);
}

void FileCard::open()
{
    if (onOpen_) {
        onOpen_(entry_);
        if (entry_.category == FileCategory::folders)
            return; // the caller browses the folder in its own panel
    } else if (!FileActions::open(entry_.url)) {
        return; // nothing took the file (it beeped): the tool stays, so the user sees where
    }
    if (CloseAfterUse::isOn(tool_))
        FloatingTools::host(tool_).close();
}

Platform::PasteboardItem FileCard::copyItem(const QUrl& url)
{
    Platform::PasteboardItem item;
    const QByteArray uri = url.toEncoded();
    item.setData(uri + "\r\n", Platform::PasteboardTypes::fileUrl);
    item.setData("copy\n" + uri, gnomeCopiedFiles);
    return item;
}

void FileCard::copy()
{
    Platform::PasteboardBoard& board = Platform::pasteboard().general();
    board.clearContents();
    board.writeItems({copyItem(entry_.url)});
    copied_ = true;
    refreshButtons();
    // Each copy ends its own confirmation; a second copy does not push the first one's end.
    QTimer::singleShot(copiedMilliseconds, this, [this] {
        copied_ = false;
        refreshButtons();
    });
}

void FileCard::reveal()
{
    FileActions::reveal({entry_.url});
}

void FileCard::quickLook()
{
    QList<QUrl> urls;
    urls.reserve(files_.size());
    for (const FileEntry& file : files_)
        urls.append(file.url);
    QuickLookSource::shared().show(urls, index_);
}

QMenu* FileCard::makeMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(browsesFolder() ? QStringLiteral("Browse") : QStringLiteral("Open"), this,
                    [this] { open(); });
    if (browsesFolder()) {
        menu->addAction(QStringLiteral("Open in the file manager"), this,
                        [url = entry_.url] { FileActions::open(url); });
    }
    menu->addAction(QStringLiteral("Quick Look"), this, [this] { quickLook(); });
    menu->addAction(QStringLiteral("Show in the file manager"), this, [this] { reveal(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Copy"), this, [this] { copy(); });
    if (extra_) {
        menu->addSeparator();
        menu->addAction(extra_->title, this, [action = extra_->action] {
            if (action)
                action();
        });
    }
    return menu;
}

void FileCard::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void FileCard::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click)
        open();
}

void FileCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void FileCard::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    refreshButtons();
    QWidget::enterEvent(event);
}

void FileCard::leaveEvent(QEvent* event)
{
    hovering_ = false;
    refreshButtons();
    QWidget::leaveEvent(event);
}

void FileCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    actionRow_->move(width() - actionRow_->width(), 0);
    actionRow_->raise();
}

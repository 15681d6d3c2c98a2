#include "KavoLaunch/LaunchGalleries.h"

#include "Files/FileActions.h"
#include "Files/FileCard.h"
#include "Files/FileClassifier.h"
#include "Files/FileDrag.h"
#include "Files/FolderIndex.h"
#include "Floating/Look/PanelDecoration.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/CloseAfterUse.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/CollectionCapsule.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/MessageCard.h"
#include "Floating/Pieces/PermissionCard.h"
#include "KavoLaunch/RecentDocuments.h"
#include "Platform/Applications.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/Sound.h"
#include "Platform/Symbols.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolTip>

namespace {

const QString launchPrefix = QStringLiteral("launch");

QString kindSymbol(FileCategory kind)
{
    switch (kind) {
    case FileCategory::pdfs:
        return QStringLiteral("doc.richtext");
    case FileCategory::images:
        return QStringLiteral("photo");
    case FileCategory::movies:
        return QStringLiteral("film");
    case FileCategory::screenshots:
        return QStringLiteral("camera.viewfinder");
    case FileCategory::documents:
        return QStringLiteral("doc.text");
    case FileCategory::appsInstallers:
        return QStringLiteral("shippingbox");
    case FileCategory::archives:
        return QStringLiteral("archivebox");
    default:
        return QStringLiteral("folder");
    }
}

QStringList droppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

QBoxLayout* barLayout(QWidget* bar, bool horizontal)
{
    auto* box = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, bar);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    box->setAlignment(horizontal ? Qt::AlignVCenter : Qt::AlignHCenter);
    return box;
}

void replaceShown(QWidget* owner, QWidget*& shown, QWidget* next)
{
    if (shown) {
        shown->hide();
        owner->layout()->removeWidget(shown);
        shown->deleteLater();
    }
    shown = next;
    owner->layout()->addWidget(shown);
    owner->updateGeometry();
}

void closeAfterUse()
{
    if (!CloseAfterUse::isOn(FloatingToolID::kavoLaunch))
        return;
    if (auto* host = FloatingTools::existingHost(FloatingToolID::kavoLaunch))
        host->close();
}

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return path.endsWith(QLatin1String(".desktop")) || (info.isFile() && info.isExecutable());
}

} // namespace

void LaunchCards::open(FloatingLaunchState& state, const FileEntry& entry, bool byKind,
                       bool fromPeer)
{
    if (entry.category == FileCategory::folders) {
        // The card that asked is rebuilt away by the browse: let its click finish first.
        FloatingLaunchState* target = &state;
        QMetaObject::invokeMethod(
            target, [target, path = entry.path(), byKind] { target->browse(path, byKind); },
            Qt::QueuedConnection);
        return;
    }
    if (fromPeer && isProgram(entry.path())) {
        FileActions::reveal({entry.url});
        return;
    }
    if (!FileActions::openOverride && Platform::installed().applications) {
        const QString type =
            entry.typeIdentifier.value_or(QMimeDatabase().mimeTypeForFile(entry.path()).name());
        if (const auto program = Platform::applications().defaultFor(type)) {
            const auto result = Platform::applications().launch(*program, {entry.path()});
            if (result.outcome != Platform::Applications::Outcome::refused)
                return;
            // The desktop's opener would read the same entry, perhaps less carefully: a refused
            // launch stays refused, and the user is told why where the click was.
            Platform::log().warning(QStringLiteral("kavoLaunch"), result.error);
            Platform::sound().alert();
            QToolTip::showText(
                QCursor::pos(),
                Platform::plainToolTip(
                    QStringLiteral("“%1” was not opened: %2").arg(entry.name, result.error)));
            return;
        }
    }
    FileActions::open(entry.url);
}

// AddCard ------------------------------------------------------------------------------------

AddCard::AddCard(QString title, QString symbol, QSize size, std::function<void()> action,
                 QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), size_(size)
{
    setText(title);
    setToolTip(title);
    setFixedSize(size_);
    PanelDecoration::surface(this, {18, 0.35});
    PanelDecoration::testFrame(this, QStringLiteral("launch.add"));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void AddCard::setDropHandler(std::function<void(const QStringList&)> handler)
{
    drop_ = std::move(handler);
    setAcceptDrops(static_cast<bool>(drop_));
}

void AddCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = PanelDecoration::theme(this).accent();
    QPen dash(PanelDecoration::secondaryLabel(this));
    QColor dashColor = dash.color();
    dashColor.setAlphaF(0.35);
    dash.setColor(dashColor);
    dash.setDashPattern({5, 4});
    painter.setPen(dash);
    painter.drawRoundedRect(QRectF(rect()).adjusted(6.5, 6.5, -6.5, -6.5), 16, 16);
    const QRectF disc(width() / 2.0 - 24, height() / 2.0 - 40, 48, 48);
    QColor fill = accent;
    fill.setAlphaF(hovering_ ? 0.22 : 0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    painter.drawPixmap(QPointF(disc.center().x() - 11, disc.center().y() - 11),
                       Platform::symbolPixmap(symbol_, QSize(22, 22), accent, devicePixelRatioF()));
    QFont font = PanelDecoration::captionFont();
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(8, disc.bottom() + 10, width() - 16, height() - disc.bottom() - 16),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

void AddCard::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AddCard::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AddCard::dragEnterEvent(QDragEnterEvent* event)
{
    if (drop_ && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void AddCard::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    if (drop_)
        drop_(droppedPaths(event->mimeData()));
}

// AppCard ------------------------------------------------------------------------------------

AppCard::AppCard(FaveApp app, int index, int count, FloatingLaunchState& state, QWidget* parent)
    : QWidget(parent), app_(std::move(app)), index_(index), count_(count), state_(state)
{
    setFixedSize(LaunchCards::appCardSize);
    setAcceptDrops(true);
    PanelDecoration::surface(this, {18, 0.5});
    if (const auto entry = AppActions::entry(app_); entry && !entry->icon.isEmpty()) {
        icon_ =
            QDir::isAbsolutePath(entry->icon) ? QIcon(entry->icon) : QIcon::fromTheme(entry->icon);
    }
    if (icon_.isNull())
        icon_ = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (icon_.isNull())
        icon_ = QFileIconProvider().icon(QFileInfo(app_.path));
    new FileDragModifier(this, QUrl::fromLocalFile(app_.path), FloatingToolID::kavoLaunch);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->setSpacing(2);
    buttons->addStretch();
    const QString shown = name();
    buttons->addWidget(new FileActionButton(
        QStringLiteral("minus"),
        QStringLiteral("Remove ") + shown + QStringLiteral(" from Fave Apps"), false,
        [this] { state_.favorites().removeApp(app_.path); }, this));
    if (exists())
        buttons->addWidget(new FileActionButton(
            QStringLiteral("folder"),
            QStringLiteral("Show ") + shown + QStringLiteral(" in the file manager"), false,
            [this] { reveal(); }, this));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(buttons);
    box->addStretch();
    // The name comes from the entry file: it is shown as text even when it looks like markup.
    const auto found = AppActions::entry(app_);
    const bool unstartable = found && !found->missing && !found->startError.isEmpty();
    setToolTip(Platform::plainToolTip(
        exists()      ? QStringLiteral("Open ") + shown
        : unstartable ? shown + QStringLiteral(" cannot start: ") + found->startError
                      : shown + QStringLiteral(" is no longer at ") + app_.path));
    setAccessibleName(isRunning() ? shown + QStringLiteral(", running") : shown);
    setAccessibleDescription(QStringLiteral("Opens the app"));
}

bool AppCard::exists() const
{
    if (!QFileInfo::exists(app_.path))
        return false;
    // An entry whose program is not installed (its TryExec is not found), or whose command
    // line can never start, is as good as gone.
    const auto entry = AppActions::entry(app_);
    return !entry || (!entry->missing && entry->startError.isEmpty());
}

QString AppCard::name() const
{
    if (const auto entry = AppActions::entry(app_); entry && !entry->name.isEmpty())
        return entry->name;
    QString name = QFileInfo(app_.path).fileName();
    name.remove(QStringLiteral(".desktop"));
    return name;
}

bool AppCard::isRunning() const
{
    return app_.bundleID && state_.favorites().running().contains(*app_.bundleID);
}

void AppCard::click()
{
    if (!exists())
        return;
    // A launch that cannot start beeps and leaves the panel where it is.
    if (AppActions::launch(app_))
        closeAfterUse();
}

void AppCard::reveal() const
{
    FileActions::reveal({QUrl::fromLocalFile(app_.path)});
}

void AppCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(exists() ? 1.0 : 0.4);
    const QRect iconRect((width() - 76) / 2, 26, 76, 76);
    icon_.paint(&painter, iconRect);
    painter.setOpacity(1.0);
    QFont font = PanelDecoration::captionFont();
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    const QString caption = exists() ? name() : name() + QStringLiteral(" (missing)");
    const int dot = isRunning() ? 9 : 0;
    const QRect textRect(6 + dot, iconRect.bottom() + 8, width() - 12 - dot, 20);
    const QString elided =
        painter.fontMetrics().elidedText(caption, Qt::ElideMiddle, textRect.width());
    if (isRunning()) {
        const int textWidth = painter.fontMetrics().horizontalAdvance(elided);
        const qreal x = (width() - textWidth) / 2.0 - 9 + dot / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelDecoration::theme(this).accent());
        painter.drawEllipse(QRectF(x, textRect.center().y() - 2.5, 5, 5));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter, elided);
    if (targeted_) {
        painter.setPen(QPen(PanelDecoration::theme(this).accent(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
    }
}

void AppCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
    QWidget::mouseReleaseEvent(event);
}

void AppCard::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* open =
        menu.addAction(QStringLiteral("Open"), this, [this] { AppActions::launch(app_); });
    QAction* show =
        menu.addAction(QStringLiteral("Show in the file manager"), this, [this] { reveal(); });
    open->setEnabled(exists());
    show->setEnabled(exists());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Move Earlier"), this,
                   [this] { state_.favorites().moveApp(app_.path, index_ - 1); })
        ->setEnabled(index_ > 0);
    menu.addAction(QStringLiteral("Move Later"), this,
                   [this] { state_.favorites().moveApp(app_.path, index_ + 1); })
        ->setEnabled(index_ < count_ - 1);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Remove from Fave Apps"), this,
                   [this] { state_.favorites().removeApp(app_.path); });
    menu.exec(event->globalPos());
}

void AppCard::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    for (auto* button : findChildren<FileActionButton*>())
        button->setEmphasized(true);
    QWidget::enterEvent(event);
}

void AppCard::leaveEvent(QEvent* event)
{
    hovering_ = false;
    for (auto* button : findChildren<FileActionButton*>())
        button->setEmphasized(false);
    QWidget::leaveEvent(event);
}

void AppCard::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    targeted_ = true;
    update();
    event->acceptProposedAction();
}

void AppCard::dragLeaveEvent(QDragLeaveEvent* event)
{
    targeted_ = false;
    update();
    QWidget::dragLeaveEvent(event);
}

void AppCard::dropEvent(QDropEvent* event)
{
    targeted_ = false;
    update();
    event->acceptProposedAction();
    const QStringList paths = droppedPaths(event->mimeData());
    const int index = index_;
    auto* favorites = &state_.favorites();
    // The strip is rebuilt by the change: let this card's drop finish first.
    QMetaObject::invokeMethod(
        favorites, [favorites, paths, index] { favorites->addApps(paths, index); },
        Qt::QueuedConnection);
}

// AppsGallery --------------------------------------------------------------------------------

AppsGallery::AppsGallery(bool horizontal, FloatingLaunchState& state,
                         FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), state_(state), layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    strip_ = new FloatingCarousel(
        ids(), QSizeF(LaunchCards::appCardSize), horizontal_, state_.scrollRequest(), launchPrefix,
        QStringLiteral("Earlier"), QStringLiteral("Later"),
        [this](int i) -> QWidget* {
            const auto& apps = state_.favorites().apps();
            if (i >= 0 && i < apps.size())
                return new AppCard(apps[i], i, int(apps.size()), state_);
            // The chooser runs its own event loop, through which this strip may go: what it
            // chose goes to the store, which outlives it.
            auto* favorites = &state_.favorites();
            auto* add = new AddCard(apps.isEmpty() ? QStringLiteral("Add your favourite apps")
                                                   : QStringLiteral("Add Apps"),
                                    QStringLiteral("plus"), LaunchCards::appCardSize, [favorites] {
                                        const auto chosen = LaunchFavorites::openPanel(true);
                                        if (!chosen.isEmpty())
                                            favorites->addApps(chosen);
                                    });
            add->setDropHandler([favorites](const QStringList& paths) {
                QMetaObject::invokeMethod(
                    favorites, [favorites, paths] { favorites->addApps(paths); },
                    Qt::QueuedConnection);
            });
            return add;
        },
        layout_, this);
    box->addWidget(strip_);
    connect(&state_.favorites(), &LaunchFavorites::appsChanged, this, &AppsGallery::refresh);
    connect(&state_.favorites(), &LaunchFavorites::runningChanged, this, [this] {
        for (auto* card : findChildren<AppCard*>())
            card->update();
    });
    connect(&state_, &FloatingLaunchState::changed, this,
            [this] { strip_->setResetToken(state_.scrollRequest()); });
}

QStringList AppsGallery::ids() const
{
    QStringList ids;
    for (const FaveApp& app : state_.favorites().apps())
        ids << app.path;
    ids << QStringLiteral("add");
    return ids;
}

void AppsGallery::refresh()
{
    // Positions, counts and the Add card's title follow the list: build every card again.
    strip_->setIds({});
    strip_->setIds(ids());
}

// MissingCard --------------------------------------------------------------------------------

MissingCard::MissingCard(FavoriteItem item, FloatingLaunchState& state, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(LaunchCards::fileCardSize);
    PanelDecoration::surface(this, {16, 0.45});
    // A favourite's path may come from another computer: text, never markup.
    setToolTip(Platform::plainToolTip(item.path));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(10, 10, 10, 10);
    box->setSpacing(8);
    box->setAlignment(Qt::AlignCenter);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(Platform::symbolPixmap(QStringLiteral("questionmark.folder"), QSize(34, 34),
                                             PanelDecoration::secondaryLabel(this),
                                             devicePixelRatioF()));
    box->addWidget(symbol, 0, Qt::AlignHCenter);
    QFont captionFont = PanelDecoration::captionFont();
    captionFont.setWeight(QFont::Medium);
    auto* name = new QLabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setFont(captionFont);
    name->setTextFormat(Qt::PlainText);
    name->setText(QFontMetrics(captionFont)
                      .elidedText(QFileInfo(item.path).fileName(), Qt::ElideMiddle, 150));
    box->addWidget(name, 0, Qt::AlignHCenter);
    auto* note = new QLabel(QStringLiteral("Not found"), this);
    note->setFont(PanelDecoration::captionFont());
    box->addWidget(note, 0, Qt::AlignHCenter);
    auto* remove = new QPushButton(QStringLiteral("Remove"), this);
    remove->setFont(PanelDecoration::captionFont());
    auto* favorites = &state.favorites();
    const QString path = item.path;
    connect(remove, &QPushButton::clicked, favorites, [favorites, path] {
        QMetaObject::invokeMethod(
            favorites, [favorites, path] { favorites->removeItem(path); }, Qt::QueuedConnection);
    });
    box->addWidget(remove, 0, Qt::AlignHCenter);
}

// FavoritesGallery ---------------------------------------------------------------------------

FavoritesGallery::FavoritesGallery(bool horizontal, FloatingLaunchState& state,
                                   FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), state_(state), layout_(layout)
{
    setAcceptDrops(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    refresh();
    connect(&state_.favorites(), &LaunchFavorites::itemsChanged, this, &FavoritesGallery::refresh);
    connect(&state_.favorites(), &LaunchFavorites::remoteEntriesChanged, this,
            &FavoritesGallery::refresh);
    connect(&state_, &FloatingLaunchState::changed, this, [this] {
        if (strip_)
            strip_->setResetToken(state_.scrollRequest());
    });
}

void FavoritesGallery::refresh()
{
    static const FileClassifier classifier(
        QSet<FileCategory>(FileSource::everything().begin(), FileSource::everything().end()),
        FileClassifier::defaultScreenshotPrefixes());
    auto& favorites = state_.favorites();
    QList<Card> cards;
    QList<FileEntry> files;
    const QList<FavoriteItem> items = favorites.items();
    for (const FavoriteItem& item : items) {
        if (!favorites.isShown(item))
            continue;
        Card card;
        card.id = item.path;
        card.item = item;
        if (const auto url = favorites.resolve(item))
            card.entry = FolderIndex::entry(QUrl::fromLocalFile(*url), classifier);
        card.kind = card.entry ? Card::Kind::local : Card::Kind::missing;
        if (card.entry)
            files.append(*card.entry);
        cards.append(card);
    }
    for (const auto& remote : favorites.remoteEntries()) {
        const auto entry = FolderIndex::entry(QUrl::fromLocalFile(remote.url), classifier);
        if (!entry)
            continue;
        Card card;
        card.kind = Card::Kind::remote;
        card.id = QStringLiteral("remote.") + MyFilesSyncedRecord::idText(remote.record.id);
        card.entry = entry;
        card.record = remote.record;
        files.append(*entry);
        cards.append(card);
    }
    Card add;
    add.id = QStringLiteral("add");
    cards.append(add);
    cards_ = cards;
    files_ = files;
    QStringList ids;
    for (const Card& card : cards_)
        ids << card.id;
    if (!strip_) {
        strip_ = new FloatingCarousel(
            ids, QSizeF(LaunchCards::fileCardSize), horizontal_, state_.scrollRequest(),
            launchPrefix, QStringLiteral("Earlier"), QStringLiteral("Later"),
            [this](int i) { return make(i); }, layout_, this);
        layout()->addWidget(strip_);
        return;
    }
    strip_->setIds({});
    strip_->setIds(ids);
}

QWidget* FavoritesGallery::make(int i)
{
    if (i < 0 || i >= cards_.size())
        return nullptr;
    const Card card = cards_[i];
    auto* favorites = &state_.favorites();
    switch (card.kind) {
    case Card::Kind::missing:
        return new MissingCard(card.item, state_);
    case Card::Kind::add: {
        const bool any = cards_.size() > 1;
        return new AddCard(any ? QStringLiteral("Add Files or Folders")
                               : QStringLiteral("Add favourite files and folders"),
                           QStringLiteral("plus"), LaunchCards::fileCardSize, [favorites] {
                               const auto chosen = LaunchFavorites::openPanel(false);
                               if (!chosen.isEmpty())
                                   favorites->addItems(chosen);
                           });
    }
    case Card::Kind::local:
    case Card::Kind::remote:
        break;
    }
    const bool remote = card.kind == Card::Kind::remote;
    const int index = std::max<int>(0, int(files_.indexOf(*card.entry)));
    const bool byKind = remote ? card.record.browseByKind.value_or(false) : card.item.browseByKind;
    std::function<void()> removal;
    if (remote)
        removal = [favorites, record = card.record] {
            QMetaObject::invokeMethod(
                favorites, [favorites, record] { favorites->removeRemote(record); },
                Qt::QueuedConnection);
        };
    else
        removal = [favorites, path = card.item.path] {
            QMetaObject::invokeMethod(
                favorites, [favorites, path] { favorites->removeItem(path); },
                Qt::QueuedConnection);
        };
    FloatingLaunchState* state = &state_;
    return new FileCard(
        *card.entry, files_, index, launchPrefix, FloatingToolID::kavoLaunch,
        [state, byKind, remote](const FileEntry& entry) {
            LaunchCards::open(*state, entry, byKind, remote);
        },
        std::nullopt,
        CardAction{QStringLiteral("Remove from My Files & Folders"), QStringLiteral("minus"),
                   removal});
}

void FavoritesGallery::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FavoritesGallery::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    const QStringList paths = droppedPaths(event->mimeData());
    auto* favorites = &state_.favorites();
    QMetaObject::invokeMethod(
        favorites, [favorites, paths] { favorites->addItems(paths); }, Qt::QueuedConnection);
}

// FolderBar ----------------------------------------------------------------------------------

namespace {

// Removes a bar's children so that it can be filled again.
void emptyBar(QWidget* bar)
{
    while (QLayoutItem* item = bar->layout()->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void resized(QWidget* bar)
{
    bar->adjustSize();
    bar->updateGeometry();
    if (QWidget* top = bar->window(); top && top != bar)
        top->adjustSize();
}

QStringList idsOf(const QList<FileEntry>& entries)
{
    QStringList ids;
    for (const FileEntry& entry : entries)
        ids << entry.id();
    return ids;
}

// Points the strip already shown at the gallery's new list and scroll position.
void showAgain(QWidget* shown, const QList<FileEntry>& entries, const QVariant& token)
{
    auto* strip = static_cast<FloatingCarousel*>(shown);
    strip->setIds(idsOf(entries));
    strip->setResetToken(token);
}

// The folder and recents galleries show their files as the same strip. It reads `entries` (the
// gallery's own list) whenever it builds or updates a card, so the list must outlive the strip.
FloatingCarousel* fileStrip(const QList<FileEntry>& entries, bool horizontal, const QVariant& token,
                            FileCard::OpenHandler onOpen, std::optional<QString> dateLabel,
                            FloatingCollectionLayout* layout, QWidget* parent)
{
    auto* strip = new FloatingCarousel(
        idsOf(entries), QSizeF(LaunchCards::fileCardSize), horizontal, token, launchPrefix,
        QStringLiteral("Newer"), QStringLiteral("Older"),
        [&entries, onOpen = std::move(onOpen),
         dateLabel = std::move(dateLabel)](int i) -> QWidget* {
            if (i < 0 || i >= entries.size())
                return nullptr;
            return new FileCard(entries.at(i), entries, i, launchPrefix, FloatingToolID::kavoLaunch,
                                onOpen, dateLabel);
        },
        layout, parent);
    strip->setCardUpdater([&entries](QWidget* card, int i) {
        if (auto* file = qobject_cast<FileCard*>(card); file && i < entries.size())
            file->setEntry(entries.at(i), entries, i);
    });
    return strip;
}

} // namespace

FolderBar::FolderBar(FloatingLaunchState::Browse browse, bool horizontal,
                     FloatingLaunchState& state, QWidget* parent)
    : QWidget(parent), browse_(std::move(browse)), horizontal_(horizontal), state_(state)
{
    barLayout(this, horizontal);
    PanelDecoration::testFrame(this, QStringLiteral("launch.folderbar"));
    connect(&state_, &FloatingLaunchState::changed, this, &FolderBar::refresh);
    connect(browse_.index.get(), &FolderIndex::changed, this, &FolderBar::refresh);
    refresh();
}

void FolderBar::refresh()
{
    const auto kinds = browse_.byKind ? state_.kinds(browse_) : QList<FileCategory>{};
    const auto shown = state_.shownKind(browse_);
    QString signature = QString::number(state_.stack().size()) + QLatin1Char('|') +
                        (shown ? FileCategories::rawValue(*shown) : QString());
    for (FileCategory kind : kinds)
        signature += QLatin1Char('|') + FileCategories::rawValue(kind) + QLatin1Char('=') +
                     QString::number(browse_.index->count(kind));
    if (signature == shown_ && layout()->count() > 0)
        return;
    shown_ = signature;
    emptyBar(this);
    auto* box = static_cast<QBoxLayout*>(layout());
    FloatingLaunchState* s = &state_;
    box->addWidget(new CollectionCapsule(
        state_.stack().size() > 1 ? QStringLiteral("Back") : QStringLiteral("My Files & Folders"),
        QStringLiteral("chevron.left"), std::nullopt, false, !horizontal_,
        QStringLiteral("Back (⌫)"),
        [s] {
            QMetaObject::invokeMethod(
                s, [s] { s->back(); }, Qt::QueuedConnection);
        },
        this));
    auto* title = new QLabel(this);
    title->setTextFormat(Qt::PlainText);
    QFont font = PanelDecoration::calloutFont();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setContentsMargins(12, 0, 12, 0);
    title->setFixedHeight(32);
    title->setTextFormat(Qt::PlainText); // a folder's name is never markup
    const QString name = QFileInfo(browse_.url).fileName();
    const int width = horizontal_ ? 220 : 212;
    title->setText(QFontMetrics(font).elidedText(name, Qt::ElideMiddle, width - 24));
    title->setAlignment(horizontal_ ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    if (horizontal_)
        title->setMaximumWidth(220);
    PanelDecoration::surface(title, {16, 0.35});
    box->addWidget(title);
    for (FileCategory kind : kinds) {
        box->addWidget(new CollectionCapsule(
            FileCategories::title(kind), kindSymbol(kind), browse_.index->count(kind),
            shown == kind, !horizontal_, std::nullopt,
            [s, kind] {
                QMetaObject::invokeMethod(
                    s, [s, kind] { s->setKind(kind); }, Qt::QueuedConnection);
            },
            this));
    }
    resized(this);
}

// FolderGallery ------------------------------------------------------------------------------

FolderGallery::FolderGallery(FloatingLaunchState::Browse browse, bool horizontal,
                             FloatingLaunchState& state, FloatingCollectionLayout* layout,
                             QWidget* parent)
    : QWidget(parent), browse_(std::move(browse)), horizontal_(horizontal), state_(state),
      layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(browse_.index.get(), &FolderIndex::changed, this, &FolderGallery::refresh);
    connect(&state_, &FloatingLaunchState::changed, this, &FolderGallery::refresh);
    refresh();
}

QList<FileEntry> FolderGallery::shownEntries() const
{
    if (!browse_.byKind)
        return browse_.index->entries();
    const auto kind = state_.shownKind(browse_);
    return kind ? browse_.index->entries(*kind) : QList<FileEntry>{};
}

void FolderGallery::refresh()
{
    const QString name = QFileInfo(browse_.url).fileName();
    const Content next = browse_.index->content(!shownEntries().isEmpty());
    const auto token = QVariant(QStringLiteral("%1|%2")
                                    .arg(state_.scrollRequest())
                                    .arg(state_.shownKind(browse_)
                                             ? FileCategories::rawValue(*state_.shownKind(browse_))
                                             : QString()));
    if (next == Content::cards && content_ == Content::cards && shown_) {
        entries_ = shownEntries();
        showAgain(shown_, entries_, token);
        return;
    }
    if (next == content_ && shown_)
        return;
    content_ = next;
    QWidget* made = nullptr;
    switch (next) {
    case Content::reading:
        made = new MessageCard(QStringLiteral("hourglass"),
                               QStringLiteral("Reading ") + name + QStringLiteral("…"));
        break;
    case Content::denied: {
        auto index = browse_.index;
        made = new PermissionCard(name, [index] { index->rescan(); });
        break;
    }
    case Content::missing:
        made = new MessageCard(QStringLiteral("questionmark.folder"),
                               name + QStringLiteral(" isn't there any more"), browse_.url);
        break;
    case Content::empty:
        made = new MessageCard(QStringLiteral("folder"), QStringLiteral("Nothing in ") + name,
                               browse_.byKind ? std::optional<QString>(QStringLiteral(
                                                    "No files of the kinds Kavo Launch shows."))
                                              : std::nullopt);
        break;
    case Content::cards: {
        entries_ = shownEntries();
        FloatingLaunchState* state = &state_;
        made = fileStrip(
            entries_, horizontal_, token,
            [state](const FileEntry& entry) {
                if (entry.category == FileCategory::folders)
                    QMetaObject::invokeMethod(
                        state, [state, path = entry.path()] { state->browse(path, false); },
                        Qt::QueuedConnection);
                else
                    LaunchCards::open(*state, entry, false, false);
            },
            std::nullopt, layout_, this);
        break;
    }
    }
    replaceShown(this, shown_, made);
}

// RecentsBar ---------------------------------------------------------------------------------

RecentsBar::RecentsBar(bool horizontal, FloatingLaunchState& state, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), state_(state)
{
    barLayout(this, horizontal);
    PanelDecoration::testFrame(this, QStringLiteral("launch.recentsbar"));
    connect(&state_, &FloatingLaunchState::changed, this, &RecentsBar::refresh);
    refresh();
}

void RecentsBar::refresh()
{
    RecentDocuments& recents = state_.recents();
    const auto shown = state_.shownRecentKind();
    QString signature = RecentRanges::rawValue(recents.range()) + QLatin1Char('|') +
                        QString::number(recents.entries().size()) + QLatin1Char('|') +
                        (shown ? FileCategories::rawValue(*shown) : QString());
    for (FileCategory kind : recents.presentKinds())
        signature += QLatin1Char('|') + FileCategories::rawValue(kind) + QLatin1Char('=') +
                     QString::number(recents.count(kind));
    if (signature == shown_ && layout()->count() > 0)
        return;
    shown_ = signature;
    emptyBar(this);
    auto* box = static_cast<QBoxLayout*>(layout());
    FloatingLaunchState* s = &state_;
    box->addWidget(new CollectionCapsule(
        QStringLiteral("All"), QStringLiteral("square.stack"), int(recents.entries().size()),
        !shown, !horizontal_,
        QStringLiteral("All documents opened in the ") +
            RecentRanges::title(recents.range()).toLower(),
        [s] {
            QMetaObject::invokeMethod(
                s, [s] { s->setRecentKind(std::nullopt); }, Qt::QueuedConnection);
        },
        this));
    for (FileCategory kind : recents.presentKinds()) {
        box->addWidget(new CollectionCapsule(
            FileCategories::title(kind), kindSymbol(kind), recents.count(kind), shown == kind,
            !horizontal_, std::nullopt,
            [s, kind] {
                QMetaObject::invokeMethod(
                    s, [s, kind] { s->setRecentKind(kind); }, Qt::QueuedConnection);
            },
            this));
    }
    resized(this);
}

// RecentsGallery -----------------------------------------------------------------------------

RecentsGallery::RecentsGallery(bool horizontal, FloatingLaunchState& state,
                               FloatingCollectionLayout* layout, QWidget* parent)
    : QWidget(parent), horizontal_(horizontal), state_(state), layout_(layout)
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    connect(&state_, &FloatingLaunchState::changed, this, &RecentsGallery::refresh);
    refresh();
}

void RecentsGallery::refresh()
{
    RecentDocuments& recents = state_.recents();
    const auto shownKind = state_.shownRecentKind();
    Content next = Content::searching;
    switch (recents.status()) {
    case RecentDocuments::Status::idle:
    case RecentDocuments::Status::searching:
        next = Content::searching;
        break;
    case RecentDocuments::Status::unavailable:
        next = Content::unavailable;
        break;
    case RecentDocuments::Status::ready:
        next = recents.entries(shownKind).isEmpty() ? Content::empty : Content::cards;
        break;
    }
    const QVariant token = QStringLiteral("%1|%2|%3")
                               .arg(state_.scrollRequest())
                               .arg(shownKind ? FileCategories::rawValue(*shownKind) : QString(),
                                    RecentRanges::rawValue(recents.range()));
    if (next == Content::cards && content_ == Content::cards && shown_) {
        entries_ = recents.entries(shownKind);
        showAgain(shown_, entries_, token);
        return;
    }
    if (next == content_ && shown_)
        return;
    content_ = next;
    const QString range = RecentRanges::title(recents.range()).toLower();
    QWidget* made = nullptr;
    switch (next) {
    case Content::searching:
        made = new MessageCard(QStringLiteral("hourglass"),
                               QStringLiteral("Finding recent documents…"));
        break;
    case Content::unavailable:
        made = new MessageCard(
            QStringLiteral("magnifyingglass"), QStringLiteral("Recent Documents isn't available"),
            QStringLiteral("Your desktop's list of recently opened files couldn't be read. "
                           "Recent Documents relies on that record of when files were opened."));
        break;
    case Content::empty:
        made = new MessageCard(
            QStringLiteral("clock"), QStringLiteral("Nothing opened in the ") + range,
            QStringLiteral(
                "Kavo Launch shows what your desktop's list of recently opened files recorded as "
                "opened. Files that programs don't record can't appear. Choose a longer range in "
                "Settings."),
            QStringLiteral("Kavo Launch Settings"),
            [] { FloatingTools::openSettings(FloatingToolID::kavoLaunch); });
        break;
    case Content::cards: {
        entries_ = recents.entries(shownKind);
        FloatingLaunchState* state = &state_;
        made = fileStrip(
            entries_, horizontal_, token,
            [state](const FileEntry& entry) { LaunchCards::open(*state, entry, false, false); },
            QStringLiteral("Opened"), layout_, this);
        break;
    }
    }
    replaceShown(this, shown_, made);
}

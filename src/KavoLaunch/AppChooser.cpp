#include "KavoLaunch/AppChooser.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "KavoLaunch/AppIconLoader.h"
#include "Platform/Applications.h"
#include "Platform/Bundle.h"
#include "Platform/Platform.h"
#include "Platform/WorkerPool.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace AppChooser {

bool offers(const Platform::DesktopEntry& entry, const Self& self)
{
    if (entry.name.trimmed().isEmpty() || !entry.shownInChooser || entry.sessionPart ||
        entry.missing || !entry.startError.isEmpty())
        return false;
    if (!self.entryID.isEmpty() && entry.id == self.entryID)
        return false;
    // A copy of the app's entry under another name still starts the app.
    if (!self.program.isEmpty()) {
        const auto words = Platform::DesktopEntries::splitExec(entry.exec);
        if (words && !words->isEmpty() && QFileInfo(words->first()).fileName() == self.program)
            return false;
    }
    return true;
}

QList<Platform::DesktopEntry> offered(QList<Platform::DesktopEntry> entries, const Self& self)
{
    entries.removeIf([&self](const Platform::DesktopEntry& e) { return !offers(e, self); });
    // One key per name, not a collation per comparison: a long list sorts in a blink.
    QCollator collator;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(entries.size()));
    for (const Platform::DesktopEntry& e : std::as_const(entries))
        keys.push_back(collator.sortKey(e.name));
    std::vector<qsizetype> order(size_t(entries.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](qsizetype a, qsizetype b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    QList<Platform::DesktopEntry> sorted;
    sorted.reserve(entries.size());
    for (qsizetype i : order)
        sorted.append(std::move(entries[i]));
    return sorted;
}

Self self()
{
    Self s;
    if (const auto id = Platform::bundle().identifier())
        s.entryID = *id + QStringLiteral(".desktop");
    s.program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return s;
}

} // namespace AppChooser

namespace {

// Not Qt's global pool: painting on the main thread waits for every job in that one.
Platform::WorkerPool& readerPool()
{
    static auto* pool = new Platform::WorkerPool({1, 2, std::chrono::milliseconds(3000)});
    return *pool;
}

} // namespace

AppChooserModel::AppChooserModel(int iconPixels, qreal devicePixelRatio, QObject* parent)
    : QAbstractListModel(parent), iconPixels_(iconPixels), ratio_(devicePixelRatio)
{}

void AppChooserModel::setEntries(QList<Platform::DesktopEntry> entries)
{
    beginResetModel();
    entries_ = std::move(entries);
    ++generation_;
    asked_.clear();
    icons_.clear();
    endResetModel();
}

int AppChooserModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant AppChooserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= entries_.size())
        return {};
    const Platform::DesktopEntry& entry = entries_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return entry.name;
    case Qt::UserRole:
        return entry.path;
    case Qt::DecorationRole:
        if (const auto it = icons_.constFind(index.row()); it != icons_.constEnd())
            return *it;
        askIcon(index.row());
        return {};
    default:
        return {};
    }
}

void AppChooserModel::askIcon(int row) const
{
    const QString& icon = entries_.at(row).icon;
    if (icon.isEmpty() || asked_.contains(row))
        return;
    asked_.insert(row);
    // The icon file may be anything: it is read off the main thread and comes back later.
    auto* self = const_cast<AppChooserModel*>(this);
    AppIconLoader::shared().request(
        icon, iconPixels_, self, [self, row, generation = generation_](const QImage& image) {
            if (generation != self->generation_ || image.isNull() || row >= self->entries_.size())
                return;
            QPixmap pixmap = QPixmap::fromImage(image);
            pixmap.setDevicePixelRatio(self->ratio_);
            self->icons_.insert(row, QIcon(pixmap));
            const QModelIndex changed = self->index(row);
            emit self->dataChanged(changed, changed, {Qt::DecorationRole});
        });
}

QString AppChooser::misnamedNote(int count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral("1 app is not listed: the name of its entry file is not UTF-8.");
    return QStringLiteral("%1 apps are not listed: the names of their entry files are not UTF-8.")
        .arg(count);
}

AppChooserDialog::AppChooserDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Fave Apps"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Choose apps for Fave Apps"), this));
    list_ = new QListView(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height: the view measures one row, not every one.
    list_->setUniformItemSizes(true);
    const qreal ratio = list_->devicePixelRatioF();
    const int side = list_->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list_);
    list_->setIconSize(QSize(side, side));
    model_ = new AppChooserModel(AppIconLoader::pixelsFor(side, ratio), ratio, this);
    list_->setModel(model_);
    layout->addWidget(list_);
    // Such entries are in no list at all; the line says the chooser is short of them.
    misnamed_ = new QLabel(this);
    misnamed_->setTextFormat(Qt::PlainText);
    misnamed_->setWordWrap(true);
    misnamed_->hide();
    floatingTestFrame(misnamed_, QStringLiteral("launch.chooser.misnamed"));
    layout->addWidget(misnamed_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(QStringLiteral("Add"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 520);

    QPointer<AppChooserDialog> guard(this);
    readerPool().start([read = Platform::applications().entriesReader(), self = AppChooser::self(),
                        folders = Platform::applications().folders(), guard] {
        QList<Platform::DesktopEntry> entries = AppChooser::offered(read(), self);
        const int misnamed = Platform::DesktopEntries::misnamedEntryFiles(folders);
        QMetaObject::invokeMethod(
            qApp,
            [guard, entries = std::move(entries), misnamed]() mutable {
                if (!guard)
                    return;
                guard->misnamed_->setText(AppChooser::misnamedNote(misnamed));
                guard->misnamed_->setVisible(misnamed > 0);
                guard->model_->setEntries(std::move(entries));
                guard->loaded_ = true;
                emit guard->loaded();
            },
            Qt::QueuedConnection);
    });
}

QStringList AppChooserDialog::chosenPaths() const
{
    QModelIndexList rows = list_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& row : std::as_const(rows))
        paths << row.data(Qt::UserRole).toString();
    return paths;
}

#include "KavoLaunch/KavoLaunchSettings.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/CloseAfterUse.h"
#include "Floating/Pieces/SettingsSections.h"
#include "KavoLaunch/AppIconLoader.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoLaunch/MyFilesSyncDriver.h"
#include "KavoLaunch/RecentDocuments.h"
#include "Platform/Applications.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QStringList KavoLaunchChooser::choose(bool apps)
{
    return LaunchFavorites::openPanel(apps);
}

namespace {

QToolButton* iconButton(const QString& themeIcon, const QString& fallback, const QString& help,
                        QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    const QIcon icon = Platform::symbols().freedesktopIcon(themeIcon);
    if (icon.isNull())
        button->setText(fallback);
    else
        button->setIcon(icon);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

QLabel* iconLabel(const QString& path, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    label->setPixmap(icon.pixmap(20, 20));
    label->setFixedSize(20, 20);
    return label;
}

// An app's icon, read off the main thread: the label stays empty until it is in (or when none
// can be read).
QLabel* appIconLabel(const QString& icon, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(20, 20);
    if (icon.isEmpty())
        return label;
    const qreal ratio = label->devicePixelRatioF();
    QPointer<QLabel> guard(label);
    AppIconLoader::shared().request(
        icon, AppIconLoader::pixelsFor(20, ratio), label, [guard, ratio](const QImage& image) {
            if (!guard || image.isNull())
                return;
            QPixmap pixmap = QPixmap::fromImage(
                image.scaled(QSize(20, 20) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            pixmap.setDevicePixelRatio(ratio);
            guard->setPixmap(pixmap);
        });
    return label;
}

QWidget* listBox(QWidget* parent)
{
    auto* list = new QWidget(parent);
    auto* box = new QVBoxLayout(list);
    box->setContentsMargins(0, 0, 0, 0);
    return list;
}

} // namespace

KavoLaunchSettings::KavoLaunchSettings(LaunchFavorites& favorites, FloatingLaunchState& launch,
                                       std::function<QWidget*()> floatingSection, QWidget* parent)
    : QWidget(parent), favorites_(favorites), launch_(launch)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Kavo Launch"),
        QStringLiteral("Off removes Kavo Launch (Fave Apps, My Files & Folders, Recent Documents) "
                       "from Tolvane's navigation and closes it if it's open."),
        SettingsSections::Help::tooltip, [this] { return launch_.isEnabled(); },
        [this](bool on) { launch_.setEnabled(on); }, &sections_);
    enable_->setChecked(launch_.isEnabled());
    auto* module = sections_.constLast();
    closeAfterUse_ = CloseAfterUse::settingsSwitch(
        FloatingToolID::kavoLaunch,
        QStringLiteral("Close Kavo Launch after opening or dragging out an item"),
        QStringLiteral(
            "On: Kavo Launch closes once you launch an app, open a file or drag one out of it. "
            "Opening a folder to browse it keeps it open. Off: it stays open until you close it."),
        module);
    module->layout()->addWidget(closeAfterUse_);

    SettingsSections::addFloating(column, this, floatingSection, &sections_);

    auto* appsGroup = new QGroupBox(QStringLiteral("Fave Apps"), this);
    auto* appsColumn = new QVBoxLayout(appsGroup);
    apps_ = listBox(appsGroup);
    appsColumn->addWidget(apps_);
    auto* addApps = new QPushButton(QStringLiteral("Add Apps…"), appsGroup);
    connect(addApps, &QPushButton::clicked, this, [this] {
        const QStringList chosen = choose(true);
        if (!chosen.isEmpty())
            favorites_.addApps(chosen);
    });
    appsColumn->addWidget(addApps, 0, Qt::AlignLeft);
    column->addWidget(appsGroup);
    sections_.append(appsGroup);

    auto* itemsGroup =
        new QGroupBox(SettingsSections::literal(QStringLiteral("My Files & Folders")), this);
    auto* itemsColumn = new QVBoxLayout(itemsGroup);
    items_ = listBox(itemsGroup);
    itemsColumn->addWidget(items_);
    auto* addItems = new QPushButton(QStringLiteral("Add Files or Folders…"), itemsGroup);
    connect(addItems, &QPushButton::clicked, this, [this] {
        const QStringList chosen = choose(false);
        if (!chosen.isEmpty())
            favorites_.addItems(chosen);
    });
    itemsColumn->addWidget(addItems, 0, Qt::AlignLeft);
    column->addWidget(itemsGroup);
    sections_.append(itemsGroup);

    auto* cloudGroup = new QGroupBox(QStringLiteral("Cloud Folders"), this);
    auto* cloudColumn = new QVBoxLayout(cloudGroup);
    cloudColumn->addWidget(SettingsSections::helpText(
        QStringLiteral("Favourites inside these synced folders follow you to your other "
                       "computers. Give a folder the same name on every computer."),
        cloudGroup));
    cloud_ = listBox(cloudGroup);
    cloudColumn->addWidget(cloud_);
    auto* addCloud = new QPushButton(QStringLiteral("Add Cloud Folder…"), cloudGroup);
    connect(addCloud, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QStringLiteral("Choose a synced folder"), QString(),
            QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        if (folder.isEmpty())
            return;
        bool ok = false;
        const QString name = QInputDialog::getText(
            this, QStringLiteral("Cloud Folder"), QStringLiteral("Name on every computer:"),
            QLineEdit::Normal, QFileInfo(folder).fileName(), &ok);
        if (!ok || name.trimmed().isEmpty())
            return;
        auto folders = CloudLocation::cloudFolders();
        folders.append({name.trimmed(), folder});
        MyFilesSyncDriver::setCloudFolders(folders);
        refreshCloud();
    });
    cloudColumn->addWidget(addCloud, 0, Qt::AlignLeft);
    column->addWidget(cloudGroup);
    sections_.append(cloudGroup);

    auto* recentsGroup = new QGroupBox(QStringLiteral("Recent Documents"), this);
    auto* recentsColumn = new QVBoxLayout(recentsGroup);
    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel(QStringLiteral("Time range"), recentsGroup));
    range_ = new QComboBox(recentsGroup);
    for (RecentRange range : RecentRanges::all())
        range_->addItem(RecentRanges::title(range), RecentRanges::rawValue(range));
    range_->setCurrentIndex(int(RecentRanges::all().indexOf(launch_.recents().range())));
    connect(range_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < RecentRanges::all().size())
            launch_.recents().setRange(RecentRanges::all()[index]);
    });
    rangeRow->addWidget(range_);
    rangeRow->addStretch();
    recentsColumn->addLayout(rangeRow);
    recentsColumn->addWidget(SettingsSections::helpText(
        QStringLiteral("Uses what your desktop's list of recently opened files recorded as opened, "
                       "newest first — not when files were changed. Files that programs don't "
                       "record can't appear."),
        recentsGroup));
    column->addWidget(recentsGroup);
    sections_.append(recentsGroup);
    column->addStretch(1);

    connect(&favorites_, &LaunchFavorites::appsChanged, this, &KavoLaunchSettings::refreshApps);
    connect(&favorites_, &LaunchFavorites::itemsChanged, this, &KavoLaunchSettings::refreshItems);
    connect(&launch_, &FloatingLaunchState::changed, this, [this] {
        const QSignalBlocker blocker(enable_);
        enable_->setChecked(launch_.isEnabled());
        const QSignalBlocker rangeBlocker(range_);
        range_->setCurrentIndex(int(RecentRanges::all().indexOf(launch_.recents().range())));
    });
    refreshApps();
    refreshItems();
    refreshCloud();
}

QStringList KavoLaunchSettings::sectionTitles() const
{
    QStringList titles;
    for (const QGroupBox* box : sections_)
        titles.append(box->title());
    return titles;
}

QStringList KavoLaunchSettings::choose(bool apps) const
{
    return KavoLaunchChooser::current().choose(apps);
}

void KavoLaunchSettings::refreshApps()
{
    LookHelpers::empty(apps_->layout(), LookHelpers::Removal::later);
    const QList<FaveApp> apps = favorites_.apps();
    if (apps.isEmpty()) {
        auto* none = SettingsSections::helpText(QStringLiteral("No apps yet."), apps_);
        none->setObjectName(QStringLiteral("noApps"));
        apps_->layout()->addWidget(none);
        return;
    }
    for (int i = 0; i < apps.size(); ++i) {
        const FaveApp app = apps[i];
        auto* row = new QWidget(apps_);
        row->setObjectName(QStringLiteral("appRow"));
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        QString name = QFileInfo(app.path).fileName().remove(QStringLiteral(".desktop"));
        QString icon;
        if (const auto entry = AppActions::entry(app)) {
            name = entry->name;
            icon = entry->icon;
        }
        box->addWidget(appIconLabel(icon, row));
        auto* label = new QLabel(name, row);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("name"));
        box->addWidget(label);
        box->addStretch();
        auto* up = iconButton(QStringLiteral("go-up"), QStringLiteral("↑"),
                              QStringLiteral("Move earlier"), row);
        up->setEnabled(i > 0);
        connect(up, &QToolButton::clicked, this, [this, app, i] {
            QMetaObject::invokeMethod(
                this, [this, app, i] { favorites_.moveApp(app.path, i - 1); },
                Qt::QueuedConnection);
        });
        auto* down = iconButton(QStringLiteral("go-down"), QStringLiteral("↓"),
                                QStringLiteral("Move later"), row);
        down->setEnabled(i + 1 < apps.size());
        connect(down, &QToolButton::clicked, this, [this, app, i] {
            QMetaObject::invokeMethod(
                this, [this, app, i] { favorites_.moveApp(app.path, i + 1); },
                Qt::QueuedConnection);
        });
        auto* remove = iconButton(QStringLiteral("list-remove"), QStringLiteral("−"),
                                  QStringLiteral("Remove from Fave Apps"), row);
        connect(remove, &QToolButton::clicked, this, [this, app] {
            QMetaObject::invokeMethod(
                this, [this, app] { favorites_.removeApp(app.path); }, Qt::QueuedConnection);
        });
        box->addWidget(up);
        box->addWidget(down);
        box->addWidget(remove);
        apps_->layout()->addWidget(row);
    }
}

void KavoLaunchSettings::refreshItems()
{
    LookHelpers::empty(items_->layout(), LookHelpers::Removal::later);
    for (const FavoriteItem& item : favorites_.items()) {
        auto* row = new QWidget(items_);
        row->setObjectName(QStringLiteral("itemRow"));
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(iconLabel(item.path, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name = new QLabel(QFileInfo(item.path).fileName(), row);
        name->setTextFormat(Qt::PlainText);
        name->setObjectName(QStringLiteral("name"));
        texts->addWidget(name);
        auto* path = new QLabel(row);
        path->setTextFormat(Qt::PlainText);
        path->setObjectName(QStringLiteral("path"));
        QFont caption = path->font();
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        path->setFont(caption);
        path->setText(QFontMetrics(caption).elidedText(item.path, Qt::ElideMiddle, 360));
        path->setToolTip(Platform::plainToolTip(item.path));
        texts->addWidget(path);
        box->addLayout(texts);
        box->addStretch();
        if (QFileInfo(item.path).isDir()) {
            auto* byKind = new QCheckBox(QStringLiteral("Browse by kind"), row);
            byKind->setChecked(item.browseByKind);
            connect(byKind, &QCheckBox::toggled, this, [this, path = item.path](bool on) {
                QMetaObject::invokeMethod(
                    this, [this, path, on] { favorites_.setBrowseByKind(path, on); },
                    Qt::QueuedConnection);
            });
            box->addWidget(byKind);
        }
        auto* remove = iconButton(QStringLiteral("list-remove"), QStringLiteral("−"),
                                  QStringLiteral("Remove from My Files & Folders"), row);
        connect(remove, &QToolButton::clicked, this, [this, path = item.path] {
            QMetaObject::invokeMethod(
                this, [this, path] { favorites_.removeItem(path); }, Qt::QueuedConnection);
        });
        box->addWidget(remove);
        items_->layout()->addWidget(row);
    }
}

void KavoLaunchSettings::refreshCloud()
{
    LookHelpers::empty(cloud_->layout(), LookHelpers::Removal::later);
    const auto folders = CloudLocation::cloudFolders();
    for (qsizetype i = 0; i < folders.size(); ++i) {
        auto* row = new QWidget(cloud_);
        row->setObjectName(QStringLiteral("cloudRow"));
        auto* box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(folders[i].name, row);
        name->setTextFormat(Qt::PlainText);
        box->addWidget(name);
        auto* path = new QLabel(folders[i].path, row);
        path->setTextFormat(Qt::PlainText);
        path->setEnabled(false);
        box->addWidget(path);
        box->addStretch();
        auto* remove = iconButton(QStringLiteral("list-remove"), QStringLiteral("−"),
                                  QStringLiteral("Remove from Cloud Folders"), row);
        connect(remove, &QToolButton::clicked, this, [this, i] {
            QMetaObject::invokeMethod(
                this,
                [this, i] {
                    auto list = CloudLocation::cloudFolders();
                    if (i < list.size())
                        list.removeAt(i);
                    MyFilesSyncDriver::setCloudFolders(list);
                    refreshCloud();
                },
                Qt::QueuedConnection);
        });
        box->addWidget(remove);
        cloud_->layout()->addWidget(row);
    }
}

#include "KavoList/KavoListSettings.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Pieces/SettingsSections.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListSync.h"
#include "KavoList/TextExpansionMonitor.h"
#include "KavoListKit/KavoListSyncRecords.h"

#include "Floating/Look/Theme.h"
#include "Platform/Pasteboard.h"
#include "Platform/RegularFile.h"
#include "Platform/Symbols.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Far above any picture a snippet holds; a file only has to be a regular one.
constexpr qint64 pictureReadLimit = 1'000'000'000;

QGroupBox* section(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    new QVBoxLayout(box);
    return box;
}

} // namespace

// The content of a row: takes a pasted or dropped picture in place of the phrase, and shows
// the drop highlight while a picture is dragged over it.
class ReplacementContentField final : public QWidget {
public:
    explicit ReplacementContentField(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }
    std::function<void(const KavoListSettings::Picture&)> onPicture;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!event->mimeData() || !KavoListSettings::picture(*event->mimeData())) {
            event->ignore();
            return;
        }
        setTargeted(true);
        event->acceptProposedAction();
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { setTargeted(false); }
    void dropEvent(QDropEvent* event) override
    {
        setTargeted(false);
        const auto dropped =
            event->mimeData() ? KavoListSettings::picture(*event->mimeData()) : std::nullopt;
        if (dropped && onPicture)
            onPicture(*dropped);
        event->acceptProposedAction();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // A picture pasted over the row's area (its fields paste text themselves).
        if (event->matches(QKeySequence::Paste)) {
            if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData()) {
                if (const auto pasted = KavoListSettings::picture(*mime); pasted && onPicture) {
                    onPicture(*pasted);
                    return;
                }
            }
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!targeted_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = ThemeStore::shared().theme().accent();
        fill.setAlphaF(0.12f);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(shape, fill);
    }

private:
    void setTargeted(bool on)
    {
        targeted_ = on;
        layout()->setContentsMargins(on ? 4 : 0, on ? 2 : 0, on ? 4 : 0, on ? 2 : 0);
        update();
    }
    bool targeted_ = false;
};

KavoListSettings::KavoListSettings(KavoListModel& model, KavoListSync& sync, Options options,
                                   QWidget* parent)
    : QWidget(parent), model_(model), sync_(sync), options_(std::move(options))
{
    auto* column = new QVBoxLayout(this);

    enable_ = SettingsSections::addModule(
        column, this, QStringLiteral("Enable Kavo List"),
        QStringLiteral(
            "Off stops shortcut expansion entirely, not just its place in Tolvane's navigation."),
        SettingsSections::Help::tooltip, [this] { return model_.isEnabled(); },
        [this](bool on) {
            model_.setEnabled(on);
            if (options_.applyModuleVisibility)
                options_.applyModuleVisibility();
        },
        nullptr);
    enable_->setChecked(model_.isEnabled());

    access_ = new QGroupBox(this);
    auto* accessColumn = new QVBoxLayout(access_);
    auto* notice = new QLabel(
        QString::fromUtf8("⚠ Turn on Accessibility for Tolvane so expansions can fire in other "
                          "apps."),
        access_);
    notice->setWordWrap(true);
    notice->setForegroundRole(QPalette::PlaceholderText);
    accessColumn->addWidget(notice);
    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("Open Accessibility Settings"), access_);
    connect(open, &QPushButton::clicked, this,
            [] { TextExpansionMonitor::openAccessibilitySettings(); });
    auto* request = new QPushButton(QStringLiteral("Request Access"), access_);
    connect(request, &QPushButton::clicked, this, [] { TextExpansionMonitor::requestAccess(); });
    buttons->addWidget(open);
    buttons->addWidget(request);
    buttons->addStretch(1);
    accessColumn->addLayout(buttons);
    column->addWidget(access_);

    auto* expansions = section(QStringLiteral("Expansions"), this);
    rowsHolder_ = new QWidget(expansions);
    new QVBoxLayout(rowsHolder_);
    rowsHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    expansions->layout()->addWidget(rowsHolder_);
    add_ = new QPushButton(QString::fromUtf8("+ Add something…"), expansions);
    connect(add_, &QPushButton::clicked, this,
            [this] { model_.add(TextReplacement::text(QString(), QString(), QDateTime())); });
    expansions->layout()->addWidget(add_);
    column->addWidget(expansions);

    auto* syncBox = section(QStringLiteral("Sync"), this);
    auto* capRow = new QFormLayout;
    sizeCap_ = new QComboBox(syncBox);
    for (int choice : KavoListSyncPolicy::sizeCapChoicesMB)
        sizeCap_->addItem(sizeCapText(choice), choice);
    // A cap set by hand outside the offered ones is shown as it is.
    if (sizeCap_->findData(sync_.syncSizeCapMB()) < 0)
        sizeCap_->addItem(sizeCapText(sync_.syncSizeCapMB()), sync_.syncSizeCapMB());
    sizeCap_->setCurrentIndex(sizeCap_->findData(sync_.syncSizeCapMB()));
    sizeCap_->setToolTip(QString::fromUtf8(
        "A replacement's image over this size still works fine on this device — it just isn't "
        "put in the sync folder for your other devices to see."));
    connect(sizeCap_, &QComboBox::activated, this,
            [this](int index) { sync_.setSyncSizeCapMB(sizeCap_->itemData(index).toInt()); });
    capRow->addRow(QStringLiteral("Size cap"), sizeCap_);
    static_cast<QVBoxLayout*>(syncBox->layout())->addLayout(capRow);
    column->addWidget(syncBox);

    if (options_.privacySection) {
        options_.privacySection->setParent(this);
        column->addWidget(options_.privacySection);
    }
    column->addStretch(1);

    connect(&model_, &KavoListModel::changed, this, [this] {
        if (!editing_)
            rebuildRows();
        enable_->setChecked(model_.isEnabled());
    });
    connect(&model_, &KavoListModel::accessibilityGrantedChanged, this,
            &KavoListSettings::refreshAccess);
    rebuildRows();
    model_.checkAccessibility();
    refreshAccess();
}

void KavoListSettings::refreshAccess()
{
    access_->setVisible(!model_.accessibilityGranted());
}

QLineEdit* KavoListSettings::shortcutField(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].shortcut.data() : nullptr;
}

QLineEdit* KavoListSettings::phraseField(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].phrase.data() : nullptr;
}

QPushButton* KavoListSettings::deleteButton(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].remove.data() : nullptr;
}

void KavoListSettings::rebuildRows()
{
    auto* layout = rowsHolder_->layout();
    LookHelpers::empty(layout, LookHelpers::Removal::now);
    rows_.clear();
    // Oldest first, so a new row appears at the end.
    QList<TextReplacement> items = model_.items();
    std::stable_sort(items.begin(), items.end(),
                     [](const TextReplacement& a, const TextReplacement& b) {
                         return a.createdAt < b.createdAt;
                     });
    for (const TextReplacement& item : items) {
        auto* rowWidget = new QWidget(rowsHolder_);
        auto* row = new QHBoxLayout(rowWidget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* shortcut = new QLineEdit(item.shortcut, rowWidget);
        shortcut->setPlaceholderText(QStringLiteral("Shortcut"));
        shortcut->setFixedWidth(100);
        row->addWidget(shortcut);
        row->addWidget(new QLabel(QString::fromUtf8("→"), rowWidget));
        auto* content = new ReplacementContentField(rowWidget);
        auto* contentRow = new QHBoxLayout(content);
        contentRow->setContentsMargins(0, 0, 0, 0);
        Row entry{shortcut, nullptr, nullptr, nullptr, nullptr, nullptr, item.storeRow};
        const int index = int(rows_.size());
        const QImage picture = item.kind == ReplacementKind::image && item.imageData
                                   ? QImage::fromData(*item.imageData)
                                   : QImage();
        const QColor secondary = palette().color(QPalette::PlaceholderText);
        if (!picture.isNull()) {
            contentRow->setSpacing(8);
            auto* thumbnail = new QLabel(content);
            thumbnail->setFixedSize(44, 44);
            thumbnail->setAlignment(Qt::AlignCenter);
            thumbnail->setPixmap(QPixmap::fromImage(
                picture.scaled(44, 44, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            contentRow->addWidget(thumbnail);
            contentRow->addStretch(1);
            entry.choose = new QPushButton(QString::fromUtf8("Choose…"), content);
            entry.choose->setFlat(true);
            connect(entry.choose, &QPushButton::clicked, this, [this, index] {
                QTimer::singleShot(0, this, [this, index] { chooseImage(index); });
            });
            contentRow->addWidget(entry.choose);
            entry.removeImage = new QPushButton(content);
            entry.removeImage->setFlat(true);
            entry.removeImage->setIcon(QIcon(Platform::symbolPixmap(
                QStringLiteral("xmark.circle.fill"), QSize(14, 14), secondary)));
            entry.removeImage->setToolTip(
                QStringLiteral("Remove the image and type a phrase instead"));
            connect(entry.removeImage, &QPushButton::clicked, this, [this, index] {
                QTimer::singleShot(0, this, [this, index] { removeImage(index); });
            });
            contentRow->addWidget(entry.removeImage);
        } else {
            contentRow->setSpacing(4);
            entry.phrase = new QLineEdit(item.phrase, content);
            entry.phrase->setPlaceholderText(QStringLiteral("Phrase"));
            contentRow->addWidget(entry.phrase, 1);
            entry.photo = new QPushButton(content);
            entry.photo->setFlat(true);
            entry.photo->setIcon(
                QIcon(Platform::symbolPixmap(QStringLiteral("photo"), QSize(14, 14), secondary)));
            entry.photo->setToolTip(
                QString::fromUtf8("Paste, drop, or choose an image instead — a GIF included"));
            connect(entry.photo, &QPushButton::clicked, this, [this, index] {
                QTimer::singleShot(0, this, [this, index] { chooseImage(index); });
            });
            contentRow->addWidget(entry.photo);
        }
        content->onPicture = [this, index](const Picture& dropped) {
            QTimer::singleShot(0, this, [this, index, dropped] { setImage(index, dropped); });
        };
        row->addWidget(content, 1);
        auto* remove = new QPushButton(QString::fromUtf8("−"), rowWidget);
        remove->setToolTip(QStringLiteral("Delete"));
        remove->setFlat(true);
        row->addWidget(remove);
        entry.remove = remove;
        layout->addWidget(rowWidget);
        rows_ << entry;

        const qint64 storeRow = item.storeRow;
        const auto edit = [this, storeRow](const std::function<void(TextReplacement&)>& change) {
            // Typing goes on in the field: the row is not rebuilt under it.
            editing_ = true;
            editRow(storeRow, change);
            editing_ = false;
        };
        connect(shortcut, &QLineEdit::textEdited, this, [edit](const QString& text) {
            edit([&text](TextReplacement& changed) { changed.shortcut = text; });
        });
        if (entry.phrase) {
            connect(entry.phrase, &QLineEdit::textEdited, this, [edit](const QString& text) {
                edit([&text](TextReplacement& changed) { changed.phrase = text; });
            });
        }
        connect(remove, &QPushButton::clicked, this, [this, item] {
            // Recorded for the other devices before the item leaves the store.
            sync_.deleteSyncedCopy(item.id);
            model_.remove(item);
        });
    }
}

void KavoListSettings::editRow(qint64 storeRow, const std::function<void(TextReplacement&)>& change)
{
    for (const TextReplacement& held : model_.items()) {
        if (held.storeRow != storeRow)
            continue;
        TextReplacement changed = held;
        change(changed);
        model_.edit(changed);
        return;
    }
}

QPushButton* KavoListSettings::chooseButton(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].choose.data() : nullptr;
}

QPushButton* KavoListSettings::removeImageButton(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].removeImage.data() : nullptr;
}

QPushButton* KavoListSettings::photoButton(int index) const
{
    return index >= 0 && index < rows_.size() ? rows_[index].photo.data() : nullptr;
}

QString KavoListSettings::imageTypeForFile(const QString& path)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QString type = Platform::PasteboardTypes::typeIdentifier(mime.name());
    // Only the picture types the stores know; anything else is kept as PNG.
    return KavoListTypes::isImageType(type) ? type : KavoListTypes::png;
}

std::optional<KavoListSettings::Picture> KavoListSettings::picture(const QMimeData& mime)
{
    using namespace Platform::PasteboardTypes;
    for (const QString& type : {gif, png, tiff, jpeg}) {
        const QString format = mimeType(type);
        if (mime.hasFormat(format))
            return Picture{mime.data(format), type};
    }
    for (const QString& format : mime.formats()) {
        if (format.startsWith(QLatin1String("image/")))
            return Picture{mime.data(format), typeIdentifier(format)};
    }
    for (const QUrl& url : mime.urls()) {
        if (!url.isLocalFile())
            continue;
        // Only the first file counts.
        const QString path = url.toLocalFile();
        const QMimeType kind = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        if (!kind.name().startsWith(QLatin1String("image/")))
            return std::nullopt;
        const auto file = Platform::RegularFile::read(path, pictureReadLimit);
        if (file.status != Platform::RegularFile::Status::loaded)
            return std::nullopt;
        return Picture{file.bytes, imageTypeForFile(path)};
    }
    return std::nullopt;
}

void KavoListSettings::setImage(int index, const Picture& picture)
{
    if (index < 0 || index >= rows_.size())
        return;
    // A row whose item went meanwhile changes nothing: the item stays deleted.
    editRow(rows_[index].storeRow, [&picture](TextReplacement& changed) {
        if (changed.kind != ReplacementKind::image)
            changed.phrase.clear();
        changed.kind = ReplacementKind::image;
        changed.imageData = picture.bytes;
        changed.imageType = picture.type;
    });
}

void KavoListSettings::chooseImage(int index)
{
    std::optional<QString> path;
    if (options_.chooseImageFile) {
        path = options_.chooseImageFile();
    } else {
        const QString chosen = QFileDialog::getOpenFileName(
            this, QString(), QString(),
            QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff *.heic *.bmp *.webp)"));
        if (!chosen.isEmpty())
            path = chosen;
    }
    if (!path)
        return;
    const auto file = Platform::RegularFile::read(*path, pictureReadLimit);
    if (file.status != Platform::RegularFile::Status::loaded)
        return;
    setImage(index, Picture{file.bytes, imageTypeForFile(*path)});
}

void KavoListSettings::removeImage(int index)
{
    if (index < 0 || index >= rows_.size())
        return;
    editRow(rows_[index].storeRow, [](TextReplacement& changed) {
        changed.kind = ReplacementKind::text;
        changed.imageData.reset();
        changed.imageType.reset();
        changed.phrase.clear();
    });
}

#include "Files/QuickLookSource.h"

#include "Floating/Panels/AppearancePalette.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/SharedUntilQuit.h"
#include "Platform/AppIcons.h"
#include "Platform/Appearance.h"
#include "Platform/FileMetadata.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/Symbols.h"
#include "Platform/Thumbnails.h"

#include "FileKit/RegularFile.h"
#include "Platform/WorkerPool.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

// Images larger than this are not previewed (their type icon shows).
constexpr qint64 maximumImageBytes = 128 * 1024 * 1024;

// What the preview of one file shows, worked out off the main thread.
struct Preview {
    QString path;
    QImage image;
    std::optional<QString> text;
    std::optional<QString> typeIdentifier;
    // The icon of the file's type, for a file that shows neither a picture nor text.
    QImage typeIcon;
    bool isPdf = false;
};

// The side of the type icon in the preview.
constexpr int typeIconPixels = 128;

// The icon themes' index, built by the first preview that shows a type icon (and again when
// the themes were set up otherwise since). The theme folders hold whatever the user's own
// folders do, so the icon is read through FileKit (a named pipe there is refused, never waited
// on) and decoded from its bytes, off the main thread.
QImage typeIconOf(const QString& typeIdentifier, const Platform::AppIcons::Lookup& lookup)
{
    static std::mutex mutex;
    static Platform::AppIcons::Lookup indexed;
    static std::shared_ptr<const Platform::AppIcons::Index> index;
    std::shared_ptr<const Platform::AppIcons::Index> themes;
    {
        const std::lock_guard guard(mutex);
        if (!index || indexed.themeFolders != lookup.themeFolders ||
            indexed.themes != lookup.themes || indexed.pixmapFolders != lookup.pixmapFolders) {
            index = Platform::AppIcons::index(lookup);
            indexed = lookup;
        }
        themes = index;
    }
    return Platform::AppIcons::load(*themes, QString(typeIdentifier).replace(u'/', u'-'),
                                    typeIconPixels)
        .image;
}

Platform::WorkerPool& previewPool()
{
    // Never destroyed: quit does not wait for a read of a stalled disk.
    static auto* pool = new Platform::WorkerPool({1, 2, std::chrono::milliseconds(3000)});
    return *pool;
}

// The first bytes of a regular file, for the text page; none when it is not one.
std::optional<QByteArray> firstBytes(const QString& path, qint64 count)
{
    const int fd = FileKit::openRegular(path, FileKit::Links::follow);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    ::close(fd);
    bytes.truncate(filled);
    return bytes;
}

// What the preview shows of the file at `path`, whose kind and type the caller looked up: the
// reading and decoding, which any thread may do (nothing here but FileKit and the decoder).
Preview readPicture(const QString& path, const QSize& area, bool isRegular,
                    const std::optional<Platform::ContentType>& type)
{
    Preview preview;
    preview.path = path;
    if (type)
        preview.typeIdentifier = type->identifier;
    if (!isRegular)
        return preview;
    if (type && type->lineage.contains(QStringLiteral("text/plain"))) {
        if (const auto bytes = firstBytes(path, QuickLookSource::textPreviewBytes)) {
            preview.text = QString::fromUtf8(*bytes);
            return preview;
        }
    }
    preview.isPdf = type && type->lineage.contains(QStringLiteral("application/pdf"));
    if (preview.isPdf)
        return preview;
    FileKit::ReadResult read =
        FileKit::read(path, {maximumImageBytes, FileKit::Links::follow, false});
    if (!read.isLoaded())
        return preview;
    QBuffer buffer(&read.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return preview;
    const auto size = reader.size();
    if (size.isValid() && (size.width() > area.width() || size.height() > area.height()))
        reader.setScaledSize(size.scaled(area, Qt::KeepAspectRatio));
    preview.image = reader.read();
    return preview;
}

// The same, with the icon of the type for a file that shows neither a picture nor text.
Preview readPreview(const QString& path, const QSize& area, bool isRegular,
                    const std::optional<Platform::ContentType>& type,
                    const Platform::AppIcons::Lookup& lookup)
{
    Preview preview = readPicture(path, area, isRegular, type);
    if (preview.image.isNull() && !preview.text && preview.typeIdentifier)
        preview.typeIcon = typeIconOf(*preview.typeIdentifier, lookup);
    return preview;
}

// The preview window: what the current file looks like, and the keys.
class QuickLookPanel final : public QWidget {
public:
    explicit QuickLookPanel(QuickLookSource& source) : source_(source)
    {
        setObjectName(QStringLiteral("quickLook"));
        resize(720, 540);
        FloatingStyle::followAppearance(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        // The title row: Close on the left, the file's name in the middle, and on the right the
        // same width again so that the name stays centred over the picture.
        auto* top = new QHBoxLayout;
        close_ = button(QStringLiteral("xmark"), QStringLiteral("Close (Esc)"),
                        QStringLiteral("quickLook.close"));
        connect(close_, &QToolButton::clicked, this, [this] { source_.close(); });
        top->addWidget(close_);
        title_ = new QLabel(this);
        title_->setTextFormat(Qt::PlainText);
        title_->setAlignment(Qt::AlignCenter);
        QFont bold = title_->font();
        bold.setBold(true);
        title_->setFont(bold);
        top->addWidget(title_, 1);
        top->addSpacing(close_->sizeHint().width());
        column->addLayout(top);
        auto* stack = new QWidget(this);
        pages_ = new QStackedLayout(stack);
        picture_ = new QLabel(stack);
        picture_->setObjectName(QStringLiteral("quickLook.picture"));
        picture_->setAlignment(Qt::AlignCenter);
        text_ = new QPlainTextEdit(stack);
        text_->setReadOnly(true);
        text_->setFocusPolicy(Qt::NoFocus);
        pages_->addWidget(picture_);
        pages_->addWidget(text_);
        column->addWidget(stack, 1);

        // Stepping by mouse: the keys work only while the window holds the keyboard.
        auto* bottom = new QHBoxLayout;
        bottom->addStretch(1);
        previous_ = button(QStringLiteral("chevron.left"), QStringLiteral("Previous (←)"),
                           QStringLiteral("quickLook.previous"));
        connect(previous_, &QToolButton::clicked, this, [this] { source_.step(-1); });
        bottom->addWidget(previous_);
        position_ = new QLabel(this);
        position_->setObjectName(QStringLiteral("quickLook.position"));
        position_->setAlignment(Qt::AlignCenter);
        position_->setMinimumWidth(96);
        bottom->addWidget(position_);
        next_ = button(QStringLiteral("chevron.right"), QStringLiteral("Next (→)"),
                       QStringLiteral("quickLook.next"));
        connect(next_, &QToolButton::clicked, this, [this] { source_.step(1); });
        bottom->addWidget(next_);
        bottom->addStretch(1);
        column->addLayout(bottom);
    }

    QToolButton* closeButton() const { return close_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QLabel* positionLabel() const { return position_; }

    void showCurrent()
    {
        const auto& urls = source_.urls();
        if (urls.isEmpty())
            return;
        const auto url = urls.value(source_.currentIndex());
        const auto path = url.toLocalFile();
        ++shown_; // a page one still being drawn for the file shown before is not wanted now
        title_->setText(url.fileName());
        setWindowTitle(url.fileName());
        const int at = source_.currentIndex();
        const int count = int(urls.size());
        position_->setText(QuickLookSource::positionText(at, count));
        previous_->setEnabled(at > 0);
        next_->setEnabled(at + 1 < count);
        // One file has nowhere to step to: the arrows and the count would only be noise.
        for (QWidget* w : {static_cast<QWidget*>(previous_), static_cast<QWidget*>(next_),
                           static_cast<QWidget*>(position_)})
            w->setVisible(count > 1);
        if (Platform::process().rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")))
            Platform::process().writeStandardError("FLOATDIAG quicklook shows " +
                                                   position_->text().toUtf8() + ' ' +
                                                   url.fileName().toUtf8() + '\n');
        const auto area =
            pages_->geometry().size().isEmpty() ? QSize(696, 480) : pages_->geometry().size();
        // Until the file is read: no picture of the file shown before.
        picture_->clear();
        pages_->setCurrentWidget(picture_);
        // Read and decoded off the main thread, from FileKit's bytes: a file swapped for a FIFO,
        // a huge one or a slow disk delays only its own preview.
        const quint64 asked = shown_;
        const auto& metadata = Platform::fileMetadata();
        const auto status = metadata.status(path);
        const auto* s = std::get_if<Platform::FileStatus>(&status);
        const auto type = s ? metadata.contentType(path, s->kind) : std::nullopt;
        const bool isRegular = s && s->kind == Platform::FileStatus::Kind::regular;
        QPointer<QuickLookPanel> self(this);
        // The themes as the toolkit has them, which only the main thread may ask.
        previewPool().start([self, asked, path, area, isRegular, type,
                             lookup = Platform::AppIcons::currentLookup()] {
            auto preview =
                std::make_shared<Preview>(readPreview(path, area, isRegular, type, lookup));
            QCoreApplication* app = QCoreApplication::instance();
            if (!app)
                return;
            QMetaObject::invokeMethod(
                app,
                [self, asked, preview] {
                    if (self && asked == self->shown_)
                        self->apply(*preview, asked);
                },
                Qt::QueuedConnection);
        });
    }

protected:
    // The panel has no window frame: a hairline edge sets it off from what lies behind it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (source_.handleKey(event->key()))
            event->accept();
        else
            QWidget::keyPressEvent(event);
    }

private:
    void apply(const Preview& preview, quint64 asked)
    {
        if (!preview.image.isNull()) {
            picture_->setPixmap(QPixmap::fromImage(preview.image));
            pages_->setCurrentWidget(picture_);
            if (Platform::process().rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")))
                Platform::process().writeStandardError(
                    QStringLiteral("FLOATDIAG quicklook picture %1x%2\n")
                        .arg(preview.image.width())
                        .arg(preview.image.height())
                        .toUtf8());
            return;
        }
        if (preview.text) {
            text_->setPlainText(*preview.text);
            pages_->setCurrentWidget(text_);
            return;
        }
        // Anything else shows the icon of its type; a PDF its first page once it is drawn.
        if (!preview.typeIcon.isNull())
            picture_->setPixmap(QPixmap::fromImage(preview.typeIcon));
        else
            picture_->setPixmap(Platform::symbols()
                                    .themeIcon(QStringLiteral("doc"))
                                    .pixmap(typeIconPixels, typeIconPixels));
        pages_->setCurrentWidget(picture_);
        if (preview.isPdf) {
            const auto area =
                pages_->geometry().size().isEmpty() ? QSize(696, 480) : pages_->geometry().size();
            Platform::thumbnails().thumbnail(preview.path, area * devicePixelRatio(), this,
                                             [this, asked](const QImage& page) {
                                                 if (asked != shown_ || page.isNull())
                                                     return;
                                                 QPixmap pixmap = QPixmap::fromImage(page);
                                                 pixmap.setDevicePixelRatio(devicePixelRatio());
                                                 picture_->setPixmap(pixmap);
                                             });
        }
    }

    // A flat round button that never takes the keyboard, so the arrow keys stay the window's.
    QToolButton* button(const QString& symbol, const QString& help, const QString& testName)
    {
        auto* b = new QToolButton(this);
        b->setObjectName(testName);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(18, 18));
        // Drawn in the label colour of the window's appearance: the icon theme's glyphs are
        // dark and vanish on the dark window.
        const auto paint = [this, b, symbol] {
            const auto appearance = FloatingEnvironment::colorAppearance(this);
            const qreal ratio = devicePixelRatioF();
            QIcon icon;
            icon.addPixmap(Platform::symbolPixmap(symbol, QSize(18, 18),
                                                  FloatingStyle::primaryLabel().resolve(appearance),
                                                  ratio),
                           QIcon::Normal);
            icon.addPixmap(Platform::symbolPixmap(
                               symbol, QSize(18, 18),
                               FloatingStyle::placeholderLabel().resolve(appearance), ratio),
                           QIcon::Disabled);
            b->setIcon(icon);
        };
        paint();
        if (const auto& appearance = Platform::installed().appearance)
            connect(appearance.get(), &Platform::Appearance::changed, b, paint);
        b->setFixedSize(32, 32);
        b->setToolTip(help);
        b->setAccessibleName(help.section(u' ', 0, 0));
        floatingTestFrame(b, testName);
        return b;
    }

    QuickLookSource& source_;
    QToolButton* close_;
    QToolButton* previous_;
    QToolButton* next_;
    QLabel* position_;
    QLabel* title_;
    QStackedLayout* pages_;
    QLabel* picture_;
    QPlainTextEdit* text_;
    quint64 shown_ = 0;
};

} // namespace

QuickLookSource& QuickLookSource::shared()
{
    return sharedUntilQuit<QuickLookSource>();
}

QuickLookSource::~QuickLookSource()
{
    delete panel_.data();
}

void QuickLookSource::show(const QList<QUrl>& urls, int index)
{
    if (urls.isEmpty())
        return;
    urls_ = urls;
    current_ = std::clamp(index, 0, int(urls_.size()) - 1);
    present();
    emit currentChanged();
}

void QuickLookSource::close()
{
    if (panel_)
        panel_->hide();
}

QString QuickLookSource::positionText(int index, int count)
{
    return QStringLiteral("%1 of %2").arg(index + 1).arg(count);
}

QWidget* QuickLookSource::closeButton() const
{
    return panel_ ? static_cast<QuickLookPanel*>(panel_.data())->closeButton() : nullptr;
}

QWidget* QuickLookSource::previousButton() const
{
    return panel_ ? static_cast<QuickLookPanel*>(panel_.data())->previousButton() : nullptr;
}

QWidget* QuickLookSource::nextButton() const
{
    return panel_ ? static_cast<QuickLookPanel*>(panel_.data())->nextButton() : nullptr;
}

QString QuickLookSource::shownPosition() const
{
    return panel_ ? static_cast<QuickLookPanel*>(panel_.data())->positionLabel()->text()
                  : QString();
}

bool QuickLookSource::isShown() const
{
    return panel_ && panel_->isVisible();
}

bool QuickLookSource::step(int delta)
{
    const int next = std::clamp(current_ + delta, 0, std::max(0, int(urls_.size()) - 1));
    if (next == current_)
        return false;
    current_ = next;
    if (panel_)
        static_cast<QuickLookPanel*>(panel_.data())->showCurrent();
    emit currentChanged();
    return true;
}

bool QuickLookSource::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
        step(-1);
        return true;
    case Qt::Key_Right:
        step(1);
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

void QuickLookSource::present()
{
    auto& windows = Platform::panelWindows();
    if (!panel_) {
        auto* panel = new QuickLookPanel(*this);
        windows.prepareKeyPanel(panel);
        windows.setLevel(panel, panelLevel);
        panel_ = panel;
    }
    auto* panel = static_cast<QuickLookPanel*>(panel_.data());
    if (!panel->isVisible()) {
        if (const auto* screen = panel->screen())
            panel->move(screen->availableGeometry().center() - panel->rect().center());
    }
    panel->show();
    panel->showCurrent();
    windows.requestKey(panel, true);
}

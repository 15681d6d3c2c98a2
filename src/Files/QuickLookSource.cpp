#include "Files/QuickLookSource.h"

#include "Floating/Panels/SharedUntilQuit.h"
#include "Platform/FileMetadata.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Platform/Thumbnails.h"

#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The preview window: what the current file looks like, and the keys.
class QuickLookPanel final : public QWidget {
public:
    explicit QuickLookPanel(QuickLookSource& source) : source_(source)
    {
        setObjectName(QStringLiteral("quickLook"));
        resize(720, 540);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        title_ = new QLabel(this);
        title_->setTextFormat(Qt::PlainText);
        title_->setAlignment(Qt::AlignCenter);
        QFont bold = title_->font();
        bold.setBold(true);
        title_->setFont(bold);
        column->addWidget(title_);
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
    }

    void showCurrent()
    {
        const auto& urls = source_.urls();
        if (urls.isEmpty())
            return;
        const auto url = urls.value(source_.currentIndex());
        const auto path = url.toLocalFile();
        ++shown_; // a page one still being drawn for the file shown before is not wanted now
        title_->setText(url.fileName());
        const auto area =
            pages_->geometry().size().isEmpty() ? QSize(696, 480) : pages_->geometry().size();
        QImageReader reader(path);
        reader.setAutoTransform(true);
        if (reader.canRead()) {
            const auto size = reader.size();
            if (size.isValid() && (size.width() > area.width() || size.height() > area.height()))
                reader.setScaledSize(size.scaled(area, Qt::KeepAspectRatio));
            const auto image = reader.read();
            if (!image.isNull()) {
                picture_->setPixmap(QPixmap::fromImage(image));
                pages_->setCurrentWidget(picture_);
                return;
            }
        }
        const auto& metadata = Platform::fileMetadata();
        const auto status = metadata.status(path);
        const auto* s = std::get_if<Platform::FileStatus>(&status);
        const auto type = s ? metadata.contentType(path, s->kind) : std::nullopt;
        if (s && s->kind == Platform::FileStatus::Kind::regular && type &&
            type->lineage.contains(QStringLiteral("text/plain"))) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                text_->setPlainText(
                    QString::fromUtf8(file.read(QuickLookSource::textPreviewBytes)));
                pages_->setCurrentWidget(text_);
                return;
            }
        }
        // Anything else shows the icon of its type; a PDF its first page once it is drawn.
        QIcon icon;
        if (type)
            icon = QIcon::fromTheme(QString(type->identifier).replace(u'/', u'-'));
        if (icon.isNull())
            icon = Platform::symbols().themeIcon(QStringLiteral("doc"));
        picture_->setPixmap(icon.pixmap(128, 128));
        pages_->setCurrentWidget(picture_);
        if (s && s->kind == Platform::FileStatus::Kind::regular && type &&
            type->lineage.contains(QStringLiteral("application/pdf"))) {
            const quint64 asked = shown_;
            Platform::thumbnails().thumbnail(path, area * devicePixelRatio(), this,
                                             [this, asked](const QImage& page) {
                                                 if (asked != shown_ || page.isNull())
                                                     return;
                                                 QPixmap pixmap = QPixmap::fromImage(page);
                                                 pixmap.setDevicePixelRatio(devicePixelRatio());
                                                 picture_->setPixmap(pixmap);
                                             });
        }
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
    QuickLookSource& source_;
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

// Another application's drag source for the KavoDock checks: `E2EDragSource
// [--no-focus] [--image|--text|--mute|--mute-promise] FILE [TITLE]` shows a plain top-level
// window titled TITLE (default "Drag Source") that starts a drag when pressed and moved, offering
// FILE as text/uri-list or, with --image, FILE's bytes as image/png, or with --text, FILE's
// content as text/plain. With --mute it offers text/plain and, asked for it, never answers: it
// prints "ASKED" and hangs, as a program that froze mid-drag does; --mute-promise does the same
// offering only a promised file (X11's direct save), as an archive manager that froze while it
// extracts. It prints "READY" on standard output once the window is mapped, "DRAG ms=<time>" on
// the monotonic clock just before a drag takes the drag selection, and "DROPPED <action>" when a
// drag ends. With --no-focus its window never takes the keyboard (the window manager is told
// so), as a full-screen viewer that reads no keys.
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include "MonotonicMs.h"

#include <cstdio>

#include <unistd.h>

namespace {

// Offers one type and hangs for good once somebody asks for it.
class MuteMimeData final : public QMimeData {
public:
    explicit MuteMimeData(QString type) : type_(std::move(type)) {}
    QStringList formats() const override { return {type_}; }
    bool hasFormat(const QString& type) const override { return type == type_; }

protected:
    QVariant retrieveData(const QString&, QMetaType) const override
    {
        std::printf("ASKED\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }

private:
    QString type_;
};

class DragSource final : public QWidget {
public:
    DragSource(QString path, bool image, bool text, QString muteType)
        : path_(std::move(path)), image_(image), text_(text), muteType_(std::move(muteType))
    {}

protected:
    void mousePressEvent(QMouseEvent* event) override { pressAt_ = event->position(); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || dragging_ ||
            (event->position() - pressAt_).manhattanLength() < 4)
            return;
        dragging_ = true;
        auto* drag = new QDrag(this);
        QMimeData* mime = muteType_.isEmpty() ? new QMimeData : new MuteMimeData(muteType_);
        if (image_ || text_) {
            QFile file(path_);
            file.open(QIODevice::ReadOnly);
            if (image_)
                mime->setData(QStringLiteral("image/png"), file.readAll());
            else
                mime->setText(QString::fromUtf8(file.readAll()));
        } else if (muteType_.isEmpty()) {
            mime->setUrls({QUrl::fromLocalFile(path_)});
        }
        drag->setMimeData(mime);
        // The target's acceptance reaches a source only with its next status message: a release
        // before it ends the drag without a drop, so the scripts wait for this line under load.
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction accepted) {
            if (accepted != Qt::IgnoreAction) {
                std::printf("ACCEPTED\n");
                std::fflush(stdout);
            }
        });
        std::printf("DRAG ms=%.0f\n", monotonicMs());
        std::fflush(stdout);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("DROPPED %s\n", action == Qt::IgnoreAction ? "none" : "copy");
        std::fflush(stdout);
        dragging_ = false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(70, 120, 170));
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Drag me"));
    }
    void showEvent(QShowEvent*) override
    {
        std::printf("READY\n");
        std::fflush(stdout);
    }

private:
    QString path_;
    bool image_ = false;
    bool text_ = false;
    QString muteType_;
    QPointF pressAt_;
    bool dragging_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool noFocus = args.size() > 1 && args.at(1) == QLatin1String("--no-focus");
    if (noFocus)
        args.removeAt(1);
    const bool image = args.size() > 1 && args.at(1) == QLatin1String("--image");
    const bool text = args.size() > 1 && args.at(1) == QLatin1String("--text");
    QString muteType;
    if (args.size() > 1 && args.at(1) == QLatin1String("--mute"))
        muteType = QStringLiteral("text/plain");
    else if (args.size() > 1 && args.at(1) == QLatin1String("--mute-promise"))
        muteType = QStringLiteral("XdndDirectSave0");
    if (image || text || !muteType.isEmpty())
        args.removeAt(1);
    if (args.size() < 2) {
        std::fprintf(
            stderr, "usage: E2EDragSource [--no-focus] [--image|--text|--mute|--mute-promise] FILE "
                    "[TITLE]\n");
        return 2;
    }
    DragSource window(args.at(1), image, text, muteType);
    window.setWindowTitle(args.size() > 2 ? args.at(2) : QStringLiteral("Drag Source"));
    window.setWindowFlag(Qt::WindowDoesNotAcceptFocus, noFocus);
    window.resize(240, 160);
    window.move(200, 300);
    window.show();
    return app.exec();
}

// Another application's drop window for the drag-out checks: `E2EDropWindow OUTFILE [TITLE]`
// shows a plain top-level window titled TITLE (default "Drop Window") that takes any drop
// offering text/uri-list, appends each dropped URI to OUTFILE, one per line, and prints "READY"
// on standard output once the window is mapped, so a script knows it can drag onto it.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace {

const QString uriList = QStringLiteral("text/uri-list");

class DropWindow final : public QWidget {
public:
    explicit DropWindow(QString path) : path_(std::move(path)) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { take(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { take(event); }
    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasFormat(uriList)) {
            event->ignore();
            return;
        }
        // The list as it came, minus the comment lines text/uri-list allows.
        QByteArray lines;
        for (const QByteArray& line : event->mimeData()->data(uriList).split('\n')) {
            const QByteArray uri = line.trimmed();
            if (!uri.isEmpty() && !uri.startsWith('#'))
                lines += uri + '\n';
        }
        QFile out(path_);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append) ||
            out.write(lines) != lines.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path_));
            event->ignore();
            return;
        }
        out.close();
        event->acceptProposedAction();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0xe0, 0xe8, 0xf0));
        if (!ready_) {
            // The first paint follows the first expose: the window is mapped.
            ready_ = true;
            std::printf("READY\n");
            std::fflush(stdout);
        }
    }

private:
    void take(QDragMoveEvent* event)
    {
        if (event->mimeData()->hasFormat(uriList))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    QString path_;
    bool ready_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: E2EDropWindow OUTFILE [TITLE]\n");
        return 2;
    }
    DropWindow window(args.at(1));
    window.setWindowTitle(args.size() > 2 ? args.at(2) : QStringLiteral("Drop Window"));
    window.resize(420, 300);
    window.show();
    return app.exec();
}

// Another application's drop window for the drag-out checks: `E2EDropWindow [--text] OUTFILE
// [TITLE]` shows a plain top-level window titled TITLE (default "Drop Window") that takes any
// drop offering text/uri-list, appends each dropped URI to OUTFILE, one per line, and prints
// "READY" on standard output once the window is mapped, so a script knows it can drag onto it,
// and "ENTERED" each time a drag it would take comes over it, so the script knows where to let
// go. With --text it takes drops offering text/plain instead and appends the text and a line
// break.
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
const QString plainText = QStringLiteral("text/plain");

class DropWindow final : public QWidget {
public:
    DropWindow(QString path, bool text) : path_(std::move(path)), type_(text ? plainText : uriList)
    {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        take(event);
        if (event->isAccepted()) {
            std::printf("ENTERED\n");
            std::fflush(stdout);
        }
    }
    void dragMoveEvent(QDragMoveEvent* event) override { take(event); }
    void dropEvent(QDropEvent* event) override
    {
        if (!event->mimeData()->hasFormat(type_)) {
            event->ignore();
            return;
        }
        QByteArray lines;
        if (type_ == plainText) {
            lines = event->mimeData()->text().toUtf8() + '\n';
        } else {
            // The list as it came, minus the comment lines text/uri-list allows.
            for (const QByteArray& line : event->mimeData()->data(uriList).split('\n')) {
                const QByteArray uri = line.trimmed();
                if (!uri.isEmpty() && !uri.startsWith('#'))
                    lines += uri + '\n';
            }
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
        if (event->mimeData()->hasFormat(type_))
            event->acceptProposedAction();
        else
            event->ignore();
    }

    QString path_;
    QString type_;
    bool ready_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool text = args.size() > 1 && args.at(1) == QLatin1String("--text");
    if (text)
        args.removeAt(1);
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: E2EDropWindow [--text] OUTFILE [TITLE]\n");
        return 2;
    }
    DropWindow window(args.at(1), text);
    window.setWindowTitle(args.size() > 2 ? args.at(2) : QStringLiteral("Drop Window"));
    window.resize(420, 300);
    window.show();
    return app.exec();
}

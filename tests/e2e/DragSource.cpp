// A window that drags one file: pressing in it starts a drag of the file named on the command
// line, as a file manager would, so an end-to-end test can drop it on another program with
// synthesized pointer moves. Prints "drag started" and "drag ended <action>".

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class Source final : public QWidget {
public:
    explicit Source(QString file) : file_(std::move(file))
    {
        setWindowTitle(QStringLiteral("e2e drag source"));
        resize(160, 120);
    }

protected:
    void mousePressEvent(QMouseEvent*) override { pressed_ = true; }
    void mouseMoveEvent(QMouseEvent*) override
    {
        if (!pressed_)
            return;
        pressed_ = false;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file_)});
        drag->setMimeData(data);
        std::printf("drag started\n");
        std::fflush(stdout);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("drag ended %d\n", int(action));
        std::fflush(stdout);
    }

private:
    QString file_;
    bool pressed_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Source source(QString::fromLocal8Bit(argv[1]));
    source.move(40, 600);
    source.show();
    return app.exec();
}

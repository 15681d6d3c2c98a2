// Another application's text window for the paste checks: a focused text field that writes
// "TEXT <content>" to standard output whenever its content changes, so a script sees what a
// paste put there; a line break shows as "⏎", so each report is one line. Its window is titled
// "paste target". A key press that types nothing (a function key) shows as "KEY <name>", so a
// script sees that a key reached the window.
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>

#include <cstdio>

namespace {
class PressLog final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->text().isEmpty()) {
                const QString name = QKeySequence(key->key()).toString();
                std::printf("KEY %s\n", name.toUtf8().constData());
                std::fflush(stdout);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("paste target"));
    edit.resize(360, 160);
    PressLog log;
    edit.installEventFilter(&log);
    QObject::connect(&edit, &QPlainTextEdit::textChanged, &edit, [&edit] {
        const QString text = edit.toPlainText().replace(u'\n', QString::fromUtf8("⏎"));
        std::printf("TEXT %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    edit.show();
    edit.activateWindow();
    std::printf("READY\n");
    std::fflush(stdout);
    return app.exec();
}

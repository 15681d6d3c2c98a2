// Another application's text window for the paste checks: a focused text field that writes
// "TEXT <content>" to standard output whenever its content changes, so a script sees what a
// paste put there; a line break shows as "⏎", so each report is one line. Its window is titled
// "paste target".
#include <QApplication>
#include <QPlainTextEdit>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("paste target"));
    edit.resize(360, 160);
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

#pragma once

// The "--paste-selftest" launch mode: checks, without the user, how snippets travel through
// pasteboards: what the paste writer puts on a pasteboard for every kind of snippet, what the
// New Item editor makes of pasted and dropped content, and that pasting a snippet leaves the
// clipboard as it was. One line per check on standard output, then a summary; the process ends
// with 0 when every check passed, else 1. Refused (status 1) unless APP_STORE names a scratch
// directory. Main thread.

#include "Platform/InProcessPasteboard.h"
#include "Platform/RichText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <functional>
#include <memory>

class ClipboardModel;
class KavoListModel;

namespace KavoListPasteSelfTest {

// Called by the app delegate at launch with the app's clipboard history and snippets; returns
// at once, the checks run once the event loop turns.
void run(ClipboardModel& clipboard, KavoListModel& kavoList);

// The check lines and their count.
class Report {
public:
    // The detail is asked for only when the check fails.
    void check(const QString& name, bool ok, const std::function<QString()>& detail = {});
    int count() const { return count_; }
    int failures() const { return failures_; }
    QString summary() const;
    int exitStatus() const { return failures_ == 0 ? 0 : 1; }

private:
    int count_ = 0;
    int failures_ = 0;
};

// The inputs every group builds its checks from, each made anew on every call.
namespace Fixtures {
// A reserved example host; nothing is ever fetched from it.
inline const QString linkAddress = QStringLiteral("https://example.com/pasted-link");
inline const QString richPhrase = QStringLiteral("Bold, italic and a link");

// "Bold, italic and a link" at 14 pt: "Bold" bold, "italic" italic and red. Our rich text keeps
// no link targets, so "link" is plain here; the HTML inputs carry the link.
Platform::AttributedText styled();
// A new private pasteboard "com.tolvane.pasteselftest.<UUID>", empty; gone with its owner.
std::unique_ptr<Platform::InProcessPasteboardBoard> freshBoard();
// What a rich text view shows after the pasteboard was pasted into it: it takes the first type
// of the first item it can read (HTML, flat RTFD, RTF, an image, plain text), loading nothing.
// Pictures sit in the text as images whose resources are their bytes.
std::unique_ptr<QTextDocument> pasted(const Platform::PasteboardBoard& board);
// Whether the first character of the first `word` in the text is bold; false without one.
bool isBold(const QTextDocument& text, const QString& word);
bool hasLink(const QTextDocument& text);
// The bytes of every picture in the text, in text order.
QList<QByteArray> attachments(const QTextDocument& text);
// A 4 × 4 blue PNG.
QByteArray png();
// A 4 × 4 GIF looping forever with `frames` frames of 0.1 s, red and green by turns.
QByteArray animatedGIF(int frames);
// The images an image reader finds in the bytes (0 when it reads none).
int imageCount(const QByteArray& bytes);
// The types of the pasteboard's first item, in order; empty with no item.
QStringList writtenTypes(const Platform::PasteboardBoard& board);
} // namespace Fixtures

} // namespace KavoListPasteSelfTest

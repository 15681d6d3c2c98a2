#include "SelfCheck/KavoListPasteSelfTest.h"

#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QUuid>

namespace KavoListPasteSelfTest {

void Report::check(const QString& name, bool ok, const std::function<QString()>& detail)
{
    ++count_;
    if (!ok)
        ++failures_;
    const QString line =
        ok ? QStringLiteral("PASS ") + name
           : QStringLiteral("FAIL ") + name + u' ' + (detail ? detail() : QString());
    Platform::process().writeStandardOutput((line + u'\n').toUtf8());
}

QString Report::summary() const
{
    if (failures_ == 0)
        return QStringLiteral("PASTE SELFTEST PASS %1 checks").arg(count_);
    return QStringLiteral("PASTE SELFTEST FAIL %1 of %2 checks").arg(failures_).arg(count_);
}

namespace Fixtures {

namespace {

namespace Types = Platform::PasteboardTypes;

// The image types a rich text view takes as one picture.
const QStringList imageTypes{Types::png, Types::gif, Types::tiff, Types::jpeg, Types::heic};

void insertPicture(QTextDocument& document, QTextCursor& cursor, const QByteArray& bytes)
{
    const QString name = QStringLiteral("attachment-%1").arg(attachments(document).size() + 1);
    document.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(bytes));
    QTextImageFormat format;
    format.setName(name);
    cursor.insertImage(format);
}

// The character format of the character at `position`.
std::optional<QTextCharFormat> formatAt(const QTextDocument& text, int position)
{
    const QTextBlock block = text.findBlock(position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && fragment.position() <= position &&
            position < fragment.position() + fragment.length())
            return fragment.charFormat();
    }
    return std::nullopt;
}

template <typename Visit> void eachFragment(const QTextDocument& text, Visit&& visit)
{
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid())
                visit(it.fragment());
        }
    }
}

} // namespace

Platform::AttributedText styled()
{
    Platform::TextAttributes plain;
    plain.pointSize = 14;
    Platform::TextAttributes bold = plain;
    bold.bold = true;
    Platform::TextAttributes italic = plain;
    italic.italic = true;
    italic.foreground = QColor(Qt::red);
    Platform::AttributedText text;
    text.append(QStringLiteral("Bold"), bold);
    text.append(QStringLiteral(", "), plain);
    text.append(QStringLiteral("italic"), italic);
    text.append(QStringLiteral(" and a link"), plain);
    return text;
}

std::unique_ptr<Platform::InProcessPasteboardBoard> freshBoard()
{
    return std::make_unique<Platform::InProcessPasteboardBoard>(
        QStringLiteral("com.tolvane.pasteselftest.") +
        QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

std::unique_ptr<QTextDocument> pasted(const Platform::PasteboardBoard& board)
{
    auto document = std::make_unique<Platform::RefusingTextDocument>();
    const QList<Platform::PasteboardItem> items = board.items();
    if (items.isEmpty())
        return document;
    const Platform::PasteboardItem& item = items.first();
    for (const QString& type : item.types()) {
        const QByteArray bytes = item.data(type).value_or(QByteArray());
        if (bytes.size() > Platform::RichText::maxInputBytes)
            continue;
        QTextCursor cursor(document.get());
        if (type == Types::html) {
            document->setHtml(QString::fromUtf8(bytes));
            return document;
        }
        if (type == Types::rtf) {
            if (const auto text = Platform::RichText::readRtf(bytes)) {
                text->fillDocument(*document);
                return document;
            }
            continue;
        }
        if (type == Types::flatRtfd) {
            const auto container = Platform::RichText::readRtfdContainer(bytes);
            const auto text =
                container ? Platform::RichText::readRtf(container->rtf) : std::nullopt;
            if (!text)
                continue;
            text->fillDocument(*document);
            cursor.movePosition(QTextCursor::End);
            for (const auto& attachment : container->attachments)
                insertPicture(*document, cursor, attachment.data);
            return document;
        }
        if (imageTypes.contains(type)) {
            insertPicture(*document, cursor, bytes);
            return document;
        }
        if (type == Types::plainText) {
            document->setPlainText(QString::fromUtf8(bytes));
            return document;
        }
    }
    return document;
}

bool isBold(const QTextDocument& text, const QString& word)
{
    const qsizetype at = text.toPlainText().indexOf(word);
    if (at < 0 || word.isEmpty())
        return false;
    const auto format = formatAt(text, int(at));
    return format && format->hasProperty(QTextFormat::FontWeight) &&
           format->fontWeight() >= QFont::Bold;
}

bool hasLink(const QTextDocument& text)
{
    bool found = false;
    eachFragment(text, [&found](const QTextFragment& fragment) {
        const QTextCharFormat format = fragment.charFormat();
        found = found || (format.isAnchor() && !format.anchorHref().isEmpty());
    });
    return found;
}

QList<QByteArray> attachments(const QTextDocument& text)
{
    QList<QByteArray> found;
    eachFragment(text, [&text, &found](const QTextFragment& fragment) {
        if (!fragment.charFormat().isImageFormat())
            return;
        const QString name = fragment.charFormat().toImageFormat().name();
        // One entry per picture character (a fragment may hold several of the same picture).
        const QByteArray bytes =
            text.resource(QTextDocument::ImageResource, QUrl(name)).toByteArray();
        for (int i = 0; i < fragment.length(); ++i)
            found << bytes;
    });
    return found;
}

QByteArray png()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(QColor(Qt::blue));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray animatedGIF(int frames)
{
    QByteArray out("GIF89a");
    const auto put = [&out](std::initializer_list<int> bytes) {
        for (int byte : bytes)
            out.append(char(byte));
    };
    // 4 × 4 logical screen, a global table of four colours: red, green, black, black.
    put({4, 0, 4, 0, 0xF1, 0, 0});
    put({0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0});
    // Loop forever.
    out.append("\x21\xFF\x0BNETSCAPE2.0", 14);
    put({3, 1, 0, 0, 0});
    for (int frame = 0; frame < frames; ++frame) {
        // 10/100 s, drawn over the last frame.
        put({0x21, 0xF9, 4, 0x04, 10, 0, 0, 0});
        put({0x2C, 0, 0, 0, 0, 4, 0, 4, 0, 0});
        // Uncompressed LZW of 2-bit codes: a clear code before every two pixels keeps the
        // table from growing, so every code stays 3 bits wide.
        constexpr int clear = 4, end = 5;
        const int colour = frame % 2;
        QList<int> codes;
        for (int pixel = 0; pixel < 16; pixel += 2)
            codes << clear << colour << colour;
        codes << end;
        QByteArray data;
        unsigned accumulator = 0;
        int bits = 0;
        for (int code : codes) {
            accumulator |= unsigned(code) << bits;
            bits += 3;
            while (bits >= 8) {
                data.append(char(accumulator & 0xFF));
                accumulator >>= 8;
                bits -= 8;
            }
        }
        if (bits > 0)
            data.append(char(accumulator & 0xFF));
        put({2, int(data.size())});
        out.append(data);
        put({0});
    }
    put({0x3B});
    return out;
}

int imageCount(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return 0;
    return std::max(reader.imageCount(), 1);
}

QStringList writtenTypes(const Platform::PasteboardBoard& board)
{
    const auto items = board.items();
    return items.isEmpty() ? QStringList() : items.first().types();
}

} // namespace Fixtures
} // namespace KavoListPasteSelfTest

#include "Platform/RichText.h"
#include "Support/QtPrinters.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

TextAttributes bold()
{
    TextAttributes a;
    a.bold = true;
    return a;
}

// The attributes of the first occurrence of `needle` in the text, and whether it is one run.
TextAttributes attributesOf(const AttributedText& text, const QString& needle)
{
    const qsizetype at = text.text().indexOf(needle);
    EXPECT_GE(at, 0) << needle.toStdString();
    const TextAttributes first = text.attributesAt(at);
    for (qsizetype i = at; i < at + needle.size(); ++i)
        EXPECT_EQ(text.attributesAt(i), first)
            << "attributes change inside " << needle.toStdString();
    return first;
}

} // namespace

TEST(RichTextRtf, ReaderReturnsWhatTheWriterWrote)
{
    TextAttributes red;
    red.foreground = QColor(255, 0, 0);
    TextAttributes highlighted;
    highlighted.background = QColor(255, 255, 0);
    highlighted.italic = true;
    highlighted.pointSize = 18;
    TextAttributes everything;
    everything.bold = everything.italic = everything.underline = everything.strikeOut = true;
    everything.pointSize = 9.5;
    everything.foreground = QColor(0, 0, 255);
    everything.background = QColor(255, 0, 0); // shares a table entry with `red`'s foreground
    TextAttributes struck;
    struck.strikeOut = true;

    AttributedText text;
    text.append(QStringLiteral("Plain {braces} and \\backslash\\\n"), {});
    text.append(QStringLiteral("bold"), bold());
    text.append(QStringLiteral(" red\t"), red);
    text.append(QStringLiteral("café € 日本 😀"), highlighted);
    text.append(QStringLiteral("\nall of it"), everything);
    text.append(QStringLiteral(" gone"), struck);
    text.append(QStringLiteral("\n"), {});

    const QByteArray rtf = RichText::writeRtf(text);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    for (char byte : rtf)
        EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << "RTF is 7-bit text";
    const std::optional<AttributedText> read = RichText::readRtf(rtf);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text(), text.text());
    EXPECT_EQ(read->runs(), text.runs());
    EXPECT_EQ(RichText::readRtf(RichText::writeRtf(AttributedText())), AttributedText());
}

TEST(RichTextRtf, ClipboardRtfFromOtherAppsGivesItsTextAndAttributes)
{
    struct Expect {
        QString part;
        TextAttributes attributes;
    };
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
        std::vector<Expect> parts;
    };
    TextAttributes b = bold();
    TextAttributes redBold = b;
    redBold.foreground = QColor(251, 0, 7);
    TextAttributes plain24;
    plain24.pointSize = 12;
    TextAttributes italic;
    italic.italic = true;
    TextAttributes underline;
    underline.underline = true;
    TextAttributes link;
    link.underline = true;
    link.foreground = QColor(5, 99, 193);
    link.pointSize = 11;
    TextAttributes highlight;
    highlight.background = QColor(255, 255, 0);
    highlight.pointSize = 11;
    TextAttributes wordPlain;
    wordPlain.pointSize = 11;
    TextAttributes wordBold = wordPlain;
    wordBold.bold = true;
    TextAttributes struck;
    struck.strikeOut = true;

    const Case cases[] = {
        {"text editor",
         "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2639\n"
         "\\cocoatextscaling0\\cocoaplatform0{\\fonttbl\\f0\\fswiss\\fcharset0 "
         "Helvetica;\\f1\\fswiss\\fcharset0 "
         "Helvetica-Bold;}\n"
         "{\\colortbl;\\red255\\green255\\blue255;\\red251\\green0\\blue7;}\n"
         "{\\*\\expandedcolortbl;;\\cssrgb\\c100000\\c0\\c0;}\n"
         "\\paperw11900\\paperh16840\\margl1440\\margr1440\\vieww11520\\viewh8400\\viewkind0\n"
         "\\pard\\tx566\\tx1133\\pardirnatural\\partightenfactor0\n\n"
         "\\f0\\fs24 \\cf0 Plain \\f1\\b\\fs24 bold \\cf2 red\\cf0 \\\n"
         "\\f0\\b0 caf\\'e9 \\'93q\\'94 \\uc0\\u8364 }",
         QStringLiteral("Plain bold red\ncafé “q” €"),
         {{QStringLiteral("Plain"), plain24},
          {QStringLiteral("bold"),
           [] {
               TextAttributes a = bold();
               a.pointSize = 12;
               return a;
           }()},
          {QStringLiteral("red"),
           [&] {
               TextAttributes a = redBold;
               a.pointSize = 12;
               return a;
           }()},
          {QStringLiteral("café “q” €"), plain24}}},
        {"word processor with a field and a highlight",
         "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0\\stshfdbch31505"
         "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times "
         "New Roman;}"
         "{\\f37\\fbidi \\fswiss\\fcharset0\\fprq2{\\*\\panose 020f0502020204030204}Calibri;}}"
         "{\\colortbl;\\red0\\green0\\blue0;\\red5\\green99\\blue193;\\red255\\green255\\blue0;}"
         "{\\*\\defchp \\f31506\\fs22 }{\\stylesheet{\\ql \\li0\\ri0 \\snext0 Normal;}"
         "{\\*\\cs15 \\additive \\ul\\cf2 \\sbasedon10 Hyperlink;}}"
         "{\\*\\rsidtbl \\rsid1070393}{\\info{\\author Sam}{\\operator Sam}}"
         "{\\*\\xmlnstbl {\\xmlns1 http://schemas.microsoft.com/office/word/2003/wordml}}"
         "\\paperw12240\\paperh15840\\margl1440\\margr1440\\ltrsect"
         "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\sa160\\sl259\\slmult1\\rtlch\\fcs1 "
         "\\af31507\\afs22\\alang1025 "
         "\\ltrch\\fcs0 \\f31506\\fs22\\lang1033 {\\rtlch\\fcs1 \\ab\\af31507 \\ltrch\\fcs0 "
         "\\insrsid1070393 See }"
         "{\\field{\\*\\fldinst {\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 HYPERLINK "
         "\"https://example.org/\" }}"
         "{\\fldrslt {\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\cs15\\ul\\cf2\\insrsid1070393 the "
         "site}}}"
         "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid1070393 , }"
         "{\\rtlch\\fcs1 \\ab\\af31507 \\ltrch\\fcs0 \\b\\insrsid1070393 now}"
         "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\highlight3\\insrsid1070393  marked}"
         "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid1070393 \\par }"
         "{\\*\\themedata 504b030414000600080000002100e9de0fbfff0000001c020000130000005b436f6e}"
         "{\\*\\datastore 010500000200000018000000}}",
         QStringLiteral("See the site, now marked\n"),
         {{QStringLiteral("See "), wordPlain},
          {QStringLiteral("the site"), link},
          {QStringLiteral("now"), wordBold},
          {QStringLiteral(" marked"), highlight}}},
        {"office suite",
         "{\\rtf1\\ansi\\deff4\\adeflang1025\n"
         "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New "
         "Roman;}{\\f4\\fswiss\\fprq2\\fcharset0 Liberation "
         "Sans;}}\n"
         "{\\colortbl;\\red0\\green0\\blue0;\\red128\\green128\\blue128;}\n"
         "{\\stylesheet{\\s0\\snext0\\hich\\af6\\dbch\\af7\\langfe2052\\loch\\f4 Default Paragraph "
         "Style;}}\n"
         "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
         "{\\info{\\creatim\\yr2024\\mo3\\dy9\\hr10\\min12}}\\deftab709\n"
         "{\\*\\pgdsctbl\n{\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pghsxn16838 Default Page Style;}}\n"
         "\\formshade\\paperh16838\\paperw11906{\\*\\ftnsep\\chftnsep}\\pgndec\\pard\\plain "
         "\\s0\\ql\\widctlpar"
         "\\ltrpar\\cf0\\kerning1\\dbch\\af5\\langfe2052{\\loch\nHello "
         "}{\\i\\loch\nworld}{\\ul\\ulc0\\loch\n "
         "under}{\\strike\\loch\n gone}{\\loch\n \\u8220\\'93quoted\\u8221\\'94 "
         "\\u-10179\\'3f\\u-8704\\'3f}\n"
         "\\par }",
         QStringLiteral("Hello world under gone “quoted” 😀\n"),
         {{QStringLiteral("Hello "), {}},
          {QStringLiteral("world"), italic},
          {QStringLiteral(" under"), underline},
          {QStringLiteral(" gone"), struck},
          {QStringLiteral("“quoted” 😀"), {}}}},
        {"unicode with a two-byte fallback",
         "  \r\n{\\rtf1\\ansi\\uc2 Caf\\u233\\'65\\'65! {\\b \\u21517\\'96\\'bc}\\line x}",
         QStringLiteral("Café! 名\nx"),
         {{QStringLiteral("Café! "), {}}, {QStringLiteral("名"), bold()}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AttributedText> read = RichText::readRtf(c.rtf);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->text(), c.text);
        for (const Expect& e : c.parts) {
            SCOPED_TRACE(e.part.toStdString());
            EXPECT_EQ(attributesOf(*read, e.part), e.attributes);
        }
    }
}

TEST(RichTextRtf, RefusesWhatIsNotRtfOrTooDeepOrTooLarge)
{
    struct Case {
        const char* name;
        QByteArray data;
    };
    QByteArray deep = "{\\rtf1 ";
    deep += QByteArray(RichText::maxGroupDepth + 1, '{');
    deep += "x";
    QByteArray large = "{\\rtf1 ";
    large += QByteArray(RichText::maxInputBytes, 'a');
    large += "}";
    const Case cases[] = {
        {"empty", ""},
        {"plain text", "hello"},
        {"html", "<b>hi</b>"},
        {"rtf word without the group", "\\rtf1 hi"},
        {"nested deeper than the limit", deep},
        {"larger than the input limit", large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RichText::readRtf(c.data).has_value());
    }
    QByteArray deepButAllowed = "{\\rtf1 ";
    deepButAllowed += QByteArray(RichText::maxGroupDepth - 1, '{') + "x";
    const std::optional<AttributedText> read = RichText::readRtf(deepButAllowed);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text(), QStringLiteral("x"));
}

TEST(RichTextRtf, TruncatedAndRandomBytesNeverCrashOrHang)
{
    AttributedText source;
    TextAttributes colored;
    colored.foreground = QColor(10, 200, 30);
    colored.background = QColor(250, 250, 250);
    colored.pointSize = 14;
    source.append(QStringLiteral("Header {with} \\ marks\n"), bold());
    source.append(QStringLiteral("ünïcode 😀 and more\tcells\n"), colored);
    const QByteArray rtf = RichText::writeRtf(source);
    for (qsizetype cut = 0; cut <= rtf.size(); ++cut) {
        const std::optional<AttributedText> read = RichText::readRtf(rtf.left(cut));
        if (read) {
            EXPECT_LE(read->text().size(), source.text().size());
        }
    }

    // Bytes drawn mostly from RTF's own syntax reach the reader's corners far more often than
    // uniform noise would.
    QRandomGenerator random(20240611);
    const QByteArray alphabet = "{}\\\\\\'*;0123456789-abuclrfsinp ?\r\n\x80\xff";
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes =
            round % 2 ? QByteArray("{\\rtf1") : rtf.left(random.bounded(int(rtf.size())));
        const int length = random.bounded(400);
        for (int i = 0; i < length; ++i) {
            bytes += round % 7 == 0 ? char(random.bounded(256))
                                    : alphabet[random.bounded(int(alphabet.size()))];
        }
        const std::optional<AttributedText> read = RichText::readRtf(bytes);
        if (read) {
            qsizetype covered = 0;
            for (const TextRun& run : read->runs()) {
                EXPECT_EQ(run.start, covered);
                covered += run.length;
            }
            EXPECT_EQ(covered, read->text().size());
        }
        (void)RichText::readRtfd(bytes);
        (void)RichText::readRtfdContainer("rtfd" + bytes);
    }
}

TEST(RichTextRtfd, ContainerKeepsTheTextAndItsAttachments)
{
    RtfdContainer container;
    container.rtf = RichText::writeRtf(AttributedText(QStringLiteral("With a picture\n"), bold()));
    container.attachments = {{QStringLiteral("picture.png"), QByteArray("\x89PNG fake", 9)},
                             {QStringLiteral("ünï.tiff"), QByteArray(300, 'x')}};
    const QByteArray flat = RichText::writeRtfdContainer(container);
    EXPECT_EQ(RichTextFormat::detect(flat), RichTextFormat::Kind::rtfd);
    EXPECT_EQ(RichText::readRtfdContainer(flat), container);
    const std::optional<AttributedText> text = RichText::readRtfd(flat);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->text(), QStringLiteral("With a picture\n"));

    // Every cut of the container is refused rather than read past its end.
    for (qsizetype cut = 0; cut < flat.size(); ++cut)
        EXPECT_FALSE(RichText::readRtfdContainer(flat.left(cut)).has_value()) << cut;
    QByteArray tooMany = "rtfd";
    tooMany += QByteArray("\0\0\0\0", 4) + QByteArray("\xff\xff\xff\x7f", 4);
    EXPECT_FALSE(RichText::readRtfdContainer(tooMany).has_value());
    RtfdContainer noText;
    EXPECT_TRUE(RichText::readRtfdContainer(RichText::writeRtfdContainer(noText)).has_value());
}

TEST(RichTextFormat, DetectsByTheFirstBytes)
{
    struct Case {
        QByteArray data;
        RichTextFormat::Kind kind;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi hi}", RichTextFormat::Kind::rtf},
        {" \n\t{\\rtf1 hi}", RichTextFormat::Kind::rtf},
        {"rtfd\0\0\0\0", RichTextFormat::Kind::rtfd},
        {"<meta charset='utf-8'><b>x</b>", RichTextFormat::Kind::html},
        {"\n   <html>", RichTextFormat::Kind::html},
        {"plain words", RichTextFormat::Kind::rtf},
        {"", RichTextFormat::Kind::rtf},
        {"\xff\xfe<", RichTextFormat::Kind::rtf},
        // Only 16 bytes are looked at: blanks past them hide the marker.
        {QByteArray(16, ' ') + "<b>", RichTextFormat::Kind::rtf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.toStdString());
        EXPECT_EQ(RichTextFormat::detect(c.data), c.kind);
    }
}

TEST(RichTextHtml, ReadsTextAndAttributesAsBrowsersCopyThem)
{
    const QByteArray html = "<meta charset='utf-8'><span style=\"color: rgb(0, 0, 0); font-family: "
                            "Arial; font-size: 16px;\">"
                            "Hello <b>bold</b> <i>it</i> <u>un</u> <s>st</s> "
                            "<span style=\"color: rgb(255, 0, 0); background-color: rgb(255, 255, "
                            "0);\">red</span></span>"
                            "<p>caf\xc3\xa9</p>";
    const std::optional<AttributedText> read = RichText::readHtml(html);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text(), QStringLiteral("Hello bold it un st red\ncafé"));
    EXPECT_TRUE(attributesOf(*read, QStringLiteral("bold")).bold);
    EXPECT_TRUE(attributesOf(*read, QStringLiteral("it")).italic);
    EXPECT_TRUE(attributesOf(*read, QStringLiteral("un")).underline);
    EXPECT_TRUE(attributesOf(*read, QStringLiteral("st")).strikeOut);
    const TextAttributes red = attributesOf(*read, QStringLiteral("red"));
    EXPECT_EQ(red.foreground, QColor(255, 0, 0));
    EXPECT_EQ(red.background, QColor(255, 255, 0));
    EXPECT_EQ(attributesOf(*read, QStringLiteral("Hello")).pointSize, 12.0);
    EXPECT_FALSE(RichText::readHtml(QByteArray(RichText::maxInputBytes + 1, '<')).has_value());
}

TEST(RichTextHtml, LoadsNothingFromDiskOrNetwork)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage pixel(4, 4, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    const QString imagePath = dir.filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(pixel.save(imagePath));
    QFile css(dir.filePath(QStringLiteral("style.css")));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("b { color: #00ff00; }");
    css.close();

    const QString html =
        QStringLiteral(
            "<html><head><link rel=\"stylesheet\" href=\"%1\"></head><body>"
            "<img src=\"%2\"><img src=\"local.png\"><img src=\"https://example.org/x.png\">"
            "<b>text</b></body></html>")
            .arg(QUrl::fromLocalFile(css.fileName()).toString(),
                 QUrl::fromLocalFile(imagePath).toString());

    // A plain document would read both files from the disk; ours asks and gets nothing.
    RefusingTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
    document.setHtml(html);
    (void)document.size(); // layout is when images are asked for
    EXPECT_GE(document.refusedLoads(), 1);
    EXPECT_TRUE(
        document.resource(QTextDocument::ImageResource, QUrl::fromLocalFile(imagePath)).isNull());
    const AttributedText text = AttributedText::fromDocument(document);
    EXPECT_EQ(text.text(), QStringLiteral("text"));
    EXPECT_NE(text.attributesAt(0).foreground, QColor(0, 255, 0)) << "the style sheet was loaded";
}

TEST(RichTextDocument, ShowsRunsAndLeavesAbsentColoursToThePalette)
{
    TextAttributes red;
    red.foreground = QColor(255, 0, 0);
    red.pointSize = 20;
    AttributedText text;
    text.append(QStringLiteral("plain "), {});
    text.append(QStringLiteral("red\nnext"), red);
    QTextDocument document;
    text.fillDocument(document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("plain red\nnext"));
    EXPECT_EQ(AttributedText::fromDocument(document), text);
}

TEST(RichTextRtf, TheAnsiCodePageDecidesHowEightBitTextReads)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"no code page reads as Windows-1252", "{\\rtf1\\ansi caf\\'e9 \\'80}",
         QStringLiteral("café €")},
        {"1252 named", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'93q\\'94}",
         QStringLiteral("café “q”")},
        {"1251 Cyrillic", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}",
         QStringLiteral("Привет")},
        {"1251 as raw bytes", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8\xe2\xe5\xf2}",
         QStringLiteral("Привет")},
        {"1250 Central European", "{\\rtf1\\ansi\\ansicpg1250 \\'e8esk\\'fd}",
         QStringLiteral("český")},
        {"1253 Greek", "{\\rtf1\\ansi\\ansicpg1253 \\'e1\\'e2\\'e3}", QStringLiteral("αβγ")},
        {"932 two bytes per character", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2}",
         QStringLiteral("あい")},
        {"65001 UTF-8", "{\\rtf1\\ansi\\ansicpg65001 caf\\'c3\\'a9}", QStringLiteral("café")},
        {"an unknown code page reads as Windows-1252", "{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}",
         QStringLiteral("café")},
        {"the escaped fallback of \\u is skipped", "{\\rtf1\\ansi\\ansicpg1251\\uc1 \\u1055\\'cf!}",
         QStringLiteral("П!")},
        {"a two-byte fallback is skipped", "{\\rtf1\\ansi\\ansicpg1251\\uc2 \\u1055\\'cf\\'cfok}",
         QStringLiteral("Пok")},
        {"a plain fallback is skipped", "{\\rtf1\\ansi\\uc2 \\u8364 EUR}", QStringLiteral("€R")},
        {"attributes change between escaped bytes",
         "{\\rtf1\\ansi\\ansicpg1251 \\'cf{\\b \\'f0}\\'e8}", QStringLiteral("При")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AttributedText> read = RichText::readRtf(c.rtf);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->text(), c.text);
    }
    const std::optional<AttributedText> mixed =
        RichText::readRtf("{\\rtf1\\ansi\\ansicpg1251 \\'cf{\\b \\'f0}\\'e8}");
    ASSERT_TRUE(mixed.has_value());
    EXPECT_FALSE(mixed->attributesAt(0).bold);
    EXPECT_TRUE(mixed->attributesAt(1).bold);
    EXPECT_FALSE(mixed->attributesAt(2).bold);
}

TEST(RichTextRtf, HyperlinksKeepTheirVisibleText)
{
    struct Case {
        const char* name;
        QByteArray rtf;
    };
    const Case cases[] = {
        {"word processor",
         "{\\rtf1\\ansi see {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/\"}}"
         "{\\fldrslt{\\ul\\cf1 the page}}} now}"},
        {"result marked ignorable",
         "{\\rtf1\\ansi see {\\field{\\*\\fldinst {HYPERLINK \"https://example.org/\" }}"
         "{\\*\\fldrslt {the page}}} now}"},
        {"text editor",
         "{\\rtf1\\ansi see {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/\"}}"
         "{\\fldrslt the page}} now}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AttributedText> read = RichText::readRtf(c.rtf);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->text(), QStringLiteral("see the page now"));
    }
    // Other ignorable destinations still show nothing.
    EXPECT_EQ(RichText::readRtf("{\\rtf1 {\\*\\generator Writer 1.0;}{\\*\\unknown hidden}shown}")
                  ->text(),
              QStringLiteral("shown"));
}

TEST(RichTextHtml, DeepNestingKeepsItsTextAndOrdinaryDocumentsAreUntouched)
{
    auto qtImport = [](const QByteArray& html) {
        RefusingTextDocument document;
        document.setHtml(QString::fromUtf8(html));
        return AttributedText::fromDocument(document);
    };
    QByteArray longList = "<ul>";
    for (int i = 0; i < 500; ++i)
        longList += "<li>item " + QByteArray::number(i); // list items are rarely closed
    longList += "</ul>";
    QByteArray table = "<table>";
    for (int i = 0; i < 300; ++i)
        table += "<tr><td>a<td>b"; // neither are rows and cells
    table += "</table>";
    QByteArray paragraphs;
    for (int i = 0; i < 300; ++i)
        paragraphs += "<p>para <b>" + QByteArray::number(i);
    QByteArray nested;
    for (int i = 0; i < RichText::maxHtmlDepth - 10; ++i)
        nested += "<div>";
    nested += "deep";
    struct Case {
        const char* name;
        QByteArray html;
    };
    const Case untouched[] = {
        {"long list without end tags", longList},
        {"table without end tags", table},
        {"paragraphs without end tags", paragraphs},
        {"nesting just within the cap", nested},
        {"markup in comments and scripts",
         "<!-- <ul><ul><ul> --><script>if (a < b) { x = '<ul>'; }</script><p title='a>b'>t</p>"},
    };
    for (const Case& c : untouched) {
        SCOPED_TRACE(c.name);
        const std::optional<AttributedText> read = RichText::readHtml(c.html);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, qtImport(c.html));
    }

    QByteArray deepList = "<html><body>";
    for (int i = 0; i < 20000; ++i)
        deepList += "<ul><li><b>item</b> ";
    for (int i = 0; i < 20000; ++i)
        deepList += "</li></ul>";
    deepList += "<p>after</p></body></html>";
    const std::optional<AttributedText> deep = RichText::readHtml(deepList);
    ASSERT_TRUE(deep.has_value());
    EXPECT_EQ(deep->text().count(QStringLiteral("item")), 20000);
    EXPECT_TRUE(deep->text().endsWith(QStringLiteral("\nafter")));
    EXPECT_TRUE(attributesOf(*deep, QStringLiteral("item")).bold);
}

TEST(RichTextDocument, APrefixKeepsTheAttributesOfItsRuns)
{
    AttributedText text;
    text.append(QStringLiteral("plain "), {});
    text.append(QStringLiteral("bold"), bold());
    text.append(QStringLiteral(" tail"), {});
    struct Case {
        qsizetype length;
        QString text;
        qsizetype runs;
    };
    const Case cases[] = {{0, {}, 0},
                          {3, QStringLiteral("pla"), 1},
                          {6, QStringLiteral("plain "), 1},
                          {8, QStringLiteral("plain bo"), 2},
                          {100, QStringLiteral("plain bold tail"), 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const AttributedText prefix = text.left(c.length);
        EXPECT_EQ(prefix.text(), c.text);
        EXPECT_EQ(prefix.runs().size(), c.runs);
        if (c.length > 7) {
            EXPECT_TRUE(prefix.attributesAt(7).bold);
        }
    }
}

TEST(RichTextRtf, AReadingCutAtALengthIsThePrefixOfTheWholeReading)
{
    QByteArray runs = "{\\rtf1\\ansi{\\colortbl;\\red200\\green20\\blue20;}";
    for (int i = 0; i < 400; ++i)
        runs += (i % 2 ? "\\plain\\b word " : "\\plain\\cf1 more\\par ");
    runs += "}";
    struct Case {
        const char* name;
        QByteArray rtf;
    };
    const Case cases[] = {
        {"runs and paragraphs", runs},
        {"escapes, unicode and a tab",
         "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'93q\\'94\\tab \\uc1\\u8364?\\u-10179?\\u-8704? "
         "end}"},
        {"two bytes per character", "{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2\\'82\\'a4}"},
        {"hyperlink field",
         "{\\rtf1\\ansi See {\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}"
         "{\\fldrslt {\\ul the site}}}, {\\b now}.\\par}"},
        {"one unbroken paragraph", "{\\rtf1\\ansi " + QByteArray(5000, 'x') + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AttributedText> whole = RichText::readRtf(c.rtf);
        ASSERT_TRUE(whole);
        const qsizetype size = whole->text().size();
        ASSERT_GE(size, 3);
        for (const qsizetype length :
             {qsizetype(0), qsizetype(1), qsizetype(3), size / 2, size - 1, size, size + 10}) {
            SCOPED_TRACE(length);
            const std::optional<AttributedText> cut = RichText::readRtf(c.rtf, length);
            ASSERT_TRUE(cut);
            EXPECT_EQ(*cut, whole->left(length));
        }
    }

    // The reading stops at the length: a tail it never reaches cannot spoil it (read whole,
    // its nesting is refused).
    QByteArray spoiled =
        "{\\rtf1\\ansi shown start " + QByteArray(RichText::maxGroupDepth + 1, '{');
    spoiled += "deep" + QByteArray(RichText::maxGroupDepth + 1, '}') + "}";
    EXPECT_FALSE(RichText::readRtf(spoiled));
    const auto start = RichText::readRtf(spoiled, 10);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->text(), QStringLiteral("shown star"));

    const QByteArray container = RichText::writeRtfdContainer({runs, {}});
    const auto rtfd = RichText::readRtfd(container, 7);
    ASSERT_TRUE(rtfd);
    EXPECT_EQ(*rtfd, RichText::readRtf(runs)->left(7));
}

// A preview reads only a start of a page, grown until it gives the characters asked for: what
// it gives is exactly the start of the whole reading, also where markup fills the page's start.
TEST(RichTextHtml, AReadingCutAtALengthIsThePrefixOfTheWholeReading)
{
    QByteArray runs = "<html><body><p>";
    for (int i = 0; i < 6000; ++i)
        runs += "<span style=\"color:#" + QByteArray::number(0x100000 + i * 7, 16) + "\">w" +
                QByteArray::number(i) + (i % 3 ? "</span> " : "</span> <b>bold</b> ");
    runs += "</p></body></html>";
    QByteArray styled = "<html><head><style>";
    for (int i = 0; i < 3000; ++i)
        styled += ".c" + QByteArray::number(i) + " { color: #123456; }\n";
    styled += "</style></head><body><p>caf\xc3\xa9 <i>cr\xc3\xa8me</i> &amp; more</p>" +
              QByteArray(20, ' ') + "<p>second paragraph</p></body></html>";
    struct Case {
        const char* name;
        QByteArray html;
    };
    const Case cases[] = {
        {"a page of colour runs", runs},
        {"a page whose start is all markup", styled},
        {"a short page", "<p>one <b>two</b> three</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AttributedText> whole = RichText::readHtml(c.html);
        ASSERT_TRUE(whole);
        const qsizetype size = whole->text().size();
        for (const qsizetype length :
             {qsizetype(0), qsizetype(1), qsizetype(100), size / 2, size - 1, size, size + 10}) {
            SCOPED_TRACE(length);
            const std::optional<AttributedText> cut = RichText::readHtml(c.html, length);
            ASSERT_TRUE(cut);
            EXPECT_EQ(*cut, whole->left(length));
        }
    }
}

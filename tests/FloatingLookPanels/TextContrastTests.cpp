// The contrast measure itself: a colour emoji is the picture's colours, not a text colour, so
// it is left out of the measure, and the words around it are still held to theirs.
#include "TextContrast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(TextContrastTest, ColourEmojiAreLeftOutAndTheWordsBesideThemAreStillMeasured)
{
    struct Case {
        const char* name;
        QString text;
        QColor ink;
        bool read;
        bool readable;
    };
    const QColor faint(0x48, 0x48, 0x4E);
    const QColor clear(0xEE, 0xEE, 0xF0);
    const Case cases[] = {
        {"a flag alone", QStringLiteral("🇪🇺"), clear, false, false},
        {"a family of joined emoji", QStringLiteral("👩‍👩‍👧"), clear, false, false},
        {"a flag before clear words", QStringLiteral("🇪🇺 Euro (EUR)"), clear, true, true},
        {"a flag before faint words", QStringLiteral("🇪🇺 Euro (EUR)"), faint, true, false},
        {"faint words alone", QStringLiteral("Euro (EUR)"), faint, true, false},
        {"a text symbol is text", QStringLiteral("✓"), faint, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(0x26, 0x26, 0x2A));
        palette.setColor(QPalette::WindowText, c.ink);
        window.setPalette(palette);
        auto* row = new QHBoxLayout(&window);
        QFont font = window.font();
        font.setPixelSize(18);
        auto* label = new QLabel(c.text, &window);
        label->setFont(font);
        row->addWidget(label);
        window.resize(240, 48);
        window.show();
        const auto readings =
            TextContrast::readings(&window, QImage(window.size(), QImage::Format_RGB32));
        EXPECT_EQ(label->text(), c.text) << "the words are put back";
        EXPECT_EQ(readings.size(), c.read ? 1 : 0);
        if (readings.size() != 1 || !c.read)
            continue;
        EXPECT_EQ(readings.first().text, c.text);
        EXPECT_EQ(readings.first().contrast >= 4.5, c.readable) << readings.first().contrast;
    }
}

} // namespace

// Panel content rendered headless in the light and the dark appearance: the text of tool
// headers, cards, footers and placeholders reads against what lies behind it, measured on the
// rendered pixels as the WCAG contrast ratio.
#include "LookTestSupport.h"

#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Look/FloatingTintMath.h"
#include "Floating/Panels/AppearancePalette.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Floating/Pieces/MessageCard.h"
#include "Floating/Pieces/PanelHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include "FloatingLookPanels/TextContrast.h"

namespace {

QRect areaOf(const QWidget* widget, const QWidget* root, int inset = 0)
{
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size())
        .adjusted(inset, inset, -inset, -inset);
}

} // namespace

TEST_F(LookTest, HeadersCardsFootersAndPlaceholdersReadInBothAppearances)
{
    ThemeStore::shared().setThemeID(QStringLiteral("blue"));
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // A panel without a compositor: its own background under the plates.
        QWidget panel;
        panel.setAutoFillBackground(true);
        FloatingEnvironment::of(&panel).setDark(dark);
        auto* column = new QVBoxLayout(&panel);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(12);

        auto* header = new PanelHeader(QStringLiteral("Calculator"),
                                       QStringLiteral("Type a sum, Return keeps it"));
        column->addWidget(header);

        auto* card = new MessageCard(QStringLiteral("calendar"), QStringLiteral("No Events"),
                                     QStringLiteral("Nothing planned for today"));
        column->addWidget(card);

        auto* tape = new QWidget;
        auto* tapeLines = new QVBoxLayout(tape);
        tapeLines->setContentsMargins(16, 12, 16, 12);
        auto* placeholder = new QLabel(QStringLiteral("Sums you keep show here"));
        const QColor hint =
            FloatingStyle::placeholderLabel().resolve(Color::appearance(dark, false));
        placeholder->setStyleSheet(QStringLiteral("color: %1;").arg(hint.name(QColor::HexArgb)));
        tapeLines->addWidget(placeholder);
        const auto tapeStyle = FloatingSurfaces::Style{18, 0.55};
        floatingSurface(tape, tapeStyle.cornerRadius, tapeStyle.legibility);
        column->addWidget(tape);

        auto* field = new QLineEdit;
        field->setPlaceholderText(QStringLiteral("Add an event…"));
        column->addWidget(field);

        auto* footer = new QWidget;
        auto* footerRow = new QHBoxLayout(footer);
        footerRow->setContentsMargins(0, 0, 0, 0);
        auto* footnote = new QLabel(QStringLiteral("Updated a minute ago"));
        footerRow->addWidget(footnote, 1);
        const auto end = PanelDecoration::addSettingsAndClose(
            footerRow, footer, QStringLiteral("Settings"), QStringLiteral("Close"), {}, {});
        column->addWidget(footer);

        panel.resize(360, 420);
        panel.show();
        QCoreApplication::processEvents();
        const QImage picture = panel.grab().toImage();

        struct Case {
            const char* what;
            QRect area;
        };
        const Case cases[] = {
            {"header title", areaOf(header->titleLabel(), &panel)},
            {"header hint", header->hintLabel() ? areaOf(header->hintLabel(), &panel) : QRect()},
            {"card title", areaOf(card->titleLabel(), &panel)},
            {"card message", areaOf(card->messageLabel(), &panel)},
            {"tape placeholder", areaOf(placeholder, &panel)},
            {"field placeholder", areaOf(field, &panel, 4)},
            {"footer text", areaOf(footnote, &panel)},
            {"footer settings glyph", areaOf(end.settings, &panel, 2)},
            {"footer close glyph", areaOf(end.close, &panel, 2)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            if (c.area.isEmpty())
                continue;
            EXPECT_GE(TextContrast::inkContrast(picture, c.area), 4.5);
        }

        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        EXPECT_TRUE(picture.save(scratch.filePath(QStringLiteral("contrast.png"))));
        const QByteArray target = qgetenv("FLOATING_CONTRAST_PICTURES");
        if (!target.isEmpty())
            picture.save(QString::fromLocal8Bit(target) +
                         (dark ? QStringLiteral("/dark.png") : QStringLiteral("/light.png")));
    }
}

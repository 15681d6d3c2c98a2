// Rich text previews for the cards of the floating panels (the clipboard cards, KavoList's
// cards and editor, the dock's card faces). Main thread only.
#pragma once

#include "Platform/RichText.h"

#include <QTextDocument>
#include <QWidget>

// Rich text as a wrapping label of at most `maxLines` lines (0: no limit). Black, white and
// near-grey text is drawn in the panel's label colour so it stays legible in either appearance;
// coloured text keeps its colour.
class RichTextPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 320;
    // The most characters one shown line is taken to hold, far more than fit at any card width.
    static constexpr int maxLineLength = 1000;

    explicit RichTextPreview(const Platform::AttributedText& text, int maxLines = 0,
                             QWidget* parent = nullptr);

    void setText(const Platform::AttributedText& text);
    void setMaxLines(int maxLines);
    int maxLines() const { return maxLines_; }

    // A recoloured copy; an absent foreground means the label colour. `dark` is accepted for the
    // callers that know their appearance: the rules hold in both.
    static Platform::AttributedText adapted(const Platform::AttributedText& text, bool dark);
    // How much of `text` can appear within `maxLines` lines (all of it without a limit): the
    // preview lays out only that much.
    static qsizetype shownLength(const QString& text, int maxLines);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    qreal visibleHeight(qreal width) const;
    qreal measuredHeight() const;

    Platform::AttributedText text_;
    int maxLines_ = 0;
    mutable QTextDocument document_;
    // The width the document was last laid out at and the height it shows there: setting the
    // same width again lays the whole document out anew, and a card asks at every paint.
    mutable qreal laidOutWidth_ = -1;
    mutable qreal visibleHeight_ = 0;
};

#pragma once

#include <QString>
#include <QTextDocument>

namespace Platform {

// A text we did not write (another program's name or tip) for a tool tip, shown as it is. A tool
// tip is read as markup only when it looks like markup, so only such a text is escaped: an
// escaped plain one would show its "&amp;".
inline QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped());
}

} // namespace Platform

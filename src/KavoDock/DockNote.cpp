#include "KavoDock/DockNote.h"

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingSurface.h"

#include <QMouseEvent>

DockNote::DockNote(const QString& testFrame, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setMaximumWidth(240);
    setAlignment(Qt::AlignRight);
    setContentsMargins(10, 6, 10, 6);
    setToolTip(QStringLiteral("Click to dismiss"));
    setAccessibleDescription(QStringLiteral("Click to dismiss"));
    floatingSurface(this, 12, 0.4);
    // Clicks reach the note, not the window below it.
    floatingHitRegion(this, 12);
    floatingTestFrame(this, testFrame);
}

void DockNote::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    event->accept();
    hide();
    emit dismissed();
}

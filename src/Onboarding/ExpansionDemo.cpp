#include "Onboarding/ExpansionDemo.h"

#include "Onboarding/OnboardingDemoLook.h"

#include <QTextBoundaryFinder>

using namespace OnboardingDemoLook;

ExpansionDemo::ExpansionDemo(QString shortcut, QString expansion, int phase, QWidget* parent)
    : QWidget(parent), shortcut_(std::move(shortcut)), expansion_(std::move(expansion)),
      phase_(phase)
{
    setMinimumSize(windowSize.toSize());
}

QString ExpansionDemo::typed(const QString& shortcut, const QString& expansion, int phase)
{
    const QString lead = QStringLiteral("See you soon \u2014 ");
    switch (phase) {
    case 0:
        return lead;
    case 1: {
        // One whole character, never part of one.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, shortcut);
        const qsizetype end = finder.toNextBoundary();
        return lead + shortcut.left(end < 0 ? 0 : end);
    }
    case 2:
        return lead + shortcut;
    default:
        return lead + expansion + u' ';
    }
}

void ExpansionDemo::paint(QPainter& p, const QRectF& area, const QString& shortcut,
                          const QString& expansion, int phase, bool dark)
{
    const QRectF w(area.center() - QPointF(windowSize.width() / 2, windowSize.height() / 2),
                   windowSize);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    shadowed(p, w, 12, 0.15, 4);
    roundRect(p, w, 12, dark ? QColor(0x1E, 0x1E, 0x1E) : Qt::white);
    p.setPen(QPen(primary(dark, 0.12), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(w.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    paintTitleBar(p, w, 28, QStringLiteral("Message"), dark);
    p.setPen(QPen(primary(dark, 0.1), 1));
    p.drawLine(QPointF(w.left(), w.top() + 28.5), QPointF(w.right(), w.top() + 28.5));
    const QString text = typed(shortcut, expansion, phase);
    const QFont font = sized(15);
    p.setFont(font);
    p.setPen(primary(dark, 0.9));
    const QRectF line(w.left() + 14, w.top() + 28 + 14, w.width() - 28, 20);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (showsCaret(phase)) {
        const double x = line.left() + QFontMetricsF(font).horizontalAdvance(text);
        p.fillRect(QRectF(x, line.center().y() - 9, 1.5, 18), accent());
    }
    p.restore();
}

void ExpansionDemo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), shortcut_, expansion_, phase_, isDark());
}

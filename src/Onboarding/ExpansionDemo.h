#pragma once

// A message typed in a small window, its shortcut at the end turning into the expansion: the
// Kavo List chapter's live demo. One still picture per phase; the frame scene animates from one
// to the next. Drawn, not laid out (`paint`), so a scene can paint it into its own area.

#include <QPainter>
#include <QString>
#include <QWidget>

class ExpansionDemo final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSizeF windowSize{380, 140};
    ExpansionDemo(QString shortcut, QString expansion, int phase, QWidget* parent = nullptr);
    // The typed text and whether the caret shows, for a phase.
    static QString typed(const QString& shortcut, const QString& expansion, int phase);
    static bool showsCaret(int phase) { return phase >= 0 && phase <= 2; }
    static void paint(QPainter& p, const QRectF& area, const QString& shortcut,
                      const QString& expansion, int phase, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString shortcut_;
    QString expansion_;
    int phase_;
};

#pragma once

#include <QLabel>

#include <algorithm>

// A note line under the dock's or the share column's cards: plain text on the floating
// surface, right-aligned, at most 240 pt wide. A note can stay up for as long as its cause
// lasts, so a click on it puts it away where it stands (`dismissed`).
class DockNote final : public QLabel {
    Q_OBJECT
public:
    DockNote(const QString& testFrame, QWidget* parent);

    // The column asks for the height at its own width, wider than the note may be: the note
    // answers for the width it will have, or a long note's last lines are cut.
    int heightForWidth(int width) const override
    {
        return QLabel::heightForWidth(std::min(width, maximumWidth()));
    }

signals:
    void dismissed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

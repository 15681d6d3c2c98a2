#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

// The view inside the hint window: the hint text (at most two lines of at most 280 pt) and,
// when the control has one, its shortcut in a small pill, on a capsule-shaped surface with a
// 4 pt clear margin around it. Drawn, not laid out, so its fitting size is known at once.
class HintCapsule final : public QWidget {
public:
    static constexpr double maxTextWidth = 280;
    static constexpr int maxLines = 2;
    static constexpr double spacing = 8;
    static constexpr double horizontalPadding = 12;
    static constexpr double verticalPadding = 6;
    static constexpr double pillHorizontalPadding = 6;
    static constexpr double pillVerticalPadding = 2;
    static constexpr double outerMargin = 4;

    HintCapsule(QString text, std::optional<QString> shortcut, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    const std::optional<QString>& shortcut() const { return shortcut_; }
    // The text as drawn, one entry per line; a cut second line ends in an ellipsis.
    const QStringList& lines() const { return lines_; }
    // The whole fitting size, the outer margin included.
    QSize sizeHint() const override { return fitting_; }

    static QFont textFont();
    static QFont shortcutFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();

    QString text_;
    std::optional<QString> shortcut_;
    QStringList lines_;
    double textWidth_ = 0;
    double lineHeight_ = 0;
    QSizeF pill_;
    QSize fitting_;
};

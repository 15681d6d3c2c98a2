#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// `MessageCard`: what an edge tool shows instead of its cards when there is nothing to show (a
// folder being read, an empty category, a missing folder, an unavailable service): a symbol, a
// short statement, an optional explanation and an optional action. Used by the Desktop tool
// and KavoLaunch.
class MessageCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 18;
    static constexpr int spacing = 6;
    static constexpr int minimumWidth = 220;
    static constexpr int messageWidth = 320;
    static constexpr int messageLines = 4;
    static constexpr int buttonTopSpace = 2;
    static constexpr int symbolSize = 26; // about the title 2 text style

    MessageCard(QString symbol, QString title, std::optional<QString> message = {},
                std::optional<QString> actionTitle = {}, std::function<void()> action = {},
                QWidget* parent = nullptr);

    // The button needs both a title and something to run.
    static bool hasButton(const std::optional<QString>& actionTitle,
                          const std::function<void()>& action)
    {
        return actionTitle.has_value() && static_cast<bool>(action);
    }
    // Where a line may break: between words, a word wider than the line then split (a message
    // may hold a long path), or between words only, such a word then cut with an ellipsis on a
    // line of its own (a title, whose words read wrong in pieces).
    enum class Breaks { anywhere, betweenWords };
    // The message as shown: wrapped within `width`, at most `maxLines` lines, the last cut
    // with an ellipsis when more would follow.
    static QStringList wrappedLines(const QString& message, const QFont& font, int width,
                                    int maxLines, Breaks breaks = Breaks::anywhere);

    const QString& symbol() const { return symbol_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* messageLabel() const { return messageLabel_; }      // null without a message
    QPushButton* actionButton() const { return actionButton_; } // null without a button

protected:
    void changeEvent(QEvent* event) override;

private:
    // The symbol in the secondary label colour of the card's palette now.
    void applySecondaryColour();

    QString symbol_;
    QLabel* glyph_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* messageLabel_ = nullptr;
    QPushButton* actionButton_ = nullptr;
};

#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// `PanelHeader`: the title block at the top of the tools' list panels (calculator, currency,
// timer, world clock, KavoList, KavoDock): the panel's name and, while usage hints are on, one
// line saying what the user can do there. The hosting panel adds the padding around it. The
// header follows the app's "Show Usage Hints" switch itself (through `HoverHints`, which the
// app hands the switch); `setShowUsageHints` sets it until the switch next changes.
class PanelHeader final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 2;

    PanelHeader(QString title, std::optional<QString> hint, QWidget* parent = nullptr);

    // The hint line shows only while hints are on and the panel has a hint.
    static bool showsHint(bool showUsageHints, const std::optional<QString>& hint)
    {
        return showUsageHints && hint.has_value();
    }

    const QString& title() const { return title_; }
    const std::optional<QString>& hint() const { return hint_; }
    bool showUsageHints() const { return showUsageHints_; }
    void setShowUsageHints(bool on);
    bool isHintShown() const { return showsHint(showUsageHints_, hint_); }

    QLabel* titleLabel() const { return titleLabel_; }
    // Null when the panel has no hint.
    QLabel* hintLabel() const { return hintLabel_; }

private:
    QString title_;
    std::optional<QString> hint_;
    bool showUsageHints_ = true;
    QLabel* titleLabel_ = nullptr;
    QLabel* hintLabel_ = nullptr;
};

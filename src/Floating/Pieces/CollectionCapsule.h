#pragma once

#include "Floating/Look/Theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// `CollectionCapsule`: one capsule button of an edge collection or a list panel's filter row:
// a symbol, a title, an optional count and, while it is the open one, a fill in the tool's
// highlight. The Desktop tool's categories, KavoLaunch's sections and bars and the list panels'
// category capsules are made of it. The caller owns which capsule is selected: a click runs
// `action` and leaves the selected state alone.
class CollectionCapsule final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int capsuleHeight = 32;
    static constexpr int horizontalPadding = 12;
    static constexpr int spacing = 6;
    static constexpr int minimumSpacer = 4;
    static constexpr int symbolSize = 15; // about a 13-point semibold symbol
    static constexpr double selectedFillOpacity = 0.92;
    static constexpr double selectedCountOpacity = 0.85;

    CollectionCapsule(QString title, QString symbol, std::optional<int> count, bool selected,
                      bool fullWidth, std::optional<QString> help, std::function<void()> action,
                      QWidget* parent = nullptr);

    // The colours of one capsule, from the tool's theme and the label colours around it.
    struct Colors {
        QColor symbol;
        QColor title;
        QColor count;
        QColor background; // transparent when not selected
    };
    static QColor highlight(const Theme& theme) { return theme.accent(); }
    static QColor textOnHighlight(const Theme& theme);
    static Colors colors(const Theme& theme, bool selected, const QColor& primaryLabel,
                         const QColor& secondaryLabel);
    static QString toolTipFor(const QString& title, const std::optional<QString>& help);
    static QString accessibleNameFor(const QString& title, std::optional<int> count);

    const QString& title() const { return title_; }
    const QString& symbol() const { return symbol_; }
    std::optional<int> count() const { return count_; }
    bool isSelected() const { return selected_; }
    bool isFullWidth() const { return fullWidth_; }
    void setSelected(bool selected);
    void setCount(std::optional<int> count);
    // The text shown for the count; empty when there is none.
    QString countText() const { return count_ ? QString::number(*count_) : QString(); }

    // Draws the capsule at `scale` of its size about its centre; its layout size stays.
    void setDrawScale(double scale);
    double drawScale() const { return drawScale_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override {}

private:
    void refreshAccessibility();
    QFont titleFont() const;
    QFont countFont() const;

    QString title_;
    QString symbol_;
    std::optional<int> count_;
    bool selected_ = false;
    bool fullWidth_ = false;
    double drawScale_ = 1.0;
};

#pragma once

// The paper tape beside the calculator (`FloatingTape`, and the list panel's `TapeView`): a
// header with copy and clear, the finished calculations oldest first, and the calculation in
// progress at the bottom. It always shows its end after a change.

#include "CalculatorKit/CalculatorPreferences.h"
#include "CalculatorKit/TapeEntry.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// A small symbol button of the tape's header; the copy button also drags the tape text out.
class TapeHeaderButton final : public QAbstractButton {
    Q_OBJECT
public:
    TapeHeaderButton(const QString& symbol, QWidget* parent = nullptr);
    std::function<QString()> dragText;
    QSize sizeHint() const override { return {26, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString symbol_;
    QPoint pressAt_;
};

class MotionValue;

class CalculatorTape final : public QWidget {
    Q_OBJECT
public:
    static inline const QString placeholderText =
        QStringLiteral("Calculations appear here as you enter them.");

    // The list panel's tape box.
    static constexpr int listHeight = 132;
    static constexpr int listMinimumHeight = 96;
    static constexpr double listCornerRadius = 8;

    struct Options {
        // The floating tape: fixed 196 × 360 on a surface of its own, the separator applied.
        bool floating = true;
    };
    CalculatorTape(std::function<void()> onCopy, std::function<void()> onClear, Options options,
                   QWidget* parent = nullptr);

    // Shows the entries and the live line; rebuilt only when something changed.
    void setContent(const QList<TapeEntry>& entries, DecimalSeparator separator,
                    const QString& liveExpression);

    // What the rows show and say, with the separator applied.
    struct Row {
        QString expression;
        QString result;
        QString accessibleText;
    };
    static Row row(const TapeEntry& entry, DecimalSeparator separator);
    // The text the copy button drags out.
    static QString dragText(const QList<TapeEntry>& entries, DecimalSeparator separator);

    bool showsPlaceholder() const;
    bool showsButtons() const;
    QString liveLine() const;
    int rowCount() const { return static_cast<int>(entries_.size()); }
    TapeHeaderButton* copyButton() const { return copy_; }
    TapeHeaderButton* clearButton() const { return clear_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Brings the newest line to the bottom: in 0.15 s while the tape is on screen, at once
    // when it is not (it comes into view already there).
    void scrollToEnd();
    bool isScrolling() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeFixedRows();
    QWidget* makeRow(const TapeEntry& entry);
    // The text colours of a row and of the placeholder, for the current appearance.
    void colourRow(QWidget* rowWidget) const;
    void recolour();
    // Brings the rows from `before` (shown with `separatorBefore`) to the current entries.
    void rebuild(const QList<TapeEntry>& before, DecimalSeparator separatorBefore);
    Options options_;
    QList<TapeEntry> entries_;
    DecimalSeparator separator_ = DecimalSeparator::period;
    QString live_;
    bool built_ = false;
    TapeHeaderButton* copy_ = nullptr;
    TapeHeaderButton* clear_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* placeholderBox_ = nullptr;
    QLabel* placeholder_ = nullptr;
    QLabel* liveLabel_ = nullptr;
    QList<QWidget*> rowWidgets_;
    MotionValue* scrolling_ = nullptr;
};

#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QAbstractScrollArea;
class QScrollArea;
class QWidget;

// Makes a scrolling form exactly as tall as its content up to a maximum
// (`fitsContent(max:)`), so a window sized by its content shrinks around short pages and
// scrolls long ones. Every settings page uses it. Until the content was measured (or while it
// measures 0) the height is left free.
class FitsContent final : public QObject {
    Q_OBJECT
public:
    FitsContent(QScrollArea* area, double max);

    double max() const { return max_; }
    // The last measured content height, whole points; none before the first measurement.
    std::optional<double> height() const { return height_; }
    // The height the form is framed to: min(max, height) once measured.
    std::optional<double> frameHeight() const;

    // Takes one measurement (rounded up to a whole point); a change of a point or more is
    // stored and applied. Returns whether it was stored.
    bool measure(double contentHeight);
    // Measures the scroll area's content now.
    void remeasure();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    void watchContent();
    QScrollArea* area() const;
    double max_;
    std::optional<double> height_;
    QPointer<QWidget> content_;
};

FitsContent* fitsContent(QScrollArea* area, double max);

#pragma once

#include <QFont>
#include <QString>

class QLabel;

// The time row of a clock's label surface must show its whole time: at two-digit hours with a
// day text ("10:00 AM  Tomorrow") it is wider than the surface at the font's full size.
namespace ClockLabelFit {

// Shows `time` followed by `rest` (the day text with its spacing, or nothing) in `label`, in
// `base` shrunk as far as three quarters of its size until the row fits `width` pixels. When
// even that is too wide, the day text is elided, never the time.
void fitTimeRow(QLabel& label, const QFont& base, const QString& time, const QString& rest,
                int width);

} // namespace ClockLabelFit

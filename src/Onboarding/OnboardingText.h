#pragma once

#include "Onboarding/OnboardingContent.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>

class QLabel;

// The shared look of the onboarding pages: colours from the window's appearance and theme, and
// the text styles.
namespace OnboardingLook {
bool isDark(const QWidget* widget);
QColor primary(const QWidget* widget);
QColor secondary(const QWidget* widget);
// The theme's highlight, the desktop's accent for the System theme.
QColor accent(const QWidget* widget);
// The fill of a prominent button in `accent`: dark enough for its white title.
QColor onAccent(const QColor& accent);
// The green of "Already enabled", dark enough on the light surface and light enough on the dark.
QColor green(const QWidget* widget);
QFont font(double scale, QFont::Weight weight = QFont::Normal);
QFont title2();
QFont title3();
QFont callout();
QFont caption();
// The colour a text takes from the window's appearance, looked up again whenever it changes.
enum class Role { primary, secondary, green };
QColor color(Role role, const QWidget* widget);
// A label in `font` and colour that wraps onto as many lines as it needs.
QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent);
// The same in a colour of the appearance: it follows a switch between light and dark.
QLabel* label(const QString& text, const QFont& font, Role role, QWidget* parent);
} // namespace OnboardingLook

// The text block under every welcome step's and tour chapter's picture: a title, one body
// sentence and the points, each with its small symbol or picture in front.
class OnboardingText final : public QWidget {
    Q_OBJECT
public:
    OnboardingText(const QString& title, const QString& text, const QList<OnboardingPoint>& points,
                   const QColor& tint, QWidget* parent = nullptr);

    // The rendered point texts, in order (Markdown taken as such).
    QList<QLabel*> pointLabels() const { return pointLabels_; }

private:
    QList<QLabel*> pointLabels_;
};

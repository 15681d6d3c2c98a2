#pragma once

// The sections every tool's settings pane starts with: "Module", holding the tool's master
// switch, and the floating-tool section the app hands in. The panes list their sections in
// `sections` (their tests read the titles in order).

#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace SettingsSections {

// `text` as a button, check box or group title shows it: a name like "Weather & Calendar" keeps
// its "&" instead of having it read as a keyboard mnemonic.
QString literal(const QString& text);

// Where a switch's explanation shows: as its tooltip, or as a small text under it.
enum class Help { tooltip, below };

// Adds "Module" to `column` with the switch `title`. A toggle the tool already agrees with
// changes nothing (a refresh setting the switch must not write); otherwise `setEnabled` runs.
QCheckBox* addModule(QVBoxLayout* column, QWidget* pane, const QString& title, const QString& help,
                     Help where, std::function<bool()> isEnabled,
                     std::function<void(bool)> setEnabled, QList<QGroupBox*>* sections);

// Adds the floating-tool section `make` builds, when the app hands one in and it builds one.
// True when it did.
bool addFloating(QVBoxLayout* column, QWidget* pane, const std::function<QWidget*()>& make,
                 QList<QGroupBox*>* sections);

// A small secondary text, the explanation under a setting.
QLabel* helpText(const QString& text, QWidget* parent);

} // namespace SettingsSections

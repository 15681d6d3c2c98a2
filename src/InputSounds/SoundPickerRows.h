#pragma once

// The pieces the keyboard and mouse sound sections build their rows from.

#include <QComboBox>
#include <QList>
#include <QString>

class QFormLayout;
class QPushButton;
class QWidget;

namespace SoundPickerRows {

// A combo box of every case, titled by `title`.
template <typename Enum>
QComboBox* picker(const QList<Enum>& cases, QString (*title)(Enum), QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (Enum value : cases)
        box->addItem(title(value));
    return box;
}

// A style picker with its Preview button beside it.
QWidget* styleRow(QComboBox* styles, QPushButton*& preview, const QString& help, QWidget* parent);

// A form without margins, laid on `widget`.
QFormLayout* formOf(QWidget* widget);

} // namespace SoundPickerRows

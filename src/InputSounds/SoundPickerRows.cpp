#include "InputSounds/SoundPickerRows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

namespace SoundPickerRows {

QWidget* styleRow(QComboBox* styles, QPushButton*& preview, const QString& help, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(styles, 1);
    preview = new QPushButton(QStringLiteral("Preview"), row);
    preview->setToolTip(help);
    layout->addWidget(preview);
    return row;
}

QFormLayout* formOf(QWidget* widget)
{
    auto* form = new QFormLayout(widget);
    form->setContentsMargins(0, 0, 0, 0);
    return form;
}

} // namespace SoundPickerRows

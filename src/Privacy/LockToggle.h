#pragma once

#include "Floating/StatusItems/OwnModule.h"

#include <QString>

class PrivacyLockModel;
class QCheckBox;
class QWidget;

// A lock switch kept with the model's flag both ways, for the settings that show one.
QCheckBox* lockToggle(const QString& title, PrivacyLockModel& model, OwnModule module,
                      QWidget* parent);

#pragma once

#include "Platform/Location.h"

#include <QString>

class WeatherModel;

// The words of the weather about the computer's location, in one place so the list panel, the
// weather-and-calendar panel and the settings pane never tell a different story: the prompt
// shown while there is no place (its text and the one way out it offers, per permission
// status), whether a location can be had at all, and the failure text when none came.
namespace WeatherLocationText {

enum class Action {
    none,         // only a city will do
    allowAccess,  // ask for the permission
    openSettings, // the desktop's location settings
};

struct Prompt {
    QString message;
    Action action = Action::none;
    QString buttonTitle; // empty with `Action::none`
};

// `settingsCanOpen`: the desktop has a location settings page to open.
Prompt prompt(Platform::LocationAuthorization status, bool settingsCanOpen);
// Authorized, or not asked yet (asking may grant it).
bool canHaveLocation(Platform::LocationAuthorization status);
// Takes the prompt's way out: asks the model for access or opens the desktop's page.
void follow(Action action, WeatherModel& model);
// Why the weather could not use the computer's location, fit for the model's failure line.
QString failure(Platform::LocationAuthorization status);

} // namespace WeatherLocationText

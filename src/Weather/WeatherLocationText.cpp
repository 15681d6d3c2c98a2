#include "Weather/WeatherLocationText.h"

#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherModel.h"

using Platform::LocationAuthorization;

namespace WeatherLocationText {

Prompt prompt(LocationAuthorization status, bool settingsCanOpen)
{
    switch (status) {
    case LocationAuthorization::restricted:
        // No location service on this computer: nothing to turn on, a city is the way.
        return {
            QStringLiteral(
                "Tolvane can't find your location on this computer \u2014 choose a city instead."),
            Action::none,
            {}};
    case LocationAuthorization::denied:
        if (!settingsCanOpen)
            return {QStringLiteral("Location access is off for Tolvane \u2014 turn it on in your "
                                   "desktop's privacy settings, or choose a city instead."),
                    Action::none,
                    {}};
        return {
            QStringLiteral(
                "Location access is off for Tolvane \u2014 turn it on, or choose a city instead."),
            Action::openSettings, QStringLiteral("Open Location Settings\u2026")};
    case LocationAuthorization::notDetermined:
    case LocationAuthorization::authorized:
        break;
    }
    return {QStringLiteral("Allow location access, or choose a city, to see the forecast."),
            Action::allowAccess, QStringLiteral("Allow Location Access")};
}

bool canHaveLocation(LocationAuthorization status)
{
    return status == LocationAuthorization::authorized ||
           status == LocationAuthorization::notDetermined;
}

void follow(Action action, WeatherModel& model)
{
    switch (action) {
    case Action::openSettings:
        WeatherFetcher::openSystemLocationSettings();
        break;
    case Action::allowAccess:
        model.requestLocationAccess();
        break;
    case Action::none:
        break;
    }
}

QString failure(LocationAuthorization status)
{
    switch (status) {
    case LocationAuthorization::restricted:
        return QStringLiteral(
            "Couldn't determine your current location: this computer has no location service.");
    case LocationAuthorization::denied:
        return QStringLiteral(
            "Couldn't determine your current location: location access is off for Tolvane.");
    case LocationAuthorization::notDetermined:
        return QStringLiteral(
            "Couldn't determine your current location: location access was not granted.");
    case LocationAuthorization::authorized:
        break;
    }
    return QStringLiteral("Couldn't determine your current location.");
}

} // namespace WeatherLocationText

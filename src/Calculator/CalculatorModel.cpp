#include "Calculator/CalculatorModel.h"

#include "AppSupport/AppStoreOverride.h"
#include "CalculatorKit/PastedNumber.h"
#include "Platform/Pasteboard.h"
#include "Platform/Platform.h"
#include "Platform/Sound.h"
#include "Platform/UserDefaults.h"
#include "StoreKit/FeatureFile.h"

#include <QLocale>

Platform::PasteboardBoard& CalculatorPasteSource::board()
{
    return Platform::pasteboard().general();
}

Platform::PasteboardBoard& NamedCalculatorPasteSource::board()
{
    return Platform::pasteboard().named(name_);
}

namespace {

// A file the store can load in its current or older form; anything else is kept aside before
// the first save.
bool isReadableFile(const QByteArray& bytes)
{
    return CalculatorPreferencesCodec::decode(bytes).form !=
           CalculatorPreferencesCodec::Form::unreadable;
}

} // namespace

QString CalculatorModel::filePath()
{
    return DataDirectory::file(fileName);
}

CalculatorModel::CalculatorModel()
{
    auto& defaults = Platform::userDefaults();
    enabled_ = defaults.optionalBool(enabledKey).value_or(true);
    showsFloatingTape_ = defaults.optionalBool(showsTapeKey).value_or(true);
    const auto read = StoreKit::FeatureFile::read(filePath());
    if (read.status == StoreKit::FeatureFile::ReadStatus::loaded)
        preferences_ = CalculatorPreferencesCodec::decode(read.bytes).preferences;
    engine_.setAngleUnit(preferences_.angleUnit);
    engine_.setDecimalPlaces(preferences_.decimalPlaces);
    convertFromID_ = convertTopic_.defaultFromID();
    convertToID_ = convertTopic_.defaultToID();
}

void CalculatorModel::engineDidChange()
{
    emit engineChanged();
    emit changed();
}

void CalculatorModel::setEngine(const CalculatorEngine& engine)
{
    engine_ = engine;
    engineDidChange();
}

bool CalculatorModel::press(CalculatorButton button)
{
    if (!engine_.press(button)) {
        // A key with no meaning here is refused out loud, as a paste that is not a number is.
        Platform::sound().alert();
        return false;
    }
    engineDidChange();
    return true;
}

void CalculatorModel::clearTape()
{
    engine_.clearTape();
    engineDidChange();
}

QChar CalculatorModel::preferredPasteDecimal() const
{
    if (decimalSeparator() == DecimalSeparator::comma)
        return QLatin1Char(',');
    // Only the guess at what a pasted lone mark means follows the user's region.
    const QString regional = QLocale().decimalPoint();
    return regional.isEmpty() ? QLatin1Char('.') : regional.front();
}

bool CalculatorModel::paste(Platform::PasteboardBoard* board)
{
    Platform::PasteboardBoard& source = board ? *board : CalculatorPasteSource::current().board();
    if (const auto text = source.string()) {
        if (const auto number = PastedNumber::parse(*text, preferredPasteDecimal())) {
            if (engine_.enterPasted(*number)) {
                engineDidChange();
                return true;
            }
        }
    }
    ++pasteRejections_;
    Platform::sound().alert();
    emit pasteRejectionsChanged();
    emit changed();
    return false;
}

void CalculatorModel::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Platform::userDefaults().setBool(enabledKey, enabled);
    emit changed();
}

void CalculatorModel::setAngleUnit(CalculatorEngine::AngleUnit unit)
{
    const bool differs = unit != preferences_.angleUnit;
    preferences_.angleUnit = unit;
    save();
    if (differs)
        emit changed();
}

void CalculatorModel::setAngleUnitEverywhere(CalculatorEngine::AngleUnit unit)
{
    setAngleUnit(unit);
    engine_.setAngleUnit(unit);
    engineDidChange();
}

void CalculatorModel::setDecimalPlaces(std::optional<int> places)
{
    CalculatorEngine check;
    check.setDecimalPlaces(places); // out-of-range places count as automatic
    const bool differs = check.decimalPlaces() != preferences_.decimalPlaces;
    preferences_.decimalPlaces = check.decimalPlaces();
    save();
    engine_.setDecimalPlaces(preferences_.decimalPlaces);
    if (differs)
        emit changed();
    engineDidChange();
}

DecimalSeparator CalculatorModel::decimalSeparator() const
{
    return preferences_.decimalSeparator.value_or(DecimalSeparator::period);
}

void CalculatorModel::setDecimalSeparator(DecimalSeparator separator)
{
    const bool differs = separator != decimalSeparator();
    preferences_.decimalSeparator = separator;
    save();
    if (differs)
        emit changed();
}

void CalculatorModel::setShowsFloatingTape(bool shows)
{
    const bool differs = shows != showsFloatingTape_;
    showsFloatingTape_ = shows;
    Platform::userDefaults().setBool(showsTapeKey, shows);
    if (differs)
        emit changed();
}

void CalculatorModel::setShowsScientific(bool shows)
{
    if (shows == showsScientific_)
        return;
    showsScientific_ = shows;
    emit changed();
}

void CalculatorModel::setShowsConversion(bool shows)
{
    if (shows == showsConversion_)
        return;
    showsConversion_ = shows;
    emit changed();
}

void CalculatorModel::setConvertTopic(const ConvertTopic& topic)
{
    if (topic == convertTopic_)
        return;
    convertTopic_ = topic;
    emit changed();
}

void CalculatorModel::chooseConvertTopic(const ConvertTopic& topic)
{
    setConvertTopic(topic);
    setConvertFromID(topic.defaultFromID());
    setConvertToID(topic.defaultToID());
}

void CalculatorModel::setConvertFromID(const QString& id)
{
    if (id == convertFromID_)
        return;
    convertFromID_ = id;
    emit changed();
}

void CalculatorModel::setConvertToID(const QString& id)
{
    if (id == convertToID_)
        return;
    convertToID_ = id;
    emit changed();
}

void CalculatorModel::swapConversion()
{
    const QString from = convertFromID_;
    setConvertFromID(convertToID_);
    setConvertToID(from);
}

void CalculatorModel::save()
{
    CalculatorPreferences stored = preferences_;
    stored.decimalSeparator = decimalSeparator(); // always written
    StoreKit::FeatureFile::write(filePath(), CalculatorPreferencesCodec::encode(stored),
                                 isReadableFile);
}

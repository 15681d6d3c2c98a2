#include "ConversionKit/ConversionCategory.h"

namespace {

using Kind = ConversionCategory::Kind;

struct CategoryRow {
    Kind kind;
    QString rawValue;
    QString title;
    QString symbol;
    QList<ConversionUnit> units;
};

ConversionUnit linear(const char16_t* id, const char16_t* name, const char16_t* symbol,
                      double perBase)
{
    return ConversionUnit::linear(QString::fromUtf16(id), QString::fromUtf16(name),
                                  QString::fromUtf16(symbol), perBase);
}

// The one table of units: every category, in declaration order, and its units, base unit
// first. The perBase values are the design's exact doubles.
const std::array<CategoryRow, 9>& table()
{
    static const std::array<CategoryRow, 9> rows{{
        {Kind::area,
         QStringLiteral("area"),
         QStringLiteral("Area"),
         QStringLiteral("square.dashed"),
         {
             linear(u"area.m2", u"Square Meters", u"m\u00B2", 1),
             linear(u"area.km2", u"Square Kilometers", u"km\u00B2", 1000000),
             linear(u"area.ha", u"Hectares", u"ha", 10000),
             linear(u"area.acre", u"Acres", u"ac", 4046.8564224),
             linear(u"area.mi2", u"Square Miles", u"mi\u00B2", 2589988.110336),
             linear(u"area.yd2", u"Square Yards", u"yd\u00B2", 0.83612736),
             linear(u"area.ft2", u"Square Feet", u"ft\u00B2", 0.09290304),
         }},
        {Kind::length,
         QStringLiteral("length"),
         QStringLiteral("Length"),
         QStringLiteral("ruler"),
         {
             linear(u"length.m", u"Meters", u"m", 1),
             linear(u"length.km", u"Kilometers", u"km", 1000),
             linear(u"length.cm", u"Centimeters", u"cm", 0.01),
             linear(u"length.mm", u"Millimeters", u"mm", 0.001),
             linear(u"length.mi", u"Miles", u"mi", 1609.344),
             linear(u"length.yd", u"Yards", u"yd", 0.9144),
             linear(u"length.ft", u"Feet", u"ft", 0.3048),
             linear(u"length.in", u"Inches", u"in", 0.0254),
         }},
        {Kind::power,
         QStringLiteral("power"),
         QStringLiteral("Power"),
         QStringLiteral("bolt"),
         {
             linear(u"power.w", u"Watts", u"W", 1),
             linear(u"power.kw", u"Kilowatts", u"kW", 1000),
             linear(u"power.mw", u"Megawatts", u"MW", 1000000),
             linear(u"power.hp", u"Horsepower", u"hp", 745.69987158227),
             linear(u"power.btuh", u"BTU/Hour", u"BTU/h", 0.29307107),
         }},
        {Kind::pressure,
         QStringLiteral("pressure"),
         QStringLiteral("Pressure"),
         QStringLiteral("gauge"),
         {
             linear(u"pressure.pa", u"Pascals", u"Pa", 1),
             linear(u"pressure.kpa", u"Kilopascals", u"kPa", 1000),
             linear(u"pressure.bar", u"Bar", u"bar", 100000),
             linear(u"pressure.atm", u"Atmospheres", u"atm", 101325),
             linear(u"pressure.psi", u"PSI", u"psi", 6894.757293168),
             linear(u"pressure.mmhg", u"mmHg", u"mmHg", 133.322387415),
         }},
        {Kind::speed,
         QStringLiteral("speed"),
         QStringLiteral("Speed"),
         QStringLiteral("speedometer"),
         {
             linear(u"speed.mps", u"Meters/Second", u"m/s", 1),
             // The double nearest 1/3.6.
             linear(u"speed.kph", u"Kilometers/Hour", u"km/h", 0.2777777777777778),
             linear(u"speed.mph", u"Miles/Hour", u"mph", 0.44704),
             // Nine decimals, not 1852/3600.
             linear(u"speed.knot", u"Knots", u"kn", 0.514444444),
             linear(u"speed.fps", u"Feet/Second", u"ft/s", 0.3048),
         }},
        {Kind::temperature,
         QStringLiteral("temperature"),
         QStringLiteral("Temperature"),
         QStringLiteral("thermometer"),
         {
             ConversionUnit(
                 QStringLiteral("temp.c"), QStringLiteral("Celsius"), QStringLiteral(u"\u00B0C"),
                 [](double v) { return v; }, [](double v) { return v; }),
             ConversionUnit(
                 QStringLiteral("temp.f"), QStringLiteral("Fahrenheit"), QStringLiteral(u"\u00B0F"),
                 [](double v) { return (v - 32) * 5 / 9; },
                 [](double v) { return v * 9 / 5 + 32; }),
             ConversionUnit(
                 QStringLiteral("temp.k"), QStringLiteral("Kelvin"), QStringLiteral("K"),
                 [](double v) { return v - 273.15; }, [](double v) { return v + 273.15; }),
         }},
        {Kind::time,
         QStringLiteral("time"),
         QStringLiteral("Time"),
         QStringLiteral("clock"),
         {
             linear(u"time.s", u"Seconds", u"s", 1),
             linear(u"time.ms", u"Milliseconds", u"ms", 0.001),
             linear(u"time.min", u"Minutes", u"min", 60),
             linear(u"time.hr", u"Hours", u"hr", 3600),
             linear(u"time.day", u"Days", u"day", 86400),
             linear(u"time.week", u"Weeks", u"wk", 604800),
         }},
        {Kind::volume,
         QStringLiteral("volume"),
         QStringLiteral("Volume"),
         QStringLiteral("cube"),
         {
             linear(u"volume.l", u"Liters", u"L", 1),
             linear(u"volume.ml", u"Milliliters", u"mL", 0.001),
             linear(u"volume.m3", u"Cubic Meters", u"m\u00B3", 1000),
             linear(u"volume.gal", u"US Gallons", u"gal", 3.785411784),
             linear(u"volume.qt", u"US Quarts", u"qt", 0.946352946),
             linear(u"volume.pt", u"US Pints", u"pt", 0.473176473),
             linear(u"volume.cup", u"US Cups", u"cup", 0.2365882365),
             linear(u"volume.flOz", u"US Fluid Ounces", u"fl oz", 0.0295735295625),
         }},
        {Kind::weight,
         QStringLiteral("weight"),
         QStringLiteral("Weight"),
         QStringLiteral("scalemass"),
         {
             linear(u"weight.kg", u"Kilograms", u"kg", 1),
             linear(u"weight.g", u"Grams", u"g", 0.001),
             linear(u"weight.mg", u"Milligrams", u"mg", 0.000001),
             linear(u"weight.t", u"Metric Tons", u"t", 1000),
             linear(u"weight.lb", u"Pounds", u"lb", 0.45359237),
             linear(u"weight.oz", u"Ounces", u"oz", 0.028349523125),
             linear(u"weight.st", u"Stone", u"st", 6.35029318),
         }},
    }};
    return rows;
}

// The table stands in declaration order, so a category's row is found by its position.
const CategoryRow& row(Kind kind)
{
    const CategoryRow& r = table()[static_cast<size_t>(kind)];
    Q_ASSERT(r.kind == kind);
    return r;
}

} // namespace

const std::array<ConversionCategory, 9>& ConversionCategory::allCases()
{
    static constexpr std::array<ConversionCategory, 9> cases{
        Kind::area,        Kind::length, Kind::power,  Kind::pressure, Kind::speed,
        Kind::temperature, Kind::time,   Kind::volume, Kind::weight,
    };
    return cases;
}

std::optional<ConversionCategory> ConversionCategory::fromRawValue(QStringView raw)
{
    for (const CategoryRow& r : table()) {
        if (r.rawValue == raw) {
            return ConversionCategory(r.kind);
        }
    }
    return std::nullopt;
}

QString ConversionCategory::rawValue() const
{
    return row(m_kind).rawValue;
}

QString ConversionCategory::title() const
{
    return row(m_kind).title;
}

QString ConversionCategory::symbol() const
{
    return row(m_kind).symbol;
}

const QList<ConversionUnit>& ConversionCategory::units() const
{
    return row(m_kind).units;
}

std::optional<ConversionUnit> ConversionCategory::unit(QStringView id) const
{
    for (const ConversionUnit& u : units()) {
        if (u.id() == id) {
            return u;
        }
    }
    return std::nullopt;
}

QString ConversionCategory::defaultFromID() const
{
    return units().first().id();
}

QString ConversionCategory::defaultToID() const
{
    const QList<ConversionUnit>& list = units();
    return list.size() > 1 ? list[1].id() : list.first().id();
}

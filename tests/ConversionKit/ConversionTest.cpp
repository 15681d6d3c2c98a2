// Unit conversion: the category and unit tables, conversion through the base unit,
// the statement texts and quantity() with its rounding rules.

#include "ConversionKit/ConversionCategory.h"
#include "ConversionKit/ConversionEngine.h"
#include "ConversionKit/ConversionStatement.h"
#include "ConversionKit/ConversionUnit.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Kind = ConversionCategory::Kind;

ConversionUnit unitWithID(const char* id)
{
    for (const ConversionCategory& category : ConversionCategory::allCases()) {
        if (const auto unit = category.unit(QString::fromLatin1(id))) {
            return *unit;
        }
    }
    ADD_FAILURE() << "no unit " << id;
    return ConversionUnit::linear(QString(), QString(), QString(), 1);
}

} // namespace

TEST(ConversionCategory, CategoriesAreTheNineOfTheTableInOrder)
{
    struct Case {
        Kind kind;
        const char* raw;
        const char* title;
        const char* symbol;
        const char* defaultFrom;
        const char* defaultTo;
        qsizetype unitCount;
    };
    const Case cases[] = {
        {Kind::area, "area", "Area", "square.dashed", "area.m2", "area.km2", 7},
        {Kind::length, "length", "Length", "ruler", "length.m", "length.km", 8},
        {Kind::power, "power", "Power", "bolt", "power.w", "power.kw", 5},
        {Kind::pressure, "pressure", "Pressure", "gauge", "pressure.pa", "pressure.kpa", 6},
        {Kind::speed, "speed", "Speed", "speedometer", "speed.mps", "speed.kph", 5},
        {Kind::temperature, "temperature", "Temperature", "thermometer", "temp.c", "temp.f", 3},
        {Kind::time, "time", "Time", "clock", "time.s", "time.ms", 6},
        {Kind::volume, "volume", "Volume", "cube", "volume.l", "volume.ml", 8},
        {Kind::weight, "weight", "Weight", "scalemass", "weight.kg", "weight.g", 7},
    };
    const auto& all = ConversionCategory::allCases();
    ASSERT_EQ(all.size(), std::size(cases));
    for (size_t i = 0; i < all.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        const ConversionCategory category = all[i];
        EXPECT_EQ(category.kind(), c.kind);
        EXPECT_EQ(category.rawValue(), QString::fromLatin1(c.raw));
        EXPECT_EQ(category.id(), QString::fromLatin1(c.raw));
        EXPECT_EQ(category.title(), QString::fromLatin1(c.title));
        EXPECT_EQ(category.symbol(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(category.units().size(), c.unitCount);
        EXPECT_EQ(category.defaultFromID(), QString::fromLatin1(c.defaultFrom));
        EXPECT_EQ(category.defaultToID(), QString::fromLatin1(c.defaultTo));
        EXPECT_EQ(category.defaultFromID(), category.units()[0].id());
        EXPECT_EQ(category.defaultToID(), category.units()[1].id());
        EXPECT_EQ(ConversionCategory::fromRawValue(category.rawValue()), category);
    }
}

TEST(ConversionCategory, LookupsAreExact)
{
    struct Case {
        const char* raw;
        bool found;
    };
    const Case raws[] = {{"length", true}, {"Length", false}, {"LENGTH", false},
                         {"", false},      {"temp", false},   {"length ", false}};
    for (const Case& c : raws) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(ConversionCategory::fromRawValue(QString::fromLatin1(c.raw)).has_value(),
                  c.found);
    }
    const ConversionCategory area = Kind::area;
    const ConversionCategory length = Kind::length;
    EXPECT_FALSE(area.unit(u"length.km").has_value());
    ASSERT_TRUE(length.unit(u"length.km").has_value());
    EXPECT_EQ(length.unit(u"length.km")->symbol(), QStringLiteral("km"));
    EXPECT_FALSE(length.unit(u"length.KM").has_value());
    EXPECT_FALSE(length.unit(u"").has_value());

    QSet<QString> ids;
    qsizetype count = 0;
    for (const ConversionCategory& category : ConversionCategory::allCases()) {
        for (const ConversionUnit& unit : category.units()) {
            ids.insert(unit.id());
            ++count;
        }
    }
    EXPECT_EQ(count, 55);
    EXPECT_EQ(ids.size(), count); // unique across all categories
}

TEST(ConversionUnit, TablesHoldTheSpecifiedUnitsInOrder)
{
    struct Row {
        const char* id;
        const char* name;
        const char* symbol;
        double perBase; // 0 for the non-linear temperature units
    };
    const Row rows[] = {
        {"area.m2", "Square Meters", "m²", 1},
        {"area.km2", "Square Kilometers", "km²", 1000000},
        {"area.ha", "Hectares", "ha", 10000},
        {"area.acre", "Acres", "ac", 4046.8564224},
        {"area.mi2", "Square Miles", "mi²", 2589988.110336},
        {"area.yd2", "Square Yards", "yd²", 0.83612736},
        {"area.ft2", "Square Feet", "ft²", 0.09290304},
        {"length.m", "Meters", "m", 1},
        {"length.km", "Kilometers", "km", 1000},
        {"length.cm", "Centimeters", "cm", 0.01},
        {"length.mm", "Millimeters", "mm", 0.001},
        {"length.mi", "Miles", "mi", 1609.344},
        {"length.yd", "Yards", "yd", 0.9144},
        {"length.ft", "Feet", "ft", 0.3048},
        {"length.in", "Inches", "in", 0.0254},
        {"power.w", "Watts", "W", 1},
        {"power.kw", "Kilowatts", "kW", 1000},
        {"power.mw", "Megawatts", "MW", 1000000},
        {"power.hp", "Horsepower", "hp", 745.69987158227},
        {"power.btuh", "BTU/Hour", "BTU/h", 0.29307107},
        {"pressure.pa", "Pascals", "Pa", 1},
        {"pressure.kpa", "Kilopascals", "kPa", 1000},
        {"pressure.bar", "Bar", "bar", 100000},
        {"pressure.atm", "Atmospheres", "atm", 101325},
        {"pressure.psi", "PSI", "psi", 6894.757293168},
        {"pressure.mmhg", "mmHg", "mmHg", 133.322387415},
        {"speed.mps", "Meters/Second", "m/s", 1},
        {"speed.kph", "Kilometers/Hour", "km/h", 1 / 3.6},
        {"speed.mph", "Miles/Hour", "mph", 0.44704},
        {"speed.knot", "Knots", "kn", 0.514444444},
        {"speed.fps", "Feet/Second", "ft/s", 0.3048},
        {"temp.c", "Celsius", "°C", 0},
        {"temp.f", "Fahrenheit", "°F", 0},
        {"temp.k", "Kelvin", "K", 0},
        {"time.s", "Seconds", "s", 1},
        {"time.ms", "Milliseconds", "ms", 0.001},
        {"time.min", "Minutes", "min", 60},
        {"time.hr", "Hours", "hr", 3600},
        {"time.day", "Days", "day", 86400},
        {"time.week", "Weeks", "wk", 604800},
        {"volume.l", "Liters", "L", 1},
        {"volume.ml", "Milliliters", "mL", 0.001},
        {"volume.m3", "Cubic Meters", "m³", 1000},
        {"volume.gal", "US Gallons", "gal", 3.785411784},
        {"volume.qt", "US Quarts", "qt", 0.946352946},
        {"volume.pt", "US Pints", "pt", 0.473176473},
        {"volume.cup", "US Cups", "cup", 0.2365882365},
        {"volume.flOz", "US Fluid Ounces", "fl oz", 0.0295735295625},
        {"weight.kg", "Kilograms", "kg", 1},
        {"weight.g", "Grams", "g", 0.001},
        {"weight.mg", "Milligrams", "mg", 0.000001},
        {"weight.t", "Metric Tons", "t", 1000},
        {"weight.lb", "Pounds", "lb", 0.45359237},
        {"weight.oz", "Ounces", "oz", 0.028349523125},
        {"weight.st", "Stone", "st", 6.35029318},
    };
    size_t next = 0;
    for (const ConversionCategory& category : ConversionCategory::allCases()) {
        for (const ConversionUnit& unit : category.units()) {
            ASSERT_LT(next, std::size(rows));
            const Row& row = rows[next++];
            SCOPED_TRACE(row.id);
            EXPECT_EQ(unit.id(), QString::fromUtf8(row.id));
            EXPECT_EQ(unit.name(), QString::fromUtf8(row.name));
            EXPECT_EQ(unit.symbol(), QString::fromUtf8(row.symbol));
            if (row.perBase != 0) {
                EXPECT_EQ(unit.toBase(1), row.perBase);
                EXPECT_EQ(unit.toBase(3), 3 * row.perBase);
                EXPECT_EQ(unit.fromBase(3), 3 / row.perBase);
            }
        }
    }
    EXPECT_EQ(next, std::size(rows));
    // The symbols use the superscript digits and the degree sign, and one ordinary space.
    EXPECT_EQ(unitWithID("area.m2").symbol(), QStringLiteral(u"m\u00B2"));
    EXPECT_EQ(unitWithID("volume.m3").symbol(), QStringLiteral(u"m\u00B3"));
    EXPECT_EQ(unitWithID("temp.f").symbol(), QStringLiteral(u"\u00B0F"));
    EXPECT_EQ(unitWithID("volume.flOz").symbol(), QStringLiteral(u"fl oz"));
}

TEST(ConversionEngine, ConvertGoesThroughTheBaseUnitInTwoSteps)
{
    struct Case {
        double amount;
        const char* from;
        const char* to;
        double expected;
    };
    const Case cases[] = {
        {1, "speed.knot", "speed.mps", 0.514444444},
        {1, "speed.kph", "speed.mps", 0.2777777777777778},
        {3, "length.in", "length.cm", 3 * 0.0254 / 0.01},
        {7, "length.mi", "length.ft", 7 * 1609.344 / 0.3048},
        {5, "length.km", "length.km", 5 * 1000.0 / 1000.0},
        {0.1, "volume.cup", "volume.flOz", 0.1 * 0.2365882365 / 0.0295735295625},
        {100, "temp.c", "temp.f", 212},
        {212, "temp.f", "temp.c", 100},
        {0, "temp.k", "temp.c", -273.15},
        {-40, "temp.c", "temp.f", -40},
        {98.6, "temp.f", "temp.k", (98.6 - 32) * 5 / 9 + 273.15},
        {300, "temp.k", "temp.f", (300 - 273.15) * 9 / 5 + 32},
        {1, "weight.mg", "weight.t", 0.000001 / 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(ConversionEngine::convert(c.amount, unitWithID(c.from), unitWithID(c.to)),
                  c.expected);
    }
    EXPECT_NE(1852.0 / 3600.0, 0.514444444);
}

TEST(ConversionStatement, TextReadsAmountUnitEqualsResultUnit)
{
    struct Case {
        double amount;
        const char* from;
        const char* to;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, "length.m", "length.km", "0 m = 0 km"},
        {1, "length.mi", "length.km", "1 mi = 1.61 km"},
        {5, "length.km", "length.mi", "5 km = 3.11 mi"},
        {100, "temp.c", "temp.f", "100 °C = 212 °F"},
        {212, "temp.f", "temp.c", "212 °F = 100 °C"},
        {0, "temp.k", "temp.c", "0 K = -273.15 °C"},
        {-40, "temp.c", "temp.f", "-40 °C = -40 °F"},
        {1, "speed.knot", "speed.mps", "1 kn = 0.5144 m/s"},
        {1, "length.m", "length.km", "1 m = 0.001 km"},
        {1, "length.mm", "length.km", "1 mm = 0.000001 km"},
        {1, "weight.mg", "weight.t", "1 mg = 1e-09 t"},
        {1e12, "length.m", "length.m", "1e+12 m = 1e+12 m"},
        {999999999999, "length.m", "length.m", "999999999999 m = 999999999999 m"},
        {1, "volume.flOz", "volume.ml", "1 fl oz = 29.57 mL"},
        {1, "area.mi2", "area.m2", "1 mi² = 2589988.11 m²"},
        {2, "time.week", "time.hr", "2 wk = 336 hr"},
        {inf, "length.m", "length.km", "— m = — km"},
        {std::nan(""), "length.m", "length.km", "— m = — km"},
        {1e308, "length.km", "length.mm", "1e+308 km = — mm"},
        {-inf, "temp.c", "temp.f", "— °C = — °F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            ConversionStatement::text(c.amount, unitWithID(c.from), unitWithID(c.to)).toStdString(),
            c.text);
    }
}

TEST(ConversionStatement, QuantityAppliesTheFirstMatchingRule)
{
    struct Case {
        double value;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        // Rule 1: not finite.
        {inf, "—"},
        {-inf, "—"},
        {std::nan(""), "—"},
        // Rule 2: zero of either sign.
        {0.0, "0"},
        {-0.0, "0"},
        // Rule 3: "%.4g" at 1e12 and above, and below 1e-6.
        {1e12, "1e+12"},
        {1234567890123.0, "1.235e+12"},
        {-1e12, "-1e+12"},
        {5e-7, "5e-07"},
        {9.99999e-7, "1e-06"},
        {1.23456e-9, "1.235e-09"},
        {-5e-7, "-5e-07"},
        {1e300, "1e+300"},
        // Rule 4, magnitude at least 1: at most two fraction digits, no grouping.
        {999999999999.0, "999999999999"},
        {1234.567, "1234.57"},
        {2.5, "2.5"},
        {1000000.0, "1000000"},
        {1.0, "1"},
        {-273.15, "-273.15"},
        {1.609344, "1.61"},
        {999.999, "1000"},
        {999999999999.996, "1000000000000"},
        {-1.005, "-1"},
        // Rule 4, magnitude below 1: at most four significant digits.
        {0.123456, "0.1235"},
        {0.5, "0.5"},
        {0.000123456, "0.0001235"},
        {0.000001, "0.000001"},
        {0.514444444, "0.5144"},
        {0.99996, "1"},
        {0.0000099996, "0.00001"},
        {-0.001, "-0.001"},
        // Half to even on the shortest decimal form.
        {1.125, "1.12"},
        {1.375, "1.38"},
        {1.135, "1.14"},
        {2.675, "2.68"},
        {1234.565, "1234.56"},
        {-1.125, "-1.12"},
        {0.5, "0.5"},
        {0.12345, "0.1234"},
        {0.12355, "0.1236"},
        {0.000012345, "0.00001234"},
        {0.99995, "1"},
        {0.99985, "0.9998"},
        {1.0051, "1.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConversionStatement::quantity(c.value).toStdString(), c.text);
    }
}

#include "CalculatorKit/EngineFunctions_p.h"

#include <algorithm>
#include <cmath>

namespace CalculatorKitPrivate {

using Kind = CalculatorButton::Kind;

namespace {

// A result computed in long double, kept to the digits that gives for certain.
Precise computed(long double value, const Precise& argument)
{
    return rounded(Wide(value), std::min(int(Precise::functionDigits), argument.digits));
}

std::optional<Precise> trigonometric(Kind kind, const Precise& x, bool degrees)
{
    const Wide quarter = degrees ? Wide(90) : piNumber().value / 2;
    if (const std::optional<long long> turns = quarterTurns(x, quarter)) {
        // sin, cos and tan at 0, 1, 2 and 3 quarter turns.
        const int q = int(((*turns % 4) + 4) % 4);
        static constexpr int sines[] = {0, 1, 0, -1};
        const int sine = sines[q];
        const int cosine = sines[(q + 1) % 4];
        if (kind == Kind::sin) {
            return Precise{Wide(sine), Precise::exactDigits};
        }
        if (kind == Kind::cos) {
            return Precise{Wide(cosine), Precise::exactDigits};
        }
        if (cosine == 0) {
            return std::nullopt;
        }
        return Precise{Wide(0), Precise::exactDigits};
    }
    const long double radians =
        degrees ? (long double)(x.value * piNumber().value / 180) : (long double)x.value;
    switch (kind) {
    case Kind::sin:
        return computed(std::sin(radians), x);
    case Kind::cos:
        return computed(std::cos(radians), x);
    default:
        return computed(std::tan(radians), x);
    }
}

Precise inverseAngle(long double radians, const Precise& x, bool degrees)
{
    if (!degrees) {
        return computed(radians, x);
    }
    const Wide inDegrees = Wide(radians) * 180 / piNumber().value;
    return rounded(inDegrees, std::min(int(Precise::functionDigits), x.digits));
}

} // namespace

const Precise& piNumber()
{
    static const Precise value =
        *readPrecise(u"3.14159265358979323846264338327950288419716939937510");
    return value;
}

const Precise& eNumber()
{
    static const Precise value =
        *readPrecise(u"2.71828182845904523536028747135266249775724709369995");
    return value;
}

std::optional<Precise> functionValue(Kind kind, const Precise& x, bool readsAsNumber, bool degrees)
{
    const long double wide = (long double)x.value;
    std::optional<Precise> result;
    switch (kind) {
    case Kind::percent:
        result = divide(x, Precise{Wide(100), Precise::exactDigits});
        break;
    case Kind::sin:
    case Kind::cos:
    case Kind::tan:
        result = trigonometric(kind, x, degrees);
        break;
    case Kind::asin:
    case Kind::acos:
        if (absolute(x.value) <= 1) {
            result =
                inverseAngle(kind == Kind::asin ? std::asin(wide) : std::acos(wide), x, degrees);
        }
        break;
    case Kind::atan:
        result = inverseAngle(std::atan(wide), x, degrees);
        break;
    case Kind::ln:
        if (readsAsNumber && x.value > 0) {
            result = computed(std::log(wide), x);
        }
        break;
    case Kind::log10:
        if (readsAsNumber && x.value > 0) {
            result = computed(std::log10(wide), x);
        }
        break;
    case Kind::exp:
        result = computed(std::exp(wide), x);
        break;
    case Kind::sqrt:
        if (x.value >= 0) {
            result = computed(std::sqrt(wide), x);
        }
        break;
    case Kind::square:
        result = multiply(x, x);
        break;
    case Kind::cube:
        result = multiply(multiply(x, x), x);
        break;
    case Kind::reciprocal:
        if (readsAsNumber) {
            result = divide(Precise{Wide(1), Precise::exactDigits}, x);
        }
        break;
    case Kind::factorial:
        if (isWhole(x) && x.value >= 0 && x.value <= 170) {
            Wide product = 1;
            for (Wide k = x.value; k >= 2; k -= 1) {
                product *= k;
            }
            result = rounded(product, Precise::exactDigits);
        }
        break;
    default:
        break;
    }
    if (result && !isFinite(*result)) {
        return std::nullopt;
    }
    return result;
}

} // namespace CalculatorKitPrivate

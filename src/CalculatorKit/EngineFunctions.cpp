#include "CalculatorKit/EngineFunctions_p.h"

#include <quadmath.h>

#include <algorithm>
#include <cmath>

namespace CalculatorKitPrivate {

using Kind = CalculatorButton::Kind;

namespace {

// π/180 and 180/π in the wide float, each within a unit of its last place.
Wide radiansPerDegree()
{
    return piNumber().value / 180;
}

Wide degreesPerRadian()
{
    return 180 / piNumber().value;
}

Wide roundoff()
{
    return ldexpq(1, -112);
}

std::optional<Precise> sineCosineTangent(Kind kind, Wide radians, Wide error, int quarter)
{
    // radians lies within a half quarter turn of `quarter` quarter turns, so the function is
    // one of sin, cos, tan, −cot of the small remainder, each without cancellation.
    const Wide s = sinq(radians);
    const Wide c = cosq(radians);
    const int q = ((quarter % 4) + 4) % 4;
    if (kind == Kind::sin || kind == Kind::cos) {
        const int turn = kind == Kind::sin ? q : (q + 1) % 4;
        static constexpr int sign[] = {1, 1, -1, -1};
        const Wide v = (turn % 2 == 0 ? s : c) * sign[turn];
        // |sin'| and |cos'| are at most 1.
        return computed(v, error, 1);
    }
    // tan has no value where the remainder's own uncertainty reaches the pole.
    const Wide toward = q % 2 == 0 ? c : s;
    if (absolute(toward) <= error + roundoff()) {
        return std::nullopt;
    }
    const Wide t = q % 2 == 0 ? s / c : -c / s;
    return computed(t, (1 + t * t) * error, std::max(Wide(1), absolute(t)));
}

std::optional<Precise> trigonometric(Kind kind, const Precise& x, bool degrees)
{
    if (degrees) {
        // Turns are taken off exactly: the remainder of a division of binary floats is exact,
        // so 10^20 degrees is 280 degrees to the last bit. Then the nearest quarter turn (the
        // Sterbenz lemma keeps that subtraction exact too), and only the remainder of at most
        // 45 degrees is converted to radians.
        const Wide turns = fmodq(x.value, 360);
        const int quarter = int(roundq(turns / 90));
        const Wide remainder = turns - Wide(90) * quarter;
        if (remainder == 0 && x.error == 0) {
            // sin, cos and tan at whole quarter turns, exactly.
            const int q = ((quarter % 4) + 4) % 4;
            static constexpr int sines[] = {0, 1, 0, -1};
            const int sine = sines[q];
            const int cosine = sines[(q + 1) % 4];
            if (kind == Kind::sin) {
                return exactly(sine);
            }
            if (kind == Kind::cos) {
                return exactly(cosine);
            }
            if (cosine == 0) {
                return std::nullopt;
            }
            return exactly(0);
        }
        const Wide radians = remainder * radiansPerDegree();
        const Wide error = x.error * radiansPerDegree() + absolute(radians) * 2 * roundoff();
        return sineCosineTangent(kind, radians, error, quarter);
    }
    // In radians the library reduces the argument against π to its full width, however large.
    const Wide s = sinq(x.value);
    const Wide c = cosq(x.value);
    switch (kind) {
    case Kind::sin:
        return computed(s, x.error, 1);
    case Kind::cos:
        return x.value == 0 && x.error == 0 ? exactly(1) : computed(c, x.error, 1);
    default: {
        if (absolute(c) <= x.error + roundoff()) {
            return std::nullopt;
        }
        const Wide t = s / c;
        return computed(t, (1 + t * t) * x.error, std::max(Wide(1), absolute(t)));
    }
    }
}

// The uncertainty of asin or acos at x: the slope is 1/√(1 − x²), which grows without bound at
// ±1, where the function moves by √(2ε) instead.
Wide inverseSineError(const Precise& x)
{
    if (x.error == 0) {
        return 0;
    }
    const Wide gap = 1 - absolute(x.value);
    if (gap > 2 * x.error) {
        return x.error / sqrtq((1 - x.value * x.value) - 2 * x.error);
    }
    return sqrtq(2 * (gap + x.error)) * 2;
}

std::optional<Precise> inverseAngle(Wide radians, Wide error, bool degrees)
{
    if (!degrees) {
        return computed(radians, error, 1);
    }
    const Wide inDegrees = radians * degreesPerRadian();
    return computed(inDegrees, error * degreesPerRadian() + absolute(inDegrees) * 2 * roundoff(),
                    degreesPerRadian());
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
    const Wide v = x.value;
    std::optional<Precise> result;
    switch (kind) {
    case Kind::percent:
        result = divide(x, exactly(100));
        break;
    case Kind::sin:
    case Kind::cos:
    case Kind::tan:
        result = trigonometric(kind, x, degrees);
        break;
    case Kind::asin:
    case Kind::acos:
        if (absolute(v) <= 1) {
            result = inverseAngle(kind == Kind::asin ? asinq(v) : acosq(v), inverseSineError(x),
                                  degrees);
        }
        break;
    case Kind::atan:
        result = inverseAngle(atanq(v), x.error / (1 + v * v), degrees);
        break;
    case Kind::ln:
    case Kind::log10:
        // The argument must be positive beyond its own uncertainty.
        if (readsAsNumber && v > 0 && v > x.error) {
            const Wide slope = 1 / (v - x.error);
            const Wide tens = roundq(log10q(v));
            if (kind == Kind::log10 && x.error == 0 && absolute(tens) <= 4900 &&
                readPrecise(QStringLiteral("1e%1").arg(int(tens))) == Precise{v, 0}) {
                result = Precise{tens, 0}; // log of a power of ten: exactly its exponent
                break;
            }
            result = kind == Kind::ln ? computed(logq(v), x.error * slope, 1)
                                      : computed(log10q(v), x.error * slope / logq(10), 1);
        }
        break;
    case Kind::exp: {
        if (v == 0 && x.error == 0) {
            result = exactly(1);
            break;
        }
        const Wide r = expq(v);
        if (r == 0 && finiteq(v)) {
            break; // below the smallest result
        }
        result = computed(r, r * x.error * (1 + x.error), r);
        break;
    }
    case Kind::sqrt:
        if (v >= 0) {
            const Wide r = sqrtq(v);
            const Wide error = x.error == 0               ? 0
                               : r > 0 && v > 2 * x.error ? x.error / (2 * sqrtq(v - x.error))
                                                          : sqrtq(v + x.error);
            // The root is rounded correctly, and its remainder says by how much (√9 is exactly
            // 3). The root of a cancellation's zero is that zero.
            const Wide rounding = r > 0 ? absolute(fmaq(r, r, -v)) / r : 0;
            result = v == 0 ? Precise{v, error} : computedWithin(r, error + rounding, r);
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
            result = divide(exactly(1), x);
        }
        break;
    case Kind::factorial:
        if (const std::optional<long long> n = wholeNumber(x, 170); n && *n >= 0) {
            Precise product = exactly(1);
            for (long long k = *n; k >= 2; --k) {
                product = multiply(product, exactly(k));
            }
            if (x.error > 0) {
                // n! moves by about n! × ψ(n + 1) × ε, and ψ(n + 1) is below ln(n) + 1.
                product.error += absolute(product.value) * (logq(Wide(*n) + 1) + 1) * x.error;
            }
            result = product;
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

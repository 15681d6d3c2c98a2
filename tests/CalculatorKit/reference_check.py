#!/usr/bin/env python3
"""The calculator engine against an arbitrary-precision reference.

Generates several thousand key scripts from a fixed seed (every key, both angle units, decimal
places 0 to 10, magnitudes from 1e-30 to 1e40, cancellations, chains, memory), works out what
each must show with mpmath at 90 digits, runs them all through the key driver and compares the
displays under the display's rules. A fixed table of cases people found wrong comes first.
Every mismatch is printed with its key script; the exit status is the number of them (capped).

Usage: reference_check.py DRIVER [--count N] [--seed S] [--show N]
"""

import argparse
import random
import subprocess
import sys
from decimal import ROUND_HALF_EVEN, ROUND_HALF_UP, Decimal, getcontext
from fractions import Fraction

try:
    import mpmath
except ImportError:
    sys.exit("reference_check: python3-mpmath is missing (scripts/setup installs it)")

mpmath.mp.dps = 90
getcontext().prec = 120

MP = mpmath.mpf
DBL_MAX = Decimal("1.7976931348623157e308")
SMALLEST = MP("1e-4900")
PI = mpmath.pi

# The cases people found wrong, each with the answer of an independent reference: keys, the
# settings ("radians", "places=N") and the display.
FIXED_CASES = [
    ("places=8", "100000000000000 × 100000000000000 × 1000 =", "1e+31"),
    ("places=2", "100000000000000 × 100000000000000 × 1000 =", "1e+31"),
    ("places=0", "1000000000000 xʸ 3 × 1000 =", "1e+39"),
    ("places=8", "123456789012345 × 1000000 =", "123456789012345000000.00000000"),
    ("", "π ± + π =", "0"),
    ("", "1 ÷ 3 = ± × 3 =", "-1"),
    ("radians", "π ± sin", "0"),
    ("", "π ± × 2 =", "-6.283185307"),
    ("", "3 √x x² − 3 =", "0"),
    ("", "5 √x x² − 5 =", "0"),
    ("", "6 √x x² − 6 =", "0"),
    ("", "10 √x x² − 10 =", "0"),
    ("", "3 xʸ 0.5 = x² − 3 =", "0"),
    ("", "20 sin x² + 20 cos x² − 1 =", "0"),
    ("", "7 log × 10 ln = eˣ − 7 =", "0"),
    ("", "10 xʸ 15 = sin", "-0.984807753"),
    ("", "10 xʸ 20 = sin", "-0.984807753"),
    ("", "10 xʸ 10 = tan", "-5.67128182"),
    ("radians", "10 xʸ 20 = sin", "-0.6452512853"),
    ("radians", "10 xʸ 10 = tan", "-0.5583496378"),
    ("radians", "3.1415926536 sin", "-1.020676154e-11"),
    ("", "2 √x − 1.414213562 =", "3.730950488e-10"),
    ("", "0.5 xʸ 1075 =", "2.470328229e-324"),
    ("", "9.87654321 × 1.23456789 − 12.1932631 =", "1.12635269e-08"),
    ("", "1 ÷ 3 = m+ ± m+ mr", "0"),
    ("", "e ± + e =", "0"),
    ("", "2 √x % × 100 = x² − 2 =", "0"),
]


class Failed(Exception):
    """The calculation has no value: the engine shows Error at this key."""


# ---- the display's formats, on exact decimals ----


def to_decimal(x):
    if isinstance(x, Decimal):
        return x
    return Decimal(mpmath.nstr(x, 85, strip_zeros=False, min_fixed=1, max_fixed=0))


def general(r, digits):
    """printf's %.{digits}g of an exact decimal, halves to even."""
    if r == 0:
        return "0"
    sign = "-" if r < 0 else ""
    r = abs(r)
    exponent = r.adjusted()
    q = r.quantize(Decimal(1).scaleb(exponent - digits + 1), rounding=ROUND_HALF_EVEN)
    if q.adjusted() > exponent:
        exponent += 1
        q = r.quantize(Decimal(1).scaleb(exponent - digits + 1), rounding=ROUND_HALF_EVEN)
    mantissa = format(q.scaleb(-exponent), "f")
    if -4 <= exponent < digits:
        text = format(q, "f")
        if "." in text:
            text = text.rstrip("0").rstrip(".")
        return sign + text
    if "." in mantissa:
        mantissa = mantissa.rstrip("0").rstrip(".")
    return "%s%se%s%02d" % (sign, mantissa, "-" if exponent < 0 else "+", abs(exponent))


def display(value, places):
    """What the display shows for the exact value."""
    if value is None:
        return "Error"
    r = to_decimal(value)
    if abs(r) > DBL_MAX:
        return "Error"
    fixed = places is not None and 0 <= places <= 8
    if fixed:
        if r == 0 or max(1, r.adjusted() + 1 + places) <= 30:
            q = r.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
            return format(q, "f")
        return general(r, 10)
    if r == r.to_integral_value() and abs(r) < Decimal(10) ** 15:
        return str(int(r))
    return general(r, 10)


def shown_value(value, places):
    """A constant or recalled value at fixed places is used as it is shown."""
    if places is not None and 0 <= places <= 8:
        return entered(display(value, places))
    return value


# ---- the reference's arithmetic ----

# Set for the perturbed runs, which work with the same 90 digits but put in, at every point
# where the engine's 113-bit float has to round (a decimal binary cannot hold, a result that
# does not fit), an error of a few of its units. Where that changes a step's value to twelve
# digits, the result depends on digits beyond the engine's precision.
perturbed = False
# Which way each error goes: a fixed way would cancel through a division.
directions = random.Random(0)
ROUNDING = MP(2) ** -108


def error_put_in(units=1):
    """A factor of 1 plus an error of up to `units` roundings, of either sign and any size, so
    that two of them never cancel exactly."""
    return 1 + directions.choice((-1, 1)) * directions.uniform(0.5, 1) * units * ROUNDING


def fits(v):
    """v is held exactly by a 113-bit binary float."""
    man, _ = v.man_exp
    return int(man).bit_length() <= 113


def nudged(v):
    return v if fits(v) else v * error_put_in()


def entered(text):
    v = MP(text)
    return nudged(v) if perturbed else v


def rounded(compute):
    """compute()'s value, with the engine's rounding put in for a perturbed run."""
    v = compute()
    return nudged(v) if perturbed else v


def checked(v):
    if v is None or not mpmath.isfinite(v):
        raise Failed()
    if abs(v) > MP(str(DBL_MAX)):
        raise Failed()
    if v != 0 and abs(v) < SMALLEST:
        raise Failed()
    return v


def near_integer(v):
    """The whole number v is, allowing for the run's own last digits."""
    n = mpmath.nint(v)
    return n if abs(v - n) <= noise() * abs(v) else None


def summed(a, b):
    """a + b, where what 90 digits leave of an exact cancellation is the zero it is."""
    s = a + b
    if abs(s) <= max(abs(a), abs(b)) * noise():
        return MP(0)
    return checked(s)


def binary(op, a, b):
    return rounded(lambda: exact_binary(op, a, b))


def exact_binary(op, a, b):
    if op == "+":
        return summed(a, b)
    if op == "−":
        return summed(a, -b)
    if op == "×":
        return checked(a * b)
    if op == "÷":
        if b == 0:
            raise Failed()
        return checked(a / b)
    # power
    n = near_integer(b)
    if n is not None:
        if a == 0 and n < 0:
            raise Failed()
        if a != 0 and n * mpmath.log10(abs(a)) > 320:
            raise Failed()
        if a != 0 and n * mpmath.log10(abs(a)) < -5000:
            raise Failed()
        return checked(a ** int(n))
    if a < 0:
        raise Failed()
    if a == 0:
        if b > 0:
            return MP(0)
        raise Failed()
    if b * mpmath.log10(a) > 320:
        raise Failed()
    return checked(mpmath.power(a, b))


def noise():
    """What a run leaves of an exact zero: the reference's last digits, or the errors put in
    by a perturbed run."""
    return MP("1e-30") if perturbed else MP("1e-84")


def whole_turns(x):
    """x modulo 360 with the sign of x (as fmod), worked out exactly on the binary value x
    holds, however large."""
    man, exp = x.man_exp  # the magnitude's mantissa and exponent
    if man == 0:
        return MP(0)
    sign = -1 if x < 0 else 1
    man = int(man)
    if exp >= 0:
        return sign * MP((man << exp) % 360)
    denominator = 1 << -exp
    return sign * MP(man % (360 * denominator)) / denominator


def trig(name, x, degrees):
    value = trig_value(name, x, degrees)
    # sin(π) leaves the run's own noise, a part of the angle it was worked out from.
    tiny = abs(value) < noise() * abs(x) and abs(value) < mpmath.sqrt(noise())
    return MP(0) if tiny else value


def trig_value(name, x, degrees):
    if degrees:
        turns = whole_turns(x)
        if turns == mpmath.nint(turns) and int(turns) % 90 == 0 and near_integer(x) == x:
            q = (int(turns) // 90) % 4
            sines = [0, 1, 0, -1]
            if name == "sin":
                return MP(sines[q])
            if name == "cos":
                return MP(sines[(q + 1) % 4])
            if sines[(q + 1) % 4] == 0:
                raise Failed()
            return MP(0)
        radians = turns * PI / 180
    else:
        radians = x
    if name == "sin":
        return mpmath.sin(radians)
    if name == "cos":
        return mpmath.cos(radians)
    if abs(mpmath.cos(radians)) < noise():
        raise Failed()
    return mpmath.tan(radians)


TRANSCENDENTAL = {"sin", "cos", "tan", "sin⁻¹", "cos⁻¹", "tan⁻¹", "ln", "log", "eˣ"}


def function(key, x, degrees):
    if key not in TRANSCENDENTAL:
        return rounded(lambda: exact_function(key, x, degrees))
    v = exact_function(key, x, degrees)
    # The engine takes the wide float's library to a few units of its last place, unless the
    # value is one it knows exactly (eˣ of 0, log of a power of ten, sin at a quarter turn).
    if perturbed and key in TRANSCENDENTAL and v != 0 and not (
            (key == "eˣ" and x == 0) or (key == "log" and v == mpmath.nint(v) and x == 10 ** v)
            or (key in ("sin", "cos", "tan") and degrees and abs(v) == 1
                and near_integer(x) == x and int(x) % 90 == 0)
            or (key == "cos" and x == 0)):
        v = v * error_put_in(4)
    return v


def exact_function(key, x, degrees):
    if key == "%":
        return checked(x / 100)
    if key in ("sin", "cos", "tan"):
        return checked(trig(key, x, degrees))
    if key in ("sin⁻¹", "cos⁻¹"):
        if abs(x) > 1:
            raise Failed()
        r = mpmath.asin(x) if key == "sin⁻¹" else mpmath.acos(x)
        return checked(r * 180 / PI if degrees else r)
    if key == "tan⁻¹":
        r = mpmath.atan(x)
        return checked(r * 180 / PI if degrees else r)
    if key in ("ln", "log"):
        if x <= 0:
            raise Failed()
        return checked(mpmath.ln(x) if key == "ln" else mpmath.log10(x))
    if key == "eˣ":
        if x > 710:
            raise Failed()
        return checked(mpmath.exp(x))
    if key == "√x":
        if x < 0:
            raise Failed()
        return checked(mpmath.sqrt(x))
    if key == "x²":
        return checked(x * x)
    if key == "x³":
        return checked(x * x * x)
    if key == "1/x":
        if x == 0:
            raise Failed()
        return checked(1 / x)
    if key == "x!":
        n = near_integer(x)
        if n is None or n < 0 or n > 170:
            raise Failed()
        return checked(mpmath.factorial(int(n)))
    raise AssertionError(key)


# ---- the generator: key scripts built together with their exact value ----

FUNCTIONS = ["%", "sin", "cos", "tan", "sin⁻¹", "cos⁻¹", "tan⁻¹", "ln", "log", "eˣ", "√x",
             "x²", "x³", "1/x", "x!"]
OPERATORS = ["+", "−", "×", "÷", "xʸ"]
SYMBOL = {"+": "+", "−": "−", "×": "×", "÷": "÷", "xʸ": "^"}


class Script:
    def __init__(self, rng, degrees, places):
        self.rng = rng
        self.degrees = degrees
        self.places = places
        self.keys = []
        self.memory = MP(0)
        self.scale = MP(0)  # the largest magnitude any step worked with
        self.trace = []  # every step's value, to twelve digits

    def seen(self, *values):
        for v in values:
            self.scale = max(self.scale, abs(v))
            self.trace.append(general(to_decimal(v), 12))

    def typed(self):
        """A number as a person types it: at most 15 characters."""
        rng = self.rng
        kind = rng.random()
        if kind < 0.3:
            text = str(rng.randint(0, 999))
        elif kind < 0.55:
            whole = str(rng.randint(0, 99999))
            text = whole + "." + "".join(rng.choice("0123456789")
                                         for _ in range(rng.randint(1, 13 - len(whole))))
        elif kind < 0.7:
            text = "0." + "0" * rng.randint(1, 8) + str(rng.randint(1, 99999))
        elif kind < 0.85:
            text = str(rng.randint(1, 9)) + "".join(rng.choice("0123456789")
                                                    for _ in range(rng.randint(8, 14)))
        else:
            text = rng.choice(["1", "2", "3", "0.5", "90", "180", "45", "30", "360", "0.1",
                               "0.2", "0.3", "7", "10", "100", "170", "1.1"])
        return text[:15]

    def pasted(self):
        """A pasted number in exponent form, used with every digit it has."""
        rng = self.rng
        mantissa = str(rng.randint(1, 9))
        extra = rng.randint(0, 12)
        if extra:
            mantissa += "." + "".join(rng.choice("0123456789") for _ in range(extra))
        exponent = rng.randint(-30, 40)
        return "%se%s%d" % (mantissa, "-" if exponent < 0 else "+", abs(exponent))

    def operand(self, depth=0):
        """Keys that give one operand, and its value."""
        rng = self.rng
        keys = self.keys
        kind = rng.random()
        if kind < 0.45:
            text = self.typed()
            if rng.random() < 0.1 and len(text) < 14 and text != "0":
                keys.append(text + str(rng.randint(0, 9)))
                keys.append("⌫")
            elif rng.random() < 0.08:
                keys.extend([str(rng.randint(1, 999)), "C"])
                keys.append(text)
            else:
                keys.append(text)
            value = entered(text)
        elif kind < 0.6:
            text = self.pasted()
            keys.append("paste:" + text)
            value = entered(text)
        elif kind < 0.7:
            key = rng.choice(["π", "e"])
            keys.append(key)
            value = shown_value(PI if key == "π" else mpmath.e, self.places)
        elif kind < 0.78:
            keys.append("mr")
            value = shown_value(checked(self.memory), self.places)
        elif kind < 0.86 and depth < 2:
            keys.append("(")
            value = self.chain(depth + 1, closing=")")
        else:
            text = self.typed()
            keys.append(text)
            value = entered(text)
        self.seen(value)
        # Keys that change the operand in place.
        for _ in range(rng.choice([0, 0, 1, 1, 2])):
            if rng.random() < 0.2:
                keys.append("±")
                value = -value
            else:
                key = rng.choice(FUNCTIONS)
                keys.append(key)
                value = function(key, value, self.degrees)
                self.seen(value)
        if rng.random() < 0.12:
            key = rng.choice(["m+", "m−"])
            keys.append(key)
            self.memory = self.memory + value if key == "m+" else self.memory - value
        return value

    def chain(self, depth, closing="="):
        """operand (operator operand)* then `closing`; the operators apply left to right."""
        rng = self.rng
        value = self.operand(depth)
        for _ in range(rng.choice([1, 1, 1, 2, 2, 3])):
            op = rng.choices(OPERATORS, weights=[3, 3, 3, 3, 1])[0]
            if rng.random() < 0.06:
                self.keys.append(rng.choice(OPERATORS))  # replaced by the next operator
            self.keys.append(op)
            right = self.operand(depth)
            try:
                value = binary(op, value, right)
            except Failed:
                self.keys.append("=")  # the key that works the step out
                raise
            self.seen(value)
        self.keys.append(closing)
        return value

    def cancellation(self):
        """A result, then its shown digits taken away: what is left is its next digits."""
        value = self.chain(0)
        shown = display(value, None)
        if "e" in shown or shown == "Error" or len(shown) > 15:
            return value
        op = "−"
        if shown.startswith("-"):
            op, shown = "+", shown[1:]
        self.keys.extend([op, shown, "="])
        return binary(op, value, entered(shown))

    def function_cancellation(self):
        """A function and its inverse, or an identity, less the value it must give."""
        rng = self.rng
        x = rng.choice(["2", "3", "5", "7", "10", "0.5", "1.5", "12.25", "20", "37", "89"])
        form = rng.randrange(6)
        if form == 0:
            self.keys.extend([x, "√x", "x²", "−", x, "="])
        elif form == 1:
            self.keys.extend([x, "ln", "eˣ", "−", x, "="])
        elif form == 2:
            self.keys.extend([x, "log", "×", "10", "ln", "=", "eˣ", "−", x, "="])
        elif form == 3:
            self.keys.extend([x, "sin", "x²", "+", x, "cos", "x²", "−", "1", "="])
        elif form == 4:
            self.keys.extend([x, "xʸ", "0.5", "=", "x²", "−", x, "="])
        else:
            self.keys.extend([x, "x³", "xʸ", "3", "1/x", "=", "−", x, "="])
        self.seen(MP(x), MP(x) ** 3)
        return MP(0)

    def build(self):
        rng = self.rng
        if rng.random() < 0.1:
            self.keys.extend([self.typed(), "×", self.typed(), "AC"])
        if rng.random() < 0.15:
            self.memory = entered(self.typed())
            self.keys.extend(["mc", str(self.memory), "m+", "AC"])
            self.seen(self.memory)
        kind = rng.random()
        if kind < 0.1:
            value = self.cancellation()
        elif kind < 0.18:
            value = self.function_cancellation()
        else:
            value = self.chain(0)
        # What may follow a result: a function of it, "±", or more of the chain.
        for _ in range(rng.choice([0, 0, 1, 2])):
            step = rng.random()
            if step < 0.4:
                key = rng.choice(FUNCTIONS)
                self.keys.append(key)
                value = function(key, value, self.degrees)
            elif step < 0.55:
                self.keys.append("±")
                value = -value
                op = rng.choice(OPERATORS[:4])
                self.keys.append(op)
                right = self.operand(0)
                self.keys.append("=")
                value = binary(op, value, right)
            else:
                op = rng.choice(OPERATORS)
                self.keys.append(op)
                right = self.operand(0)
                self.keys.append("=")
                value = binary(op, value, right)
            self.seen(value)
        return value


def generated(count, seed, run=0):
    """The key scripts and their values, each case from its own random stream."""
    global directions
    cases = []
    for index in range(count):
        rng = random.Random(seed * 1000003 + index)
        directions = random.Random((seed * 1000003 + index) * 3 + run)
        degrees = rng.random() < 0.5
        places = rng.choice([None] * 5 + list(range(0, 11)))
        script = Script(rng, degrees, places)
        try:
            value = script.build()
        except Failed:
            # The failing key is the last one kept: the engine shows Error from there on.
            value = None
        settings = ("" if degrees else "radians") + (
            "" if places is None else " places=%d" % places)
        script.trace.append("Error" if value is None else general(to_decimal(value), 12))
        cases.append((settings.strip(), " ".join(script.keys), value, places, script.scale,
                      script.trace))
    return cases


def generated_at(run, count, seed):
    """The same cases with the engine's roundings put in, the errors' ways drawn from `run`."""
    global perturbed
    perturbed = True
    try:
        return generated(count, seed, run)
    finally:
        perturbed = False


# ---- the comparison ----


def last_unit(text):
    """One unit of the last digit a display text shows."""
    mantissa, _, exponent = text.partition("e")
    decimals = len(mantissa.partition(".")[2])
    return Decimal(1).scaleb(-decimals + (int(exponent) if exponent else 0))


def is_zero_text(text):
    return text.lstrip("-").strip("0.") == ""


def verdict(shown, value, places, scale, stable, narrow, errored):
    """None when the display is right for the exact value, else what it should have been.
    `stable`: every step comes out the same with the engine's roundings put in; `narrow` is
    the value so worked out. `errored`: the engine showed Error on the way."""
    expected = display(value, places)
    if shown == expected or (is_zero_text(shown) and is_zero_text(expected)
                             and shown.lstrip("-") == expected.lstrip("-")):
        return None
    if value is not None and shown != "Error":
        r = to_decimal(value)
        # At a rounding boundary either neighbour is right.
        for nudge in (Decimal("1e-25"), Decimal("-1e-25")):
            if shown == display(r * (1 + nudge), places):
                return None
    if value is not None and shown != "Error" and shown.lstrip("-").isdigit():
        if abs(Decimal(shown) - to_decimal(value)) <= abs(to_decimal(value)) * Decimal("1e-30"):
            return None  # whole to the engine's precision, and shown as a whole number
    if stable:
        return expected
    # The result depends on digits past the engine's 33: it may say Error (on the way or at
    # the end), or show fewer digits, each of them right to one unit of the last; zero says
    # that nothing is left, within what a cancellation at the calculation's scale leaves.
    if shown == "Error" or errored:
        return None
    if value is None:
        if narrow is None:
            return None  # the perturbed calculation went another way: nothing to hold to
        value = narrow  # the reference has no value: the perturbed one may be shown
    r = to_decimal(value)
    try:
        d = Decimal(shown)
    except ArithmeticError:
        return expected
    if shown in ("0", "-0"):
        tolerance = to_decimal(scale) * Decimal("1e-14")
    else:
        tolerance = last_unit(shown)
    if abs(d - r) <= tolerance:
        return None
    return expected


def run_driver(driver, lines):
    result = subprocess.run([driver], input="\n".join(lines) + "\n", capture_output=True,
                            text=True, encoding="utf-8", timeout=240, check=True)
    if result.stderr.strip():
        # A sanitizer's report, say: the engine did something it must not, whatever it showed.
        sys.exit("reference_check: the driver wrote to standard error:\n" + result.stderr[-4000:])
    out = result.stdout.split("\n")
    return [line.split("\t") for line in out[: len(lines)]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("--count", type=int, default=4000)
    parser.add_argument("--seed", type=int, default=89)
    parser.add_argument("--show", type=int, default=60)
    args = parser.parse_args()

    fixed = [(settings, keys) for settings, keys, _ in FIXED_CASES]
    cases = generated(args.count, args.seed)
    # Two perturbed runs, the errors going either way.
    narrow = generated_at(1, args.count, args.seed)
    narrower = generated_at(-1, args.count, args.seed)
    lines = [(c[0] + " " + c[1]).strip() for c in fixed + cases]
    outputs = run_driver(args.driver, lines)

    mismatches = []
    for (settings, keys, text), out in zip(FIXED_CASES, outputs):
        if out[0] != text:
            mismatches.append((settings, keys, out[0], text))
    limited = 0
    for (settings, keys, value, places, scale, trace), other, another, out in zip(
            cases, narrow, narrower, outputs[len(fixed):]):
        if len(out) < 4:
            mismatches.append((settings, keys, " ".join(out), "(no output)"))
            continue
        shown, _expression, tape, errored = out
        # Stable: every step comes out the same to twelve digits with the roundings put in.
        stable = all(run[1] == keys and run[5] == trace
                     and display(run[2], places) == display(value, places)
                     for run in (other, another))
        limited += 0 if stable else 1
        wrong = verdict(shown, value, places, scale, stable,
                        other[2] if other[1] == keys else None, errored == "errored")
        if wrong is None and stable and errored == "errored" and value is not None:
            wrong = "no Error on the way"
        if wrong is not None:
            mismatches.append((settings, keys, shown, wrong))
        elif keys.endswith("=") and shown != "Error" and not errored and tape != shown:
            mismatches.append((settings, keys, "tape " + tape, shown))

    for settings, keys, shown, wanted in mismatches[: args.show]:
        print("MISMATCH [%s] %s\n    shows %s, reference %s" % (settings or "degrees", keys,
                                                               shown, wanted))
    print("reference_check: %d of %d key scripts wrong (%d fixed, %d generated, seed %d; %d "
          "depend on digits past the engine's precision)"
          % (len(mismatches), len(lines), len(fixed), len(cases), args.seed, limited))
    return min(len(mismatches), 100)


if __name__ == "__main__":
    sys.exit(main())

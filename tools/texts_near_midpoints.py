#!/usr/bin/env python3
"""Writes tests/extended/texts_near_midpoints.h: decimal texts within 2^-61 of a midpoint
between two neighbouring extended values, with the values they read as.

A text w * 10^q (w of n digits) lies next to a midpoint when w * 10^q / 2^g, g the exponent
of the last significand bit of its binade (or of the subnormal grid, 2^-16445), is within
2^-61 of k + 1/2. For each q and binade that is a short vector of a two-dimensional lattice,
{(j, (j beta - s) M)} with beta = 10^q / 2^g and M = J / 2^-61, near a target point: found by
Gauss's reduction and a search around the nearest point of the reduced basis (exact rationals
throughout). The values are the texts rounded to the nearest extended value (ties to even,
the subnormal grid, overflow from 2^16384 - 2^16319), in glibc's "%La" form for the x87.

    tools/texts_near_midpoints.py > tests/extended/texts_near_midpoints.h && clang-format -i tests/extended/texts_near_midpoints.h
    tools/texts_near_midpoints.py --check tests/extended/texts_near_midpoints.h

Its work is spread over all cores; the seeds are fixed, so it writes the same file each time.
With --check it compares what it writes with the file, blanks aside (clang-format's layout),
and exits with 1 at the first difference; tools/reliability runs that.
"""

import functools
import multiprocessing
import sys
import random
from fractions import Fraction as F

MIN_EXPONENT = -16445  # of the last significand bit: the subnormal grid
MIN_NORMAL = -16382    # of the leading bit
EPSILON = F(1, 2**61)

# (label, least and greatest decimal exponent of the leading digit, digit counts, texts of each)
RANGES = [
    ("below the normal range", -4951, -4933),
    ("the bottom of the normal range", -4931, -4900),
    ("the double range", -300, 300),
    ("the top binades", 4900, 4931),
]
COUNTS = [(17, 6), (18, 6), (19, 6), (20, 1), (25, 1), (30, 1), (38, 1)]


def floor(x):
    return x.numerator // x.denominator


def ceil(x):
    return -floor(-x)


def nearest(x):
    return floor(x + F(1, 2))


def floor_log2(x):
    n = x.numerator.bit_length() - x.denominator.bit_length()
    while F(2)**n > x:
        n -= 1
    while F(2)**(n + 1) <= x:
        n += 1
    return n


def reduce(u, v):
    """Gauss's reduction of the lattice basis u, v."""
    def dot(a, b):
        return a[0] * b[0] + a[1] * b[1]
    while True:
        if dot(u, u) > dot(v, v):
            u, v = v, u
        m = nearest(dot(u, v) / dot(u, u))
        if m == 0:
            return u, v
        v = (v[0] - m * u[0], v[1] - m * u[1])


def near_half(beta, first, count):
    """The w in [first, first + count) with frac(w beta) within EPSILON of 1/2, and the side."""
    c = first * beta - F(1, 2)
    scale = F(count) / EPSILON
    u, v = reduce((F(1), beta * scale), (F(0), scale))
    target = (F(count, 2), -(c - floor(c)) * scale)
    det = u[0] * v[1] - u[1] * v[0]
    a = nearest((target[0] * v[1] - target[1] * v[0]) / det)
    b = nearest((u[0] * target[1] - u[1] * target[0]) / det)
    found = []
    for da in range(-12, 13):
        for db in range(-12, 13):
            j = (a + da) * u[0] + (b + db) * v[0]
            if j.denominator != 1 or not 0 <= j < count:
                continue
            w = first + int(j)
            d = w * beta - floor(w * beta) - F(1, 2)
            if abs(d) < EPSILON:
                found.append((w, d))
    return found


@functools.cache
def texts(n, q):
    """The texts of n digits times 10^q next to a midpoint, binade by binade. (Kept: the draws
    of a narrow range come back to the same q, whose lattice search takes seconds.)"""
    low, high = 10**(n - 1), 10**n
    ten = F(10)**q
    out = []
    for lead in range(floor_log2(low * ten), floor_log2(high * ten) + 1):
        if lead < MIN_NORMAL:
            g = MIN_EXPONENT
            first, end = low, min(high, ceil(F(2)**MIN_NORMAL / ten))
        else:
            g = lead - 63
            first, end = max(low, ceil(F(2)**lead / ten)), min(high, ceil(F(2)**(lead + 1) / ten))
        if first < end:
            out += near_half(ten / F(2)**g, first, end - first)
    return out


def value(x):
    """x rounded to the nearest extended value, in glibc's %La form for the x87."""
    lead = floor_log2(x)
    g = max(lead - 63, MIN_EXPONENT)
    k = x / F(2)**g
    s = floor(k)
    rest = k - s
    if rest > F(1, 2) or (rest == F(1, 2) and s % 2 == 1):
        s += 1
    if s == 2**64:
        s, g = 2**63, g + 1
    if s == 0:
        return "0x0p+0"
    biased = g + 63 + 16383 if s >= 2**63 else 1
    if biased >= 0x7fff:
        return "inf"
    digits = ("%x.%015x" % (s >> 60, s & (2**60 - 1))).rstrip("0").rstrip(".")
    exponent = biased - 16383 - 3
    return "0x%sp%s%d" % (digits, "+" if exponent >= 0 else "", exponent)


def search(task):
    """The texts of one range and digit count, from a generator of their own."""
    index, n, wanted = task
    label, lowest, highest = RANGES[index]
    generator = random.Random(1000 * index + n)
    found = {}
    for _ in range(400):
        if len(found) >= wanted:
            break
        q = generator.randint(lowest, highest) - (n - 1)
        for w, d in texts(n, q):
            if lowest <= q + n - 1 <= highest and len(found) < wanted:
                s = str(w)
                found["%s.%se%d" % (s[0], s[1:], q + n - 1)] = (w * F(10)**q, d)
    return [(text, value(x), "below" if d < 0 else "above", label) for text, (x, d) in sorted(found.items())]


def header(rows):
    lines = ["""#pragma once
// Decimal texts within 2^-61 of a midpoint between two neighbouring extended values, below
// or above it, where 192 bits of the scaled value cannot tell the side, and the values they
// read as. Generated by tools/texts_near_midpoints.py (a lattice search); do not edit.

#include <string_view>

namespace cases
{

struct TTextNearMidpoint
{
    std::string_view text;
    std::string_view value; // hex-float text of the extended value
};

constexpr TTextNearMidpoint kTextsNearMidpoints[] = {"""]
    for text, hex_value, side, label in rows:
        lines.append('    {"%s", "%s"}, // %s, %s' % (text, hex_value, side, label))
    lines.append("""};

} // namespace cases""")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) not in (1, 3) or (len(sys.argv) == 3 and sys.argv[1] != "--check"):
        sys.exit("usage: tools/texts_near_midpoints.py [--check FILE]")
    tasks = [(index, n, wanted) for index in range(len(RANGES)) for n, wanted in COUNTS]
    with multiprocessing.Pool() as pool:
        rows = [row for rows in pool.map(search, tasks) for row in rows]
    text = header(rows)
    if len(sys.argv) == 1:
        sys.stdout.write(text)
        return
    sys.exit(check(text, sys.argv[2]))


def check(text, path):
    """None when the file at path holds text, blanks aside; else what differs."""
    # Line by line once the blanks are folded: clang-format only moves blanks and line breaks,
    # and a row that it wraps is folded back by joining it with the line after.
    written = [" ".join(line.split()) for line in text.splitlines()]
    lines = []
    with open(path, encoding="utf-8") as committed:
        for line in committed.read().splitlines():
            folded = " ".join(line.split())
            if lines and lines[-1].startswith('{"') and lines[-1].endswith('",'):
                lines[-1] += " " + folded
            else:
                lines.append(folded)
    for number, (want, got) in enumerate(zip(written, lines), 1):
        if want != got:
            return "%s differs from tools/texts_near_midpoints.py at its line %d:\n  written: %s\n  file:    %s" % (
                path, number, want, got)
    if len(written) != len(lines):
        return "%s: %d lines, tools/texts_near_midpoints.py writes %d" % (path, len(lines), len(written))
    print("%s: as tools/texts_near_midpoints.py writes it" % path)
    return None

if __name__ == "__main__":
    main()

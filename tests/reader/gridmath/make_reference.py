#!/usr/bin/python3
"""Writes reference_values.txt: arguments and 50-digit values of the evaluator's special functions.

Run once with mpmath (python3-mpmath) after changing the points below; the table is kept in the tests and read
by test_functions_reference.cpp, which needs no Python.

Each line: name, the arguments (exact doubles, shortest round-trip form), then the value to 50 significant
digits or "fail" where no finite double value exists, then a scale. The scale is 0, or, near the zeros of an
oscillating function, the size of the function around the point: an absolute error of 1e-15 of it passes.
"""

import math
import os
import random
import sys

import mpmath as mp

mp.mp.dps = 70
random.seed(60)
DIGITS = 50
TINY = 1e-300  # values below this are left out: subnormal doubles hold no relative precision
HUGE = sys.float_info.max

rows = []


def lin(lo, hi, n):
    return [lo + (hi - lo) * i / (n - 1) for i in range(n)]


def logs(lo_exp, hi_exp, n, sign=1.0):
    return [sign * 10.0 ** (lo_exp + (hi_exp - lo_exp) * i / (n - 1)) for i in range(n)]


def rnd(lo, hi, n):
    return [random.uniform(lo, hi) for _ in range(n)]


def near(points, offsets=(-1e-3, -1e-8, -1e-13, 1e-13, 1e-8, 1e-3)):
    out = []
    for p in points:
        for d in offsets:
            out.append(p + d)
        out.append(math.nextafter(p, -math.inf))
        out.append(math.nextafter(p, math.inf))
    return out


def emit(name, args, value, scale=0.0):
    """value: an mpf, or None where the function has no value (a pole, beyond the double range)."""
    args = [float(a) for a in args]
    text = " ".join(repr(a) for a in args)
    if value is None:
        rows.append(f"{name} {text} fail 0")
        return
    value = mp.mpf(value)
    if value != 0 and (abs(value) < TINY):
        return  # underflows: not measured
    if abs(value) > HUGE:
        rows.append(f"{name} {text} fail 0")
        return
    rows.append(f"{name} {text} {mp.nstr(value, DIGITS, min_fixed=-1, max_fixed=-1)} {float(scale):.6g}")


def around(f, x, half_period, lo=-math.inf, hi=math.inf):
    """The size of an oscillating f around x: its largest magnitude over one period."""
    best = mp.mpf(0)
    for j in range(-4, 5):
        t = x + j * half_period / 4
        if lo <= t <= hi:
            best = max(best, abs(f(mp.mpf(t))))
    return best


def whole(x):
    return x == math.floor(x)


# --- error function and gamma family -----------------------------------------------------------------------
for x in logs(-300, 0, 15) + logs(-300, 0, 5, -1.0) + lin(-6, 6, 49) + near([2.0], (-1e-9, 1e-9)) + [-9.0, -12.0, -15.0, -27.0, 8.0, 27.0]:
    emit("erf", [x], mp.erf(x))

neg_int = [-float(n) for n in range(1, 171, 7)]
gamma_x = (logs(-300, 0, 25) + logs(-300, -1, 10, -1.0) + lin(0.01, 171.6, 60) + rnd(0.001, 30, 30)
           + near([1.0, 2.0, 3.0, 10.0]) + near([-1.0, -2.0, -16.0, -50.0], (-1e-3, -1e-9, 1e-9, 1e-3))
           + [-15.999999999999998, -0.5, -1.5, -20.5, -100.3, -150.7, -170.2, 171.62, 172.0]
           + rnd(-160, 0, 40))
for x in gamma_x:
    emit("gamma", [x], None if (x <= 0 and whole(x)) else mp.gamma(x))
for x in [0.0] + neg_int[:6]:
    emit("gamma", [x], None)

for x in (logs(-300, 0, 20) + lin(0.05, 1000, 40) + logs(3, 305, 25) + near([1.0, 2.0], (-1e-2, -1e-7, -1e-12, 1e-12, 1e-7, 1e-2))
          + rnd(0.01, 200, 30)):
    emit("gammaln", [x], mp.loggamma(x))

for x in (logs(-300, 0, 15) + lin(0.02, 100, 40) + logs(2, 300, 15) + near([1.4616321449683622])
          + [x for x in rnd(-30, 0, 60) if abs(x - round(x)) > 1e-3] + near([-1.0, -3.0, -8.0], (-1e-6, 1e-6))):
    scale = 0 if x > 0 else 1 + math.log(1 - x)
    emit("digamma", [x], mp.digamma(x), scale)
for x in [0.0, -1.0, -7.0]:
    emit("digamma", [x], None)

for a, b in ([(a, b) for a in logs(-3, 2.3, 9) for b in logs(-3, 2.3, 9)]
             + [(1e-300, 1.0), (1e-300, 1e-300), (0.5, 1e-200), (1000.0, 1000.0), (1e5, 3.5), (0.25, 1e6)]):
    emit("beta", [a, b], mp.beta(a, b))

for a, x in ([(a, x) for a in [0.1, 0.5, 1.0, 2.5, 10.0, 33.3, 100.0, 150.0, 170.0]
              for x in [0.0, 1e-10, 0.3, 1.0, 5.0, 0.5 * a, 0.9 * a, a, 1.1 * a, 2 * a, a + 50, 300.0]]
             + [(a, x) for a, x in zip(rnd(0.05, 170, 40), rnd(0, 200, 40))]):
    if x > 0 and a * math.log(x) - x > 700:
        continue
    emit("gammai", [a, x], mp.gammainc(a, x) if x > 0 else mp.gamma(a))
# a <= 0: the fraction from x = 1 on, the recurrence below; at x = 0 the integral diverges.
for a, x in ([(a, x) for a in [0.0, -1e-3, -0.25, -0.5, -1.0, -2.5, -3.0, -7.3, -10.5, -40.0]
              for x in [1e-3, 0.1, 0.5, 0.999, 1.0, 2.0, 10.0, 50.0, 300.0]]):
    if x > 0 and a * math.log(x) - x > 700:
        continue
    with mp.workdps(200):
        emit("gammai", [a, x], mp.gammainc(a, x))
for a, x in [(200.0, 1.0), (170.5, 10.0), (170.0, 170.0), (-0.5, 0.0), (0.0, 0.0), (-3.0, 0.0)]:
    emit("gammai", [a, x], None)

def regularised_beta(a, b, x):
    # A series of positive terms, on the side of the mean where it converges fast.
    a, b, x = mp.mpf(a), mp.mpf(b), mp.mpf(x)
    if x > a / (a + b):
        return 1 - regularised_beta(b, a, 1 - x)
    if x == 0:
        return mp.mpf(0)
    front = mp.exp(a * mp.log(x) + b * mp.log1p(-x) - mp.log(a) - mp.log(mp.beta(a, b)))
    return front * mp.hyp2f1(a + b, 1, a + 1, x, maxterms=10**6)


for x, a, b in ([(x, a, b) for x in [0.0, 1e-10, 0.01, 0.2, 0.5, 0.7, 0.95, 0.9999, 1.0]
                 for a in [0.5, 2.0, 30.0, 500.0] for b in [0.7, 5.0, 120.0]]
                + [(x, 1000.0, 1000.0) for x in [0.45, 0.49, 0.5, 0.51, 0.55]]
                + [(a / (a + b) * s, a, b) for a, b in [(1e4, 2e4), (300.0, 5.0), (5.0, 300.0)] for s in [0.97, 1.0, 1.03]]
                + list(zip(rnd(0, 1, 40), rnd(0.1, 50, 40), rnd(0.1, 50, 40)))):
    if x > 1:
        value = None
    elif x == 1:
        value = mp.mpf(1)
    else:
        value = regularised_beta(a, b, x)
    emit("betai", [x, a, b], value)

# --- zeta and the integrals ---------------------------------------------------------------------------------
def zeta_scale(s):
    if s > -1:
        return 0
    t = mp.mpf(s)
    return 2 * (2 * mp.pi) ** (t - 1) * mp.gamma(1 - t) * abs(mp.zeta(1 - t))


for s in (lin(-250, -3.3, 50) + lin(-3, 0.9, 20) + [1e-300, -1e-300] + lin(1.1, 60, 25) + near([1.0], (-1e-10, -1e-3, 1e-3, 1e-10))
          + near([-2.0, -10.0, -50.0], (-1e-6, 1e-6)) + [-2.0, -4.0, -22.7, -55.8, 0.0, 2.0, 3.0, 100.0, 1e5]
          + rnd(-170, 40, 30)):
    if s == 1:
        continue
    emit("zeta", [s], mp.zeta(s), zeta_scale(s))
emit("zeta", [1.0], None)
emit("zeta", [-301.0], None)

EI_ZERO = 0.37250741078136663
for x in logs(-300, 0, 20) + lin(0.1, 709, 40) + near([EI_ZERO], (-1e-10, -1e-5, 1e-5, 1e-10)) + [34.5, 34.6, 40.0]:
    emit("ei", [x], mp.ei(x))

for x, n in ([(x, n) for x in [1e-10, 0.1, 0.5, 1.0, 1.0000001, 2.0, 10.0, 50.0, 300.0, 690.0]
              for n in [0.0, 1.0, 2.0, 5.0, 20.0, 100.0]] + [(0.0, 2.0), (0.0, 7.0)]
             + [(x, n) for x in [1e-5, 0.07, 1.0, 3.0, 700.0] for n in [1000.0, 1001.0, 93643.0, 2e9]]):
    with mp.workdps(400):  # the expansion mpmath takes for a large order cancels
        emit("ein", [x, n], mp.expint(int(n), x) if x > 0 else mp.mpf(1) / (n - 1))

CI_ZEROS = [0.6165054856207162, 3.3842418574787130, 6.4270547150000000, 1000.0 * 0 + 11.01, 100.53096491487338]
for x in logs(-300, 0, 15) + lin(0.1, 32, 40) + logs(1.5, 6, 25) + [16.0, 16.000001, 32.0, 32.000001] + CI_ZEROS:
    scale = 0 if x < 0.3 else around(mp.ci, x, math.pi)
    emit("ci", [x], mp.ci(x), scale)
for x in logs(-300, 0, 10) + lin(0.1, 40, 30) + logs(1.5, 8, 20) + [-2.0, -50.0, -1e-5, 16.0, 32.000001, 4066447868321452.0]:
    emit("si", [x], mp.si(x))

for x in (logs(-300, 0, 12) + lin(0.05, 10, 40) + logs(1, 4, 20) + [2.5, 4.5, 4.4999999, -3.0, -10.0, -1000.5]
          + [1.2345678e8, 3.3e10, 4.0664478683214e15, 1e17, 2e17]):
    emit("fresnelc", [x], mp.fresnelc(x))
    emit("fresnels", [x], mp.fresnels(x))

# --- Bessel and Airy ----------------------------------------------------------------------------------------
def bessel_scale(n, x):
    if x <= n + 1:
        return 0
    return mp.sqrt(mp.besselj(n, x) ** 2 + mp.bessely(n, x) ** 2)


J0_ZEROS = [2.404825557695773, 5.520078110286311, 30.634606468431976, 1000.0 * 0 + 100.02524986771483]
bessel_points = ([(x, n) for x in [1e-300, 1e-5, 0.1, 1.0, 5.0, 11.99, 12.0, 12.01, 20.0, 34.9, 35.1, 49.9, 50.1, 100.0, 1000.0]
                  for n in [0.0, 1.0, 2.0, 5.0, 30.0]] + [(x, 0.0) for x in J0_ZEROS]
                 + list(zip(rnd(0.01, 200, 40), [float(random.randint(0, 60)) for _ in range(40)])))
for x, n in bessel_points:
    emit("besselj", [x, n], mp.besselj(n, x), bessel_scale(n, x))
    emit("bessely", [x, n], mp.bessely(n, x), bessel_scale(n, x))
for x, n in [(1.0, -3.0), (7.5, -2.0), (20.0, -5.0)]:
    emit("besselj", [x, n], mp.besselj(n, x), bessel_scale(-n, x))
for x, n in ([(x, n) for x in [1e-300, 1e-5, 0.1, 1.0, 5.0, 8.99, 9.0, 9.01, 17.99, 18.01, 40.0, 41.0, 100.0, 700.0]
              for n in [0.0, 1.0, 2.0, 5.0, 30.0]] + list(zip(rnd(0.01, 300, 30), [float(random.randint(0, 60)) for _ in range(30)]))):
    emit("besseli", [x, n], mp.besseli(n, x))
    emit("besselk", [x, n], mp.besselk(n, x))

for x in lin(-60, 30, 60) + [4.9999999, 5.0, 5.0000001, -7.999999, -8.0, -8.000001, 0.0, 1e-300, -1e-300, 100.0]:
    scale = 0
    if x < -1:
        scale = around(lambda t: mp.sqrt(mp.airyai(t) ** 2 + mp.airybi(t) ** 2), x, 0)
    emit("airya", [x], mp.airyai(x), scale)
    emit("airyb", [x], mp.airybi(x), scale)

# --- elliptic integrals and the hypergeometric function -----------------------------------------------------
for k in [0.0, 1e-300, 0.1, 0.5, 0.9, 0.999, 0.9999999999, 1.0, -0.5]:
    for phi in [1e-300, 0.1, math.pi / 6, 1.0, math.pi / 2, 2.0, 2.0943951023931957, 3.0, math.pi, 5.0, 10.0, -2.0, 100.0]:
        m = mp.mpf(k) ** 2
        if k == 1 and abs(phi) >= math.pi / 2:
            emit("elli1", [k, phi], None)
        else:
            emit("elli1", [k, phi], mp.ellipf(phi, m))
        emit("elli2", [k, phi], mp.ellipe(phi, m))

hyp_points = ([(1.0, 1.0, 1.0, x) for x in [-1.0, -1.0000001, -2.0, -5.0, -100.0]] + [(-2.5, -2.0, 0.5, -2.0)]
              + [(0.75, 0.25, 1.5, x) for x in [-1.0, -1.5, -20.0]]  # c = 1 + a - b: Kummer's value at -1 only
              # c - a - b whole: the logarithmic case near 1; c - a a whole number: a terminating transformation
              + [(a, b, c, x) for a, b, c in [(1.0, 1.0, 2.0), (0.5, 1.5, 3.0), (1.25, 0.75, 1.0), (2.0, 3.0, 2.0)]
                 for x in [0.75, 0.8, 0.95, 0.99, 0.9999]]
              + [(0.5, 1.5, 2.5, 1e-300), (3.0, 4.0, 7.5, -1e-10), (-4.0, 3.0, 2.5, -7.0), (2.5, 1.5, 3.7, 1.0)]
              + [(a, b, c, x) for a, b, c in [(0.5, 1.5, 2.5), (1.0, 1.0, 2.0), (2.3, -0.7, 4.1), (0.25, 0.75, 1.1),
                                             (3.0, 4.0, 7.5), (-3.0, 2.0, 1.5), (1.5, 2.5, 4.0), (0.3, 0.6, 3.2)]
                 for x in [-50.0, -3.0, -1.0, -0.6, -0.1, 0.1, 0.5, 0.74, 0.76, 0.9, 0.97, 0.999, 1.0]])
for a, b, c, x in hyp_points:
    if x == 1 and c - a - b <= 0:
        emit("hypgeom", [a, b, c, x], None)
        continue
    emit("hypgeom", [a, b, c, x], mp.hyp2f1(a, b, c, x))

# --- orthogonal polynomials ---------------------------------------------------------------------------------
def legendre_scale(n, x):
    if abs(x) >= 1 or n < 2:
        return 0
    return around(lambda t: mp.legendre(n, t), x, math.pi * math.sqrt(1 - x * x) / (n + 0.5), -1, 1)


for x, n in [(x, n) for x in [-1.0, -0.99, -0.5, 0.0, 0.3, 0.7, 0.999, 1.0, 1.5, 10.0] for n in [0.0, 1.0, 2.0, 7.0, 50.0, 300.0]]:
    emit("polyle", [x, n], mp.legendre(int(n), x), legendre_scale(int(n), x))
    emit("polych", [x, n], mp.chebyt(int(n), x), 1 if abs(x) < 1 and n > 1 else 0)
for x, n in [(x, n) for x in [-3.0, -0.5, 0.0, 0.2, 1.0, 4.0, 20.0] for n in [0.0, 1.0, 3.0, 10.0, 40.0, 100.0]]:
    h = lambda t: mp.hermite(int(n), t)
    emit("polyhe", [x, n], h(x), around(h, x, math.pi / math.sqrt(2 * n + 1)) if n > 1 and x * x < 2 * n + 1 else 0)
def laguerre_scaled(n, t):
    # n! L_n(t) from its coefficients, with digits enough for the cancellation.
    with mp.workdps(400):
        t = mp.mpf(t)
        return +mp.fsum((-1) ** k * mp.binomial(n, k) * mp.factorial(n) / mp.factorial(k) * t ** k
                        for k in range(n + 1))


for x, n in [(x, n) for x in [-2.0, 0.0, 0.1, 1.0, 3.5, 10.0, 60.0] for n in [0.0, 1.0, 2.0, 5.0, 20.0, 60.0]]:
    la = lambda t, n=int(n): laguerre_scaled(n, t)
    inside = n > 1 and 0 < x < 4 * n
    emit("polyla", [x, n], la(x), around(la, x, math.pi * math.sqrt(x / (n + 0.5)), 0) if inside else 0)

# --- distributions ------------------------------------------------------------------------------------------
for x, mu, s in ([(x, 0.0, 1.0) for x in lin(-38, 38, 39)] + [(x, 3.0, 0.25) for x in lin(-5, 10, 16)]
                 + [(1.0, 0.0, 1e-3), (1e5, 1e5 + 1, 2.0), (1e-300, 0.0, 1e-300), (-2e-300, 0.0, 1e-300)]):
    emit("dnorm", [x, mu, s], mp.npdf(x, mu, s))
    emit("cnorm", [x, mu, s], mp.ncdf(x, mu, s))
emit("dnorm", [1.0, 0.0, 0.0], None)
emit("cnorm", [1.0, 0.0, 0.0], None)


def binom(k, n, p):
    return mp.binomial(n, k) * mp.mpf(p) ** k * (1 - mp.mpf(p)) ** (n - k)


for k, n, p in [(k, n, p) for n in [3.0, 20.0, 200.0] for k in [0.0, 1.0, n // 2, n - 1, n] for p in [0.001, 0.3, 0.5, 0.97]]:
    emit("dbinom", [k, n, p], binom(int(k), int(n), p))
    emit("cbinom", [k, n, p], mp.fsum(binom(i, int(n), p) for i in range(int(k) + 1)))
for k, lam in [(k, lam) for lam in [0.01, 2.0, 30.0, 500.0] for k in [0.0, 1.0, 3.0, 25.0, 480.0, 800.0]]:
    term = lambda i: mp.exp(-mp.mpf(lam)) * mp.mpf(lam) ** i / mp.factorial(i)
    emit("dpoisson", [k, lam], term(int(k)))
    emit("cpoisson", [k, lam], mp.fsum(term(i) for i in range(int(k) + 1)))

# --- the edges: points where a value was once silently wrong ---------------------------------------------
def below(x, n):
    out = []
    for _ in range(n):
        x = math.nextafter(x, -math.inf)
        out.append(x)
    return out


EVALUATOR_PI = 3.14159265358979
for x in [30.0, 1e10, 1.4e154, -1.4e154, 1e300, -HUGE]:
    emit("erf", [x], mp.erf(x))
# The doubles just below 90 degrees: infinite at k = 1 only where the amplitude reads exactly 90 degrees.
for phi in below(math.pi / 2, 8) + [math.pi / 2 - 1e-8]:
    exact_ninety = phi * 180 / EVALUATOR_PI == 90
    emit("elli1", [1.0, phi], None if exact_ninety else mp.ellipf(phi, 1))
for k in [0.9999999999999999, 1 - 1e-12, 1 - 1e-8, -0.9999999999999999]:
    for phi in ([1.5707963367948965, math.pi / 2, math.pi / 2 + 1e-12, math.pi / 2 - 1e-12, 1.5707963167948966]
                + below(math.pi / 2, 3) + [3 * math.pi / 2 + 1e-9, 1.4, 7.853981633974483, -1.5707963367948965]):
        m = mp.mpf(k) ** 2
        emit("elli2", [k, phi], mp.ellipe(phi, m))
        emit("elli1", [k, phi], mp.ellipf(phi, m))
for x in ([7.5e-7, 1e-7, 9.99e-7, 1e-6, 3e-6, 1e-10, 1e-20, 1e-3, 0.01, 0.3, 0.99]
          + [-7.5e-7, -1e-7, -1e-6, -1e-10, -1e-20, -1e-3, -0.01, -0.3, -0.99]):
    emit("airya", [x], mp.airyai(x))
    emit("airyb", [x], mp.airybi(x))
with mp.workdps(600):  # the phase of a large negative argument needs its every digit
    for x in [-1e3, -12345.678, -1e5, -3.3e7, -1e10, -1e12, -1e15, -7.7e16, -1e20]:
        size = mp.sqrt(mp.airyai(x) ** 2 + mp.airybi(x) ** 2)
        emit("airya", [x], mp.airyai(x), size)
        emit("airyb", [x], mp.airybi(x), size)
for x, n in [(1.0, 999999.0), (-1.0, 999999.0), (-1.0, 1000000.0), (1.0, 5e6), (-1.0, 5000001.0),
             (1e-300, 999999.0), (0.0, 999998.0), (1e-300, 1000001.0), (-1e-300, 1000003.0), (0.0, 1000002.0)]:
    n_int = int(n)
    if abs(x) == 1:
        le = mp.mpf(1) if x == 1 or n_int % 2 == 0 else mp.mpf(-1)
        ch = le
    else:
        # Next to 0: P_n(0) and P_n'(0) = n P_(n-1)(0), from P_2m(0) = (-1)^m C(2m, m) / 4^m; the error of the
        # next term is x^2 n^2 smaller.
        even = n_int if n_int % 2 == 0 else n_int - 1
        p_even = (-1) ** (even // 2) * mp.binomial(even, even // 2) / mp.mpf(4) ** (even // 2)
        le = p_even if n_int % 2 == 0 else n_int * p_even * x
        # T_n(sin y) = cos(n pi / 2 - n y), taken by the quadrant of n pi / 2.
        y = n_int * mp.asin(x)
        ch = [mp.cos(y), mp.sin(y), -mp.cos(y), -mp.sin(y)][n_int % 4]
    if n_int < 1000000 or abs(x) == 1:
        emit("polyle", [x, n], le, 0 if abs(x) == 1 else abs(p_even) * (1 if n_int % 2 == 0 else 1e-300))
    emit("polych", [x, n], ch, 0 if abs(x) == 1 else 1)
# Legendre of large degrees inside (-1, 1), by the recurrence in 60 digits (mpmath's own series for a degree
# this large does not converge); the scale is the size of its oscillation there.
def legendre_by_recurrence(n, x):
    with mp.workdps(60):
        x = mp.mpf(x)
        before, current = mp.mpf(1), x
        for i in range(2, n + 1):
            before, current = current, ((2 * i - 1) * x * current - (i - 1) * before) / i
        return current


for x, n in [(0.3, 999999.0), (0.7, 200001.0), (-0.95, 100001.0), (0.5, 5000.0), (-0.2, 777.0)]:
    emit("polyle", [x, n], legendre_by_recurrence(int(n), x), math.sqrt(2 / (math.pi * n * math.sqrt(1 - x * x))))
# Chebyshev's trigonometric form for large degrees, its phase in all its digits.
with mp.workdps(80):
    for x, n in [(0.3, 999999.0), (0.3, 1000001.0), (-0.7, 1000001.0), (0.999, 54321.0), (-0.45, 301.0),
                 (0.5, 12345.0), (1.0000001, 2001.0), (-1.002, 3001.0)]:
        t = mp.acos(mp.mpf(x)) if abs(x) <= 1 else mp.acosh(abs(mp.mpf(x)))
        value = mp.cos(int(n) * t) if abs(x) <= 1 else (-1) ** int(n % 2 if x < 0 else 0) * mp.cosh(int(n) * t)
        emit("polych", [x, n], value, 1 if abs(x) < 1 else 0)
for x, mu, s in [(1e155, 0.0, 1.0), (-1e155, 0.0, 1.0), (1e300, -1e300, 1e-10), (5.0, 0.0, 1e-160)]:
    z = (mp.mpf(x) - mu) / s
    far = abs(z) > 100  # where the tails are exactly 0 and 1 in doubles
    emit("dnorm", [x, mu, s], mp.mpf(0) if far else mp.npdf(x, mu, s))
    emit("cnorm", [x, mu, s], (mp.mpf(1) if z > 0 else mp.mpf(0)) if far else mp.ncdf(x, mu, s))
# Next to the zeros of Ci, where its error counts against its size there.
for guess in [0.6, 3.4, 6.4, 9.5, 12.7, 15.8, 19.0, 22.1, 25.3, 100.5, 1000.0]:
    zero = float(mp.findroot(mp.ci, guess))
    for x in near([zero], (-1e-3, -1e-6, -1e-9, -1e-12, 1e-12, 1e-9, 1e-6, 1e-3)):
        emit("ci", [x], mp.ci(x), 0 if x < 0.3 else around(mp.ci, x, math.pi))
# Near 1 within 1e-15: the two series of the connection formula still count.
hyp_edges = [(a, b, c, x) for a, b, c in [(2.0, 3.0, 5.001), (0.5, 0.5, 1.5), (1.5, 2.5, 4.2), (0.25, 0.5, 0.8),
                                          (1.0, 1.0, 2.5), (3.0, 0.5, 3.6)]
             for x in below(1.0, 9)]
# c - a - b within 1e-14 of a whole number, directly and after Pfaff's transformation (b - a nearly whole).
hyp_edges += [(a, b, c, x) for a, b, c in [(0.5, 0.5, 1.000000000000001), (0.5, 0.5, 0.9999999999999989),
                                          (1.25, 0.75, 3.000000000000004), (1.5, 2.5, 3.99999999999999),
                                          (0.5, 1.5, 2.0000000000001), (1.0, 2.0, 3.0000000001)]
              for x in [0.76, 0.9, 0.99, 0.999999, 0.9999999999999]]
hyp_edges += [(a, b, c, x) for a, b, c in [(0.5, 1.500000000000001, 2.7), (1.0, 2.000000000000002, 3.3),
                                          (0.75, 0.7500000000000001, 1.9), (1.5, 3.4999999999999, 2.2)]
              for x in [-3.0, -10.0, -1000.0, -1e6]]
# Large parameters and c near 0.
hyp_edges += [(50.0, 0.5, 30.0, 0.8), (50.0, 0.5, 30.0, 0.5), (20.0, 15.5, 40.0, 0.9), (30.0, 30.0, 70.0, 0.5),
              (-20.0, 29.5, 30.0, 0.8), (10.0, 12.5, 3.0, 0.3), (25.0, -0.5, 10.0, 0.95)]
hyp_edges += [(a, b, c, x) for a, b, c in [(1.5, 2.5, 1e-8), (0.5, 0.5, 1e-7), (1.0, 0.25, -1e-9)]
              for x in [-0.5, 0.3, 0.6, 0.8, 0.95]]
for a, b, c, x in hyp_edges:
    with mp.workdps(120):
        emit("hypgeom", [a, b, c, x], mp.hyp2f1(a, b, c, x))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "reference_values.txt"), "w") as out:
    out.write("# name, arguments, 50-digit value (or fail), scale: made by make_reference.py\n")
    out.write("\n".join(rows) + "\n")
print(len(rows), "rows")

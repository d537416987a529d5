#!/usr/bin/python3
"""The automatic analysis chain written with numpy and scipy, timed in-process.

Reads a data file of the program's format (a [Data] section of DataNumber
values), sorts the values, takes the moments of the values and of their
logarithms, groups them into classes, fits the five distributions by moments,
runs the chi-square and Kolmogorov-Smirnov tests, computes the values for the
return periods 5 to 200 years and names the best fit. Prints the median time
of one whole chain in milliseconds, the interpreter start and imports left out.

    scipy_chain.py FILE [RUNS]
"""
import math
import sys
import time

import numpy as np
from scipy import stats

PERIODS = np.array([5.0, 10.0, 20.0, 25.0, 50.0, 100.0, 200.0])


def read_values(path):
    count = 0
    values = []
    in_data = False
    with open(path, encoding="latin-1") as f:
        for line in f:
            text = line.strip()
            if text.lower().startswith("datanumber="):
                count = int(text.split("=", 1)[1])
            elif text.lower() == "[data]":
                in_data = True
            elif in_data and text:
                values.extend(float(v) for v in text.split())
    return np.array(values[:count], dtype=np.float32)


def moments(x):
    return (x.mean(), x.std(ddof=1), stats.skew(x, bias=False), stats.kurtosis(x, bias=False))


def fits(x, lx):
    mean, sd, skew, _ = moments(x)
    lmean, lsd, lskew, _ = moments(lx)
    beta = sd * math.sqrt(6) / math.pi
    return {
        "Normal": (stats.norm(mean, sd), False),
        "Log-Normal": (stats.norm(lmean, lsd), True),
        "EV I": (stats.gumbel_r(mean - 0.5772 * beta, beta), False),
        "PT III": (stats.pearson3(skew, mean, sd), False),
        "Log-PT III": (stats.pearson3(lskew, lmean, lsd), True),
    }


def chain(path):
    x = np.sort(read_values(path)).astype(np.float64)
    lx = np.log10(x)
    n = len(x)
    moments(x)
    moments(lx)
    classes = int(round(1 + 3.3 * math.log10(n)))
    counts, edges = np.histogram(x, bins=classes)
    results = {}
    for name, (dist, on_logs) in fits(x, lx).items():
        ex = np.log10(edges) if on_logs else edges
        expected = n * np.diff(dist.cdf(ex))
        expected = np.where(expected > 0, expected, 1e-12)
        chi = float(((counts - expected) ** 2 / expected).sum())
        chi_critical = stats.chi2.ppf(0.95, classes - 3)
        ks = stats.kstest(lx if on_logs else x, dist.cdf).statistic
        ks_critical = 1.36 / math.sqrt(n)
        q = dist.ppf(1 - 1 / PERIODS)
        results[name] = (chi < chi_critical, ks < ks_critical, ks, 10**q if on_logs else q)
    return min(results, key=lambda k: results[k][2])


def main():
    path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 51
    chain(path)  # warm up
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        chain(path)
        times.append((time.perf_counter() - start) * 1000)
    times.sort()
    print(f"{times[len(times) // 2]:.3f}")


if __name__ == "__main__":
    main()

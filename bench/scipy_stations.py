#!/usr/bin/python3
"""The headless chain over many station files in one process, with numpy and scipy.

For each file named in LIST (one a line): read and sort the values, their
moments and those of their logarithms, a class table by Sturges' rule, the
five fits by moments, the chi-square and Kolmogorov-Smirnov tests, the values
for the return periods of 5, 10, 50, 100 and 200 years, and the SSE of each
fit at the Weibull plotting positions. Prints the stations per second of
processor time, the interpreter start and the imports left out.

    scipy_stations.py LIST
"""
import sys
import time

import numpy as np

from scipy_chain import fits, moments, read_values
from scipy import stats

PERIODS = np.array([5.0, 10.0, 50.0, 100.0, 200.0])


def station(path):
    x = np.sort(read_values(path)).astype(np.float64)
    lx = np.log(x)
    n = len(x)
    moments(x)
    moments(lx)
    classes = int(round(1 + 3.3 * np.log10(n)))
    counts, edges = np.histogram(x, bins=classes)
    positions = np.arange(1, n + 1) / (n + 1)
    best = None
    for name, (dist, on_logs) in fits(x, lx).items():
        ex = np.log(np.maximum(edges, 1e-30)) if on_logs else edges
        expected = n * np.diff(dist.cdf(ex))
        expected = np.where(expected > 0, expected, 1e-12)
        chi = float(((counts - expected) ** 2 / expected).sum())
        chi_ok = chi < stats.chi2.ppf(0.9, max(classes - 3, 1))
        ks = stats.kstest(lx if on_logs else x, dist.cdf).statistic
        ks_ok = ks < 1.22 / np.sqrt(n)
        q = dist.ppf(1 - 1 / PERIODS)
        expected_x = dist.ppf(positions)
        sse = float(((x - (np.exp(expected_x) if on_logs else expected_x)) ** 2).sum())
        if chi_ok and ks_ok and (best is None or sse < best[1]):
            best = (name, sse, np.exp(q) if on_logs else q)
    return best


def main():
    with open(sys.argv[1]) as f:
        paths = [line.strip() for line in f if line.strip()]
    start = time.process_time()
    for p in paths:
        station(p)
    elapsed = time.process_time() - start
    print(f"{len(paths) / elapsed:.1f}")


if __name__ == "__main__":
    main()

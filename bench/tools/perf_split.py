#!/usr/bin/env python3
"""Splits a perf profile's cycles between Bullet and everything else, by call stack.

A sample whose innermost frame is in Bullet's libraries is Bullet's; one in the C or C++ runtime
or the kernel goes to the nearest caller on its stack that is either Bullet or the program; the
rest is the program's own. Record with call stacks, on one core:

    taskset -c 3 perf record --call-graph dwarf,16384 -F 1000 -o OUT truckgame demo ...
    perf script -i OUT -F ip,sym,dso | bench/tools/perf_split.py
"""
import re
import sys

BULLET = re.compile(r"libBullet|libLinearMath")
RUNTIME = re.compile(r"libc\.so|libm\.so|libstdc\+\+|libgcc|ld-linux|vdso|kernel|unknown")


def main():
    counts = {"bullet": 0, "program": 0, "unattributed": 0}
    stack = []

    def flush():
        if not stack:
            return
        owner = "unattributed"
        for dso in stack:  # innermost first
            if BULLET.search(dso):
                owner = "bullet"
                break
            if not RUNTIME.search(dso):
                owner = "program"
                break
        counts[owner] += 1
        stack.clear()

    for line in sys.stdin:
        line = line.strip()
        if not line:
            flush()
            continue
        m = re.search(r"\(([^()]*)\)\s*$", line)
        if m and m.group(1) != "inlined":
            stack.append(m.group(1))
    flush()
    total = sum(counts.values())
    for k, v in counts.items():
        print(f"{k:<13}{v:>10}  {100 * v / max(total, 1):6.2f} %")


if __name__ == "__main__":
    main()

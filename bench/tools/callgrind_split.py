#!/usr/bin/env python3
"""Splits a callgrind profile's instructions between Bullet and everything else.

Bullet's share is the instructions executed inside its libraries plus those of the C and C++
runtime (malloc, memcpy, sqrtf, ...) that Bullet's own code called. The rest is the program's own
cost, including the game code Bullet calls back (vehicle actions, wheel ray filters, tick
callbacks) and the runtime calls made from it.

    valgrind --tool=callgrind --callgrind-out-file=OUT truckgame demo ...
    bench/tools/callgrind_split.py OUT [FUNCTION...]

Each FUNCTION (a substring of a function name) also gets its inclusive cost printed.
"""
import re
import sys
from collections import defaultdict

BULLET = re.compile(r"libBullet|libLinearMath")
RUNTIME = re.compile(r"libc\.so|libm\.so|libstdc\+\+|libgcc|ld-linux|vdso|libpthread")


def parse(path):
    names = {"ob": {}, "fn": {}}
    fn_obj = {}
    self_cost = defaultdict(int)        # object -> instructions
    arcs = defaultdict(int)             # (caller object, callee object) -> inclusive
    fn_incl = defaultdict(int)          # caller-side inclusive per called function
    ob = fn = None
    cob = cfn = None
    pending_call = False

    def name(kind, rest):
        m = re.match(r"\((\d+)\)(?: (.*))?", rest)
        if not m:
            return rest
        key, text = m.group(1), m.group(2)
        if text is not None:
            names[kind][key] = text
        return names[kind].get(key, key)

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            c = line[0]
            if c.isdigit() or c in "+-*":
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                if pending_call:
                    callee_ob = cob if cob is not None else fn_obj.get(cfn, ob)
                    arcs[(ob, callee_ob)] += cost
                    fn_incl[cfn] += cost
                    pending_call = False
                    cob = None
                else:
                    self_cost[ob] += cost
                continue
            key, _, rest = line.partition("=")
            if key == "ob":
                ob = name("ob", rest)
            elif key == "fn":
                fn = name("fn", rest)
                fn_obj.setdefault(fn, ob)
            elif key == "cob":
                cob = name("ob", rest)
            elif key == "cfn":
                cfn = name("fn", rest)
                if cob is not None:
                    fn_obj.setdefault(cfn, cob)
            elif key == "calls":
                pending_call = True
    return self_cost, arcs, fn_incl


def main():
    self_cost, arcs, fn_incl = parse(sys.argv[1])
    total = sum(self_cost.values())
    bullet_self = sum(v for o, v in self_cost.items() if o and BULLET.search(o))
    bullet_runtime = sum(v for (a, b), v in arcs.items()
                         if a and b and BULLET.search(a) and RUNTIME.search(b))
    bullet = bullet_self + bullet_runtime
    print(f"total instructions        {total:>16,}")
    print(f"Bullet's own code         {bullet_self:>16,}  {100 * bullet_self / total:6.2f} %")
    print(f"runtime called by Bullet  {bullet_runtime:>16,}  {100 * bullet_runtime / total:6.2f} %")
    print(f"the program outside Bullet{total - bullet:>16,}  {100 * (total - bullet) / total:6.2f} %")
    print("by object (self):")
    for o, v in sorted(self_cost.items(), key=lambda kv: -kv[1])[:12]:
        print(f"  {v:>16,}  {100 * v / total:6.2f} %  {o}")
    for pattern in sys.argv[2:]:
        for fname, v in sorted(fn_incl.items(), key=lambda kv: -kv[1]):
            if pattern in fname:
                print(f"inclusive {v:>16,}  {100 * v / total:6.2f} %  {fname}")
                break


if __name__ == "__main__":
    main()

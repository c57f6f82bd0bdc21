#!/usr/bin/env python3
"""Compares two final dumps of the game after mapping both dumps' component fields back to
where the first shape of the game kept them, so that a field that moved to another component (or a
component renamed in code) counts as the same field. Exit 0 when equal, 1 otherwise, with
the first differences on stderr.

MOVED lists (new component, new field) -> (baseline component, baseline field). A new
component whose every field is mapped disappears from the normalized dump."""
import json
import sys

MOVED = {}
# The hand's purse, outcome and land clearing became components of their own beside it.
for f in ["coin"]:
    MOVED[("Purse", f)] = ("MouseCtrl", f)
for f in ["isOver", "gametimer", "deathMenu", "winMenu"]:
    MOVED[("Outcome", f)] = ("MouseCtrl", f)
for f in ["creatPrice", "ProgressBar", "creatPriceUI", "creatGroundTimer", "_creatGroundTimer",
          "isOnGround", "_ground", "anim", "isPlay", "isError"]:
    MOVED[("LandClearing", f)] = ("MouseCtrl", f)
# Components that the new shape adds with no state of the baseline's (nothing to compare).
ADDED = {"HandActions", "UiBar"}
# Fields the new shape adds (parts that content now names instead of a child index).
ADDED_FIELDS = {("Selling", "pricePanel"), ("Selling", "coinBurst"), ("SeasonCtrl", "summerMotes"),
                ("SeasonCtrl", "winterSnow"), ("MouseCtrl", "pointerImage"),
                ("Plant", "mergeHint"), ("Plant", "healEffect"), ("Plant", "boostEffect"),
                ("MoveObj", "priceLabel"), ("SeasonCtrl", "termIcon"), ("SeasonCtrl", "termProgress"),
                ("SeasonCtrl", "termLabel"), ("SeasonCtrl", "termBurst"), ("SeasonCtrl", "incomeLabel"),
                ("Plant", "incomeBurst"), ("Enemy", "body"), ("Enemy", "attackLook"), ("Enemy", "shadow"),
                ("Shoot", "winterMark"), ("TurretFigures", "firstLine"), ("TurretFigures", "secondLine"),
                ("TeacherCtrl", "pages"), ("Refresh", "priceLabel"),
                ("Gourd", "charges")}


def normalize(dump):
    for obj in dump.get("objects", []):
        comps = obj.get("components", {})
        for (new_type, new_field), (old_type, old_field) in MOVED.items():
            if new_type in comps and new_field in comps[new_type]:
                value = comps[new_type].pop(new_field)
                comps.setdefault(old_type, {})[old_field] = value
        for comp, field in ADDED_FIELDS:
            comps.get(comp, {}).pop(field, None)
        for name in list(comps):
            if name in ADDED or (comps[name] == {} and any(name == t for t, _ in MOVED)):
                del comps[name]
    return dump


def diff(a, b, path, out):
    if len(out) >= 10:
        return
    if type(a) != type(b):
        out.append(f"{path}: {a!r} != {b!r}")
    elif isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                out.append(f"{path}.{k}: only in {'new' if k in b else 'baseline'}")
            else:
                diff(a[k], b[k], f"{path}.{k}", out)
    elif isinstance(a, list):
        if len(a) != len(b):
            out.append(f"{path}: {len(a)} items != {len(b)}")
        for i, (x, y) in enumerate(zip(a, b)):
            diff(x, y, f"{path}[{i}]", out)
    elif a != b:
        out.append(f"{path}: {a!r} != {b!r}")


def main():
    with open(sys.argv[1]) as f:
        base = normalize(json.load(f))
    try:
        with open(sys.argv[2]) as f:
            new = normalize(json.load(f))
    except (OSError, ValueError) as e:
        print(f"  {sys.argv[2]}: {e}", file=sys.stderr)
        return 1
    if base == new:
        return 0
    out = []
    diff(base, new, "", out)
    for line in out:
        print("   ", line, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())

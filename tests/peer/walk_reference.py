#!/usr/bin/env python3
"""The shared walk model of the characters' company (followers, horses, pets, children),
written independently of the client: the point reached on a straight leg.

    walk_reference.py FX FY TX TY SPEED ELAPSED MODE [...]  (groups of seven numbers)

For each group prints "x y": with d the leg's length as a single-precision float (the
squared length made single, its root rounded to single), the way along each axis is
delta * speed * elapsed / (d * 2000) in double precision, added to the start and then
truncated toward zero (MODE 0) or rounded half to even (MODE 1); when x + y is odd x
grows by 1; each axis is clamped at the target once it reaches or passes it."""
import math
import struct
import sys


def single(v: float) -> float:
    return struct.unpack("<f", struct.pack("<f", v))[0]


def leg_point(fx, fy, tx, ty, speed, elapsed, nearest):
    dx, dy = tx - fx, ty - fy
    if dx == 0 and dy == 0:
        return tx, ty
    d = single(math.sqrt(single(float(dx * dx + dy * dy))))
    denom = d * 2000.0

    def axis(start, delta):
        v = start + float(delta * speed * elapsed) / denom
        return round(v) if nearest else math.trunc(v)

    x, y = axis(fx, dx), axis(fy, dy)
    if (x + y) % 2:
        x += 1
    if (x >= tx) if tx >= fx else (x <= tx):
        x = tx
    if (y >= ty) if ty >= fy else (y <= ty):
        y = ty
    return x, y


def main(argv):
    values = [int(a) for a in argv]
    if len(values) % 7:
        sys.exit("groups of seven numbers")
    for i in range(0, len(values), 7):
        fx, fy, tx, ty, speed, elapsed, mode = values[i:i + 7]
        print(*leg_point(fx, fy, tx, ty, speed, elapsed, mode == 1))


if __name__ == "__main__":
    main(sys.argv[1:])

#!/usr/bin/env python3
"""Number-lottery records of the test peer (Python 3, standard library only), written
from the records' field tables.

Server to client (code 151, first byte the sub-code):
  37 1 <period LE16>                   the period on sale
  37 4 <period LE16> <7 numbers>       the draw of a period
  37 5 <flag>                          0 opens sales, 1 closes them
  31 <own groups LE16> <money LE32> <6 numbers>
  32 <computer groups LE16> <money LE32> <LE16 unused> <6 numbers>...
  33, 34, 35 <result byte> <money LE32>

Client to server (code 162), checked by check_purchase:
  21  6 bytes: six different numbers 1..49
  22  LE16 ticket count (at least 1)
  23  49 bytes: at least six different numbers 1..49, then zero bytes only
  24  5 bytes preferred (1..5 numbers, zero-filled), 48 bytes available (ascending,
      zero-filled), none shared, at least 6 - preferred available
  25  byte k (1..5), 48 bytes first group, byte 6 - k, 48 bytes second group (each
      zero-filled, none shared, at least k and 6 - k numbers)

Script lines:
  lotteryperiod <period>              151/37/1
  lotterysale <flag>                  151/37/5
  lotterydraw <period> <n1,...,n7>    151/37/4
  lotteryown <held> <money> <n1,...,n6>
  lotterycomputer <held> <money> <n1,...,n6>[/<n1,...,n6>...]
  lotterybundle <33|34|35> <result> <money>

Usage:
  lottery_records.py period 812     (prints the payload as hex for a "send 151" line)
  lottery_records.py check <hex of a 162 payload>   (prints the check as JSON)
"""

import json
import struct
import sys


def _numbers(text):
    return [int(v) for v in text.split(",") if v]


def period_payload(period):
    return bytes([37, 1]) + struct.pack("<H", period)


def sale_payload(flag):
    return bytes([37, 5, flag])


def draw_payload(period, seven):
    if len(seven) != 7:
        raise ValueError("seven numbers")
    return bytes([37, 4]) + struct.pack("<H", period) + bytes(seven)


def own_payload(held, money, six):
    return bytes([31]) + struct.pack("<HI", held, money) + bytes(six)


def computer_payload(held, money, groups):
    out = bytes([32]) + struct.pack("<HIH", held, money, 0)
    for g in groups:
        if len(g) != 6:
            raise ValueError("six numbers a group")
        out += bytes(g)
    return out


def bundle_payload(sub, result, money):
    if sub not in (33, 34, 35):
        raise ValueError("sub-code 33 to 35")
    return bytes([sub, result]) + struct.pack("<I", money)


def _zero_filled(block, least):
    """The numbers of a zero-filled block, or a reason it is malformed."""
    n = 0
    while n < len(block) and block[n] != 0:
        n += 1
    nums = list(block[:n])
    if any(b != 0 for b in block[n:]):
        return None, "numbers after the zero fill"
    if any(v < 1 or v > 49 for v in nums):
        return None, "number outside 1..49"
    if len(set(nums)) != len(nums):
        return None, "repeated number"
    if len(nums) < least:
        return None, "too few numbers"
    return nums, None


def check_purchase(body):
    """A code-162 payload (sub-code first) of sub-codes 21 to 25 checked against its
    table: a dict with "sub", "ok" and the decoded fields or the reason; None for the
    other sub-codes."""
    if not body or body[0] not in (21, 22, 23, 24, 25):
        return None
    sub, data = body[0], body[1:]
    want = {21: 6, 22: 2, 23: 49, 24: 53, 25: 98}[sub]
    out = {"sub": sub, "ok": False}
    if len(data) != want:
        out["reason"] = "length %d, not %d" % (len(data), want)
        return out
    if sub == 21:
        nums = list(data)
        if any(v < 1 or v > 49 for v in nums) or len(set(nums)) != 6:
            out["reason"] = "not six different numbers 1..49"
            return out
        out.update(ok=True, numbers=nums)
    elif sub == 22:
        count = struct.unpack("<H", data)[0]
        out.update(ok=count >= 1, count=count)
        if count < 1:
            out["reason"] = "no ticket"
    elif sub == 23:
        nums, why = _zero_filled(data, 6)
        if why:
            out["reason"] = why
            return out
        out.update(ok=True, numbers=nums)
    elif sub == 24:
        pref, why = _zero_filled(data[:5], 1)
        avail, why2 = _zero_filled(data[5:], 0)
        why = why or why2
        if not why and (set(pref) & set(avail)):
            why = "preferred among the available"
        if not why and avail != sorted(avail):
            why = "available not ascending"
        if not why and len(avail) < 6 - len(pref):
            why = "too few available"
        if why:
            out["reason"] = why
            return out
        out.update(ok=True, preferred=pref, available=avail)
    else:
        k, rest = data[0], data[49]
        first, why = _zero_filled(data[1:49], max(k, 1))
        second, why2 = _zero_filled(data[50:98], max(rest, 1))
        why = why or why2
        if not why and not (1 <= k <= 5 and rest == 6 - k):
            why = "k and 6 - k wrong"
        if not why and (set(first) & set(second)):
            why = "a number in both groups"
        if why:
            out["reason"] = why
            return out
        out.update(ok=True, k=k, first=first, second=second)
    return out


def script_step(line):
    """The script lines of this module: None when the line is not one of them."""
    a = line.split()
    if not a:
        return None
    op = a[0]
    if op == "lotteryperiod":
        return ("send", 151, period_payload(int(a[1])))
    if op == "lotterysale":
        return ("send", 151, sale_payload(int(a[1])))
    if op == "lotterydraw":
        return ("send", 151, draw_payload(int(a[1]), _numbers(a[2])))
    if op == "lotteryown":
        return ("send", 151, own_payload(int(a[1]), int(a[2]), _numbers(a[3])))
    if op == "lotterycomputer":
        return ("send", 151, computer_payload(int(a[1]), int(a[2]), [_numbers(g) for g in a[3].split("/")]))
    if op == "lotterybundle":
        return ("send", 151, bundle_payload(int(a[1]), int(a[2]), int(a[3])))
    return None


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if not argv:
        print(__doc__)
        return 2
    if argv[0] == "period":
        print(period_payload(int(argv[1])).hex())
    elif argv[0] == "check":
        print(json.dumps(check_purchase(bytes.fromhex(argv[1]))))
    else:
        print("unknown kind: " + argv[0], file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())

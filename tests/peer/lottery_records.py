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
  36 <first draw LE16> <N LE16> <N x 7 numbers> <N x 8 LE32 totals>
  38 <draw LE16> <kind> <count LE16> <records of the kind> <8 LE32 hits>
     (kind 6: ten winners of a 17-byte name field and an LE16 group count)
  41 <draw LE16> <total LE64> <4 x (pool LE64, winning groups LE32)>
  42 <four LE32 amounts>

Client to server (code 162), checked by check_purchase:
  21  6 bytes: six different numbers 1..49
  22  LE16 ticket count (at least 1)
  23  49 bytes: at least six different numbers 1..49, then zero bytes only
  24  5 bytes preferred (1..5 numbers, zero-filled), 48 bytes available (ascending,
      zero-filled), none shared, at least 6 - preferred available
  25  byte k (1..5), 48 bytes first group, byte 6 - k, 48 bytes second group (each
      zero-filled, none shared, at least k and 6 - k numbers)
Client to server, decoded by decode_claim and noted as "lottery_claim":
  162/26 <first LE16> <last LE16>   162/27, 162/29 <draw LE16>
  162/28 <draw LE16> <claim item 1-6> <one option byte 1-3 a tier>
  132 <field 1> <field 2> <field 3>  (the field lottery's three numbers)

Script lines:
  lotteryperiod <period>              151/37/1
  lotterysale <flag>                  151/37/5
  lotterydraw <period> <n1,...,n7>    151/37/4
  lotteryown <held> <money> <n1,...,n6>
  lotterycomputer <held> <money> <n1,...,n6>[/<n1,...,n6>...]
  lotterybundle <33|34|35> <result> <money>
  lotteryresults <first> <n1,...,n7>[/<n1,...,n7>...]          151/36 (totals: zero)
  lotterybought <draw> <kind 1-5> <count> <hex of the records> [<h0,...,h7>]
  lotterywinners <draw> <name:groups>[,<name:groups>...]      151/38 kind 6
  lotteryprizes <draw> <total> <pool:groups>x4 (comma-separated)  151/41
  lotteryamounts <a1,a2,a3,a4>                                  151/42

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


def results_payload(first, draws):
    out = bytes([36]) + struct.pack("<HH", first, len(draws))
    for d in draws:
        if len(d) != 7:
            raise ValueError("seven numbers a draw")
        out += bytes(d)
    return out + bytes(32 * len(draws))


def bought_payload(draw, kind, count, records, hits=None):
    hits = hits if hits is not None else [0] * 8
    if len(hits) != 8:
        raise ValueError("eight hit counts")
    return bytes([38]) + struct.pack("<HBH", draw, kind, count) + records + struct.pack("<8i", *hits)


def winners_payload(draw, winners):
    block = b""
    for name, groups in winners[:10]:
        raw = name.encode("latin-1")[:16]
        block += bytes([len(raw)]) + raw + bytes(16 - len(raw)) + struct.pack("<H", groups)
    block += bytes(19 * (10 - min(len(winners), 10)))
    return bytes([38]) + struct.pack("<HBH", draw, 6, 0) + block


def prizes_payload(draw, total, tiers):
    if len(tiers) != 4:
        raise ValueError("four tiers")
    out = bytes([41]) + struct.pack("<Hq", draw, total)
    for pool, groups in tiers:
        out += struct.pack("<qI", pool, groups)
    return out


def amounts_payload(amounts):
    if len(amounts) != 4:
        raise ValueError("four amounts")
    return bytes([42]) + struct.pack("<4I", *amounts)


def decode_claim(code, body):
    """The prize-claim requests (162/26-29) and the field lottery's purchase (132) as a
    dict; None for other records."""
    if code == 132:
        if len(body) != 3:
            return {"event": "lottery_claim_bad", "code": 132, "reason": "length %d, not 3" % len(body)}
        return {"event": "lottery_claim", "code": 132, "fields": list(body)}
    if code != 162 or not body or body[0] not in (26, 27, 28, 29):
        return None
    sub, data = body[0], body[1:]
    want = {26: 4, 27: 2, 28: 7, 29: 2}[sub]
    if len(data) != want:
        return {"event": "lottery_claim_bad", "code": 162, "sub": sub, "reason": "length %d, not %d" % (len(data), want)}
    out = {"event": "lottery_claim", "code": 162, "sub": sub}
    if sub == 26:
        out["first"], out["last"] = struct.unpack("<HH", data)
    elif sub == 28:
        out["draw"], out["item"] = struct.unpack_from("<HB", data)
        out["options"] = list(data[3:])
        if not 1 <= out["item"] <= 6 or any(not 1 <= o <= 3 for o in out["options"]):
            out["event"] = "lottery_claim_bad"
            out["reason"] = "claim item or option out of range"
    else:
        out["draw"] = struct.unpack("<H", data)[0]
    return out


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
    if op == "lotteryresults":
        return ("send", 151, results_payload(int(a[1]), [_numbers(g) for g in a[2].split("/")]))
    if op == "lotterybought":
        hits = _numbers(a[5]) if len(a) > 5 else None
        return ("send", 151, bought_payload(int(a[1]), int(a[2]), int(a[3]), bytes.fromhex(a[4]), hits))
    if op == "lotterywinners":
        winners = []
        for w in (v for v in a[2].split(",") if v):
            name, groups = w.rsplit(":", 1)
            winners.append((name, int(groups)))
        return ("send", 151, winners_payload(int(a[1]), winners))
    if op == "lotteryprizes":
        tiers = [tuple(int(x) for x in t.split(":")) for t in a[3].split(",")]
        return ("send", 151, prizes_payload(int(a[1]), int(a[2]), tiers))
    if op == "lotteryamounts":
        return ("send", 151, amounts_payload(_numbers(a[1])))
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

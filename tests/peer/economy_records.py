#!/usr/bin/env python3
"""Builders of the economy's server records for the test peer's scripts (Python 3,
standard library only), written from the records' field tables. All little-endian.

  shop goods (code 9): a byte (0: goods; 1 price change; 2 good-evil refusal), then
      8-byte records (uint16 item id, uint16 variant, int32 price)
  shop opening (code 27): 9-byte records (uint16 id, uint16 variant, uint8 item byte,
      int32 shop price)
  buy result (code 10): 9-byte records (uint8 result, uint16 id, uint16 variant,
      uint32 money)
  sell result (code 52): 10-byte records (uint8 result, uint16 id, uint16 variant,
      uint8 item byte, uint32 money)
  trade request (31): int32 requester, int32 invited; trade offer (32): 1, 1, int32
      player, action, uint16 4, uint16 id, uint16 variant, item byte, one byte; trade
      money (33): int32 player, uint32 amount; trade state (35): state, int32 player for
      states 0-3
  stall term (189/54 and 55): the days as an 8-byte IEEE double
  reward bag (93, group 1): 1 claims (flag, uint16 n, n blocks of uint16 length and
      int32 key, int32 second, int32 item id, int32 count); 2 too early; 3 a claim's
      result (int32 key, one byte)
  own-batch ranking (181/32): 4-byte records (channel, uint16 id, position)

Script lines (peer.py):
  shopgoods <id:variant:price> ...        shopopen <id:variant:byte:price> ...
  shopbought <result:id:variant:money> ... shopsold <result:id:variant:byte:money> ...
  traderequest <requester> <invited>      tradeoffer <player> <action> <id:variant:byte>
  trademoney <player> <amount>            tradestate <state> [player]
  stallterm <days> [second]
  rewardclaims <key:item:count> ... (flag 1)   rewardflagless   rewardtooearly
  rewardclaimed <key>
  auctionranking <channel:id:position> ...

Usage (prints the payload as hex): economy_records.py shopgoods 11101:0:10 11102:0:0
"""

import struct
import sys

import record_tool


def _fields(text, count):
    parts = [int(v) for v in text.split(":")]
    if len(parts) != count:
        raise ValueError("expected %d fields in %r" % (count, text))
    return parts


def shop_goods(records, first=0):
    out = bytes([first])
    for r in records:
        item, variant, price = _fields(r, 3)
        out += struct.pack("<HHi", item, variant, price)
    return out


def shop_open(records):
    out = b""
    for r in records:
        item, variant, item_byte, price = _fields(r, 4)
        out += struct.pack("<HHBi", item, variant, item_byte, price)
    return out


def shop_bought(records):
    out = b""
    for r in records:
        result, item, variant, money = _fields(r, 4)
        out += struct.pack("<BHHI", result, item, variant, money)
    return out


def shop_sold(records):
    out = b""
    for r in records:
        result, item, variant, item_byte, money = _fields(r, 5)
        out += struct.pack("<BHHBI", result, item, variant, item_byte, money)
    return out


def trade_request(requester, invited):
    return struct.pack("<ii", requester, invited)


def trade_offer(player, action, item):
    item_id, variant, item_byte = _fields(item, 3)
    return struct.pack("<BBiBHHHBB", 1, 1, player, action, 4, item_id, variant, item_byte, 0)


def trade_money(player, amount):
    return struct.pack("<iI", player, amount)


def trade_state(state, player=None):
    out = bytes([state])
    if state <= 3:
        out += struct.pack("<i", player or 0)
    return out


def stall_term(days, second=False):
    return bytes([55 if second else 54]) + struct.pack("<d", days)


def reward_claims(records, flag=1):
    out = struct.pack("<BBBH", 1, 1, flag, len(records))
    for r in records:
        key, item, count = _fields(r, 3)
        out += struct.pack("<Hiiii", 16, key, 0, item, count)
    return out


def reward_claimed(key):
    return struct.pack("<BBiB", 1, 3, key, 0)


def auction_ranking(records):
    out = bytes([32])
    for r in records:
        channel, item, position = _fields(r, 3)
        out += struct.pack("<BHB", channel, item, position)
    return out


def _build(words):
    op, args = words[0], words[1:]
    if op == "shopgoods":
        return 9, shop_goods(args)
    if op == "shopopen":
        return 27, shop_open(args)
    if op == "shopbought":
        return 10, shop_bought(args)
    if op == "shopsold":
        return 52, shop_sold(args)
    if op == "traderequest":
        return 31, trade_request(int(args[0]), int(args[1]))
    if op == "tradeoffer":
        return 32, trade_offer(int(args[0]), int(args[1]), args[2])
    if op == "trademoney":
        return 33, trade_money(int(args[0]), int(args[1]))
    if op == "tradestate":
        return 35, trade_state(int(args[0]), int(args[1]) if len(args) > 1 else None)
    if op == "rewardclaims":
        return 93, reward_claims(args)
    if op == "rewardflagless":
        return 93, reward_claims([], flag=0)
    if op == "rewardtooearly":
        return 93, bytes([1, 2])
    if op == "rewardclaimed":
        return 93, reward_claimed(int(args[0]))
    if op == "auctionranking":
        return 181, auction_ranking(args)
    if op == "stallterm":
        return 189, stall_term(float(args[0]), len(args) > 1 and args[1] == "second")
    return None


def script_step(line):
    """A peer script line of this module as a ("send", code, payload) step, else None."""
    return record_tool.send_step(_build, line)


def main(argv):
    return record_tool.print_payload(argv, _build, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Records of the stored-value card market for the test peer (Python 3, standard library
only), written from the protocol's description.

  market list (code 169, sub-code 105, server to client): 37-byte offers, each int32 seller
      id, uint16 points, uint16 days, int32 price, uint16 item count, uint16 item id,
      uint16 item variant, byte item byte, the seller name (length byte and 16 bytes of
      GBK text), byte kind (0 or 1: which pair of request codes applies)
  client to server (code 155, all little-endian):
      61 and 67: int32 seller id (buy an offer of kind 0 / 1)
      60 and 66: no fields (withdraw the own offer of kind 0 / 1)
      59 and 65: the sale: int32 own id, the card number (10 characters after 59, 16
          after 65), the password (the rest up to the money: at least 9 characters after
          59, 16 after 65), int32 money, uint16 item count, uint16 item id, uint16 0,
          byte standard variant

Usage:
  card_market_records.py offers SELLER:POINTS:DAYS:PRICE:COUNT:ITEM:VARIANT:BYTE:NAME:KIND ...
      (NAME is text, written as GBK; prints the 169 payload in hex, the sub-code first)
  card_market_records.py decode HEX   (the fields of a 155 payload as JSON, sub-code first)
"""

import json
import struct
import sys

OFFER = struct.Struct("<iHHiHHHB17sB")
SALE_TAIL = struct.Struct("<iHHHB")


def offer(seller, points, days, price, count, item, variant, item_byte, name, kind):
    """One 37-byte offer record."""
    raw = name.encode("gbk")[:16]
    return OFFER.pack(seller, points, days, price, count, item, variant, item_byte,
                      bytes([len(raw)]) + raw.ljust(16, b"\0"), kind)


def market_list(offers):
    """The 169 payload: sub-code 105, then the offers."""
    return bytes([105]) + b"".join(offer(*o) for o in offers)


def decode(payload):
    """The fields of a client 155 payload of the card market (the sub-code first)."""
    sub, body = payload[0], payload[1:]
    if sub in (61, 67):
        if len(body) != 4:
            raise ValueError("155/%d carries a 4-byte seller id, not %d bytes" % (sub, len(body)))
        return {"message": "card_buy", "kind": 0 if sub == 61 else 1, "seller": struct.unpack("<i", body)[0]}
    if sub in (60, 66):
        if body:
            raise ValueError("155/%d has no fields" % sub)
        return {"message": "card_withdraw", "kind": 0 if sub == 60 else 1}
    if sub in (59, 65):
        number_length = 10 if sub == 59 else 16
        rest = len(body) - 4 - number_length - SALE_TAIL.size
        if rest < (9 if sub == 59 else 16) or (sub == 65 and rest != 16):
            raise ValueError("155/%d of %d bytes is no sale" % (sub, len(body)))
        own = struct.unpack_from("<i", body)[0]
        number = body[4:4 + number_length].decode("ascii", "replace")
        password = body[4 + number_length:4 + number_length + rest].decode("ascii", "replace")
        money, count, item, zero, variant = SALE_TAIL.unpack_from(body, 4 + number_length + rest)
        if zero != 0:
            raise ValueError("155/%d: the word after the item id is %d, not 0" % (sub, zero))
        return {"message": "card_sale", "short": sub == 59, "own": own, "number": number, "password": password,
                "money": money, "count": count, "item": item, "variant": variant}
    raise ValueError("not a card market request: 155/%d" % sub)


def _self_check():
    listed = market_list([(20, 300, 30, 500, 0, 0, 0, 0, "Ann", 0), (21, 100, 7, 0, 2, 11001, 1, 0, "Bo", 1)])
    assert len(listed) == 1 + 2 * 37, len(listed)
    assert listed[1:5] == struct.pack("<i", 20) and listed[20:24] == b"\x03Ann", listed.hex()
    assert listed[37] == 0 and listed[-1] == 1
    assert decode(b"\x3d\x14\x00\x00\x00") == {"message": "card_buy", "kind": 0, "seller": 20}
    assert decode(b"\x43\x15\x00\x00\x00")["kind"] == 1
    assert decode(b"\x42") == {"message": "card_withdraw", "kind": 1}
    sale = (b"\x3b" + struct.pack("<i", 4321) + b"ab00000012" + b"123456789" + SALE_TAIL.pack(500, 0, 0, 0, 0))
    assert decode(sale) == {"message": "card_sale", "short": True, "own": 4321, "number": "ab00000012",
                            "password": "123456789", "money": 500, "count": 0, "item": 0, "variant": 0}
    long_sale = b"\x41" + struct.pack("<i", 1) + b"1" * 16 + b"2" * 16 + SALE_TAIL.pack(0, 3, 11001, 0, 1)
    assert decode(long_sale)["count"] == 3
    for bad in (b"\x3d\x14\x00\x00", b"\x3c\x00", long_sale[:-2], b"\x3b" + bytes(20), b"\x10"):
        try:
            decode(bad)
        except ValueError:
            continue
        raise AssertionError("accepted " + bad.hex())


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if len(argv) >= 1 and argv[0] == "offers":
        offers = []
        for spec in argv[1:]:
            f = spec.split(":")
            if len(f) != 10:
                sys.stderr.write("an offer has ten fields: %s\n" % spec)
                return 2
            offers.append(tuple(int(v) for v in f[:8]) + (f[8], int(f[9])))
        sys.stdout.write(market_list(offers).hex() + "\n")
        return 0
    if len(argv) == 2 and argv[0] == "decode":
        sys.stdout.write(json.dumps(decode(bytes.fromhex(argv[1]))) + "\n")
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())

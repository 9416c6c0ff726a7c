#!/usr/bin/env python3
"""The life-skill service records of the test peer (Python 3, standard library only),
written from their field tables: the safe box and the porter storage, the grill, and the
world objects that players put on the map (sand castles, the wish tree).

Server records it builds (printed as "<code> <payload hex>", ready for a "send" line; a
trailing "cut" drops the record's last byte):
  rentoffer                              185/34: byte not used (the PIN window opens with
                                         3,000,000 money)
  porterfee <item id> <fee>              185/37: byte not used, uint16 item id, uint32 fee
  porteropen                             185/40: byte not used
  grill <item id> ...                    184/26: uint16 item ids
  grilladd <item id> / grilldel <id>     184/27 / 184/28: uint16 item id
  castles <id>:<x>:<y>:<style>:<progress> ...   184/90: int32, uint16, uint16, byte, byte
  castleprogress <id> <progress>         184/91: int32 id, byte
  castlebegun <id> <x> <y> <style>       184/92: int32 id, uint16 x, uint16 y, byte
  castlegone <id>                        184/93: int32 id
  castleresult <byte>                    184/94
  castledone <id> <total>                184/95: int32 id, uint32 total
  wishtree <map> <x> <y> <seconds>       184/162: four uint16
  wish <player id> <text hex>            184/163: int32 id, the wish (GBK) to the end
  stallsign <owner> <style> <place>:<item>,... [<line> ...]
                                         189/26 (a sign at its owner, who is in view):
                                         int32 owner, byte style, byte 0, byte goods count,
                                         per good byte place and uint16 item, byte line
                                         count, per line a byte length and the text (GBK)

Client records it decodes (the payload after the code byte, as hex):
  153 36 StrongBoxApply     byte length, the PIN       153 44 StrongBoxRequest44 (same)
  153 38 StrongBoxTake      byte length, the PIN, uint16 id, uint16 variant, byte, byte count
  153 39 StrongBoxPut       uint16 id, uint16 variant, byte item byte
  153 37 StrongBoxStore     uint16 id, uint16 variant, byte, count (byte; uint16 when 2 bytes
                            are left: porter mode)
  49 121 StorageBoxPut      byte box, uint16 id, uint16 variant, byte, uint16 number
  49 114 WeaponPowerAdd     int16 weapon value, int16 crystal id
  152 20 BarbecueItem       int32 fire, uint16 id, uint16 variant, byte
  160 2  RadarRequest       uint16 value, byte 1 or 2
  160 29 GoldStoveCombine   uint16 recipe
  163 7/8 GunBulletLoad/Unload  uint16, uint16, byte
  158 63 WishMake           byte lantern
  158 65/66 JewelBoxPut/Take    uint16 id, byte amount

Usage: skill_records.py build porterfee 3001 20 | decode <code> <payload hex>
"""

import struct
import sys

import record_tool


def _u8(v):
    return bytes([int(v) & 0xFF])


def build(args):
    cut = bool(args) and args[-1] == "cut"
    if cut:
        args = args[:-1]
    kind, rest = args[0], args[1:]
    code, payload = None, None
    if kind == "rentoffer" and not rest:
        code, payload = 185, bytes([34, 0])
    elif kind == "porterfee" and len(rest) == 2:
        code, payload = 185, bytes([37, 0]) + struct.pack("<HI", int(rest[0]), int(rest[1]))
    elif kind == "porteropen" and not rest:
        code, payload = 185, bytes([40, 0])
    elif kind == "grill":
        code, payload = 184, bytes([26]) + b"".join(struct.pack("<H", int(i)) for i in rest)
    elif kind in ("grilladd", "grilldel") and len(rest) == 1:
        code, payload = 184, bytes([27 if kind == "grilladd" else 28]) + struct.pack("<H", int(rest[0]))
    elif kind == "castles":
        records = b""
        for r in rest:
            i, x, y, style, progress = (int(v) for v in r.split(":"))
            records += struct.pack("<iHHBB", i, x, y, style, progress)
        code, payload = 184, bytes([90]) + records
    elif kind == "castleprogress" and len(rest) == 2:
        code, payload = 184, bytes([91]) + struct.pack("<iB", int(rest[0]), int(rest[1]))
    elif kind == "castlebegun" and len(rest) == 4:
        code, payload = 184, bytes([92]) + struct.pack("<iHHB", *(int(v) for v in rest))
    elif kind == "castlegone" and len(rest) == 1:
        code, payload = 184, bytes([93]) + struct.pack("<i", int(rest[0]))
    elif kind == "castleresult" and len(rest) == 1:
        code, payload = 184, bytes([94]) + _u8(rest[0])
    elif kind == "castledone" and len(rest) == 2:
        code, payload = 184, bytes([95]) + struct.pack("<iI", int(rest[0]), int(rest[1]))
    elif kind == "wishtree" and len(rest) == 4:
        code, payload = 184, bytes([162]) + struct.pack("<HHHH", *(int(v) for v in rest))
    elif kind == "wish" and len(rest) == 2:
        code, payload = 184, bytes([163]) + struct.pack("<i", int(rest[0])) + bytes.fromhex(rest[1])
    elif kind == "stallsign" and len(rest) >= 3:
        goods = [g.split(":") for g in rest[2].split(",") if g]
        lines = [t.encode("gbk") for t in rest[3:]]
        payload = bytes([26]) + struct.pack("<iBBB", int(rest[0]), int(rest[1]), 0, len(goods))
        payload += b"".join(struct.pack("<BH", int(p), int(i)) for p, i in goods)
        payload += bytes([len(lines)]) + b"".join(bytes([len(t)]) + t for t in lines)
        code = 189
    if payload is None:
        raise SystemExit("unknown record: %r" % (args,))
    if cut:
        payload = payload[:-1]
    return "%d %s" % (code, payload.hex())


def _pin(payload, name):
    n = payload[1] if len(payload) > 1 else 0
    if len(payload) < 2 + n:
        return None, {"error": "%s: the PIN is cut short" % name}
    return payload[2 + n:], {"name": name, "pin": payload[2:2 + n].hex(), "length": n}


def _item(rest):
    item_id, variant, item_byte = struct.unpack("<HHB", rest[:5])
    return {"item": item_id, "variant": variant, "byte": item_byte}


def decode(code, payload):
    if not payload:
        return {"error": "no sub-code"}
    sub, rest = payload[0], payload[1:]
    if code == 153 and sub in (36, 44):
        tail, out = _pin(payload, "StrongBoxApply" if sub == 36 else "StrongBoxRequest44")
        if tail:
            return {"error": "bytes after the PIN"}
        return out
    if code == 153 and sub == 38:
        tail, out = _pin(payload, "StrongBoxTake")
        if tail is None or len(tail) != 6:
            return out if tail is None else {"error": "153/38 takes id, variant, byte and count after the PIN"}
        out.update(_item(tail))
        out["count"] = tail[5]
        return out
    if code == 153 and sub == 39 and len(rest) == 5:
        return dict(_item(rest), name="StrongBoxPut")
    if code == 153 and sub == 37 and len(rest) in (6, 7):
        count = rest[5] if len(rest) == 6 else struct.unpack("<H", rest[5:7])[0]
        return dict(_item(rest), name="StrongBoxStore", count=count)
    if code == 49 and sub == 121 and len(rest) == 8:
        return dict(_item(rest[1:6]), name="StorageBoxPut", box=rest[0], number=struct.unpack("<H", rest[6:8])[0])
    if code == 49 and sub == 114 and len(rest) == 4:
        weapon, crystal = struct.unpack("<hh", rest)
        return {"name": "WeaponPowerAdd", "weapon": weapon, "crystal": crystal}
    if code == 152 and sub == 20 and len(rest) == 9:
        return dict(_item(rest[4:]), name="BarbecueItem", fire=struct.unpack("<i", rest[:4])[0])
    if code == 160 and sub == 2 and len(rest) == 3:
        value, button = struct.unpack("<HB", rest)
        return {"name": "RadarRequest", "value": value, "button": button}
    if code == 160 and sub == 29 and len(rest) == 2:
        return {"name": "GoldStoveCombine", "recipe": struct.unpack("<H", rest)[0]}
    if code == 163 and sub in (7, 8) and len(rest) == 5:
        return dict(_item(rest), name="GunBulletLoad" if sub == 7 else "GunBulletUnload")
    if code == 158 and sub == 63 and len(rest) == 1:
        return {"name": "WishMake", "lantern": rest[0]}
    if code == 158 and sub in (65, 66) and len(rest) == 3:
        item_id, amount = struct.unpack("<HB", rest)
        return {"name": "JewelBoxPut" if sub == 65 else "JewelBoxTake", "item": item_id, "amount": amount}
    return {"error": "%d/%d of %d bytes is not decoded here" % (code, sub, len(rest))}


def main(argv):
    return record_tool.run(argv, build, decode, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

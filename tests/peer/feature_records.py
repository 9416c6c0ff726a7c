#!/usr/bin/env python3
"""Builders of the feature messages (codes 169, 151 and the pet shark's 172) for the test peer's scripts and
for tests (Python 3, standard library only), written from the messages' field tables.

  169  byte sub-code, then its fields; date-times are 8-byte IEEE doubles holding days
       since 30 December 1899, the fraction being the time of day
  151  byte first (1-10 text results, 11-30 colour-ball cards, 31-50 number lottery,
       anything else ignored), then its fields

Flag sets: flag n lies in byte (n - 1) // 8 at bit n % 8 (flag 8 is bit 0 of byte 0).

Script lines (besides peer.py's own):
  c169 <sub-code> [hex]              code 169 with the sub-code and raw fields
  c169time <sub-code> <yyyy-mm-dd> <hh:mm:ss>
                                     code 169 with a start time (sub-codes 39, 71, 80)
  c169flags <hex of 5 bytes>         code 169/151 kind 46: the raw server flag copy
  c169short <sub-code>               code 169 with the sub-code only (cut short)
  c151 <first byte> [hex]            code 151
  c169schedule <query> <name> [<yyyy-mm-dd> <hh:mm:ss>] ...
                                     169/5: the martial-arts reply (byte 0, byte query,
                                     the name with its length byte, then the times)
  c169edition <held> <asked> <name> ...
                                     169/6: a past edition (LE16 held, LE16 asked, names)
  c169prize <place> <status> [<id> ...]
                                     169/7: a prize offer (ids LE16)
  c169sect <sect> <query> <name> [hex]
                                     169/8: a sect reply (LE16 sect, byte query, name, raw)
  c169sectedition <sect> <held> <asked> <name> ...
                                     169/9: a sect hero board
  c169reward <money> <bank> [<id>:<count> ...]
                                     169/44: a contest reward (i32, i32, LE16 id, byte count)
  c169storage <kind> [<id>:<count> ...]
                                     169/177: storage-box contents (byte kind, 7-byte entries
                                     of LE16 id, LE16 value word, byte, LE16 count)
  c172 <sub-code> [hex]              code 172 (the pet shark and its race) with raw fields
  sharkrecord <id> <name> <satiety> <colour> [<strength> <speed> <stamina> <burst>]
                                     172/14: the 74-byte pet shark record (name GBK)
  sharkrooms <t>:<status>:<host>:<players>:<limit>:<currency>:<stake> ...
                                     172/23: the race room list (LE16 count, 14-byte rooms)
  sharkroom <table> <limit> <currency> <stake> [<id>:<shark>:<wins>:<losses>:<ready> ...]
                                     172/29: the 144-byte room record (five 26-byte seats)
  sharkrace <bg1> <bg2> <bg3> <lane>:<id>:<colour>:<speed> ...
                                     172/28: the race start (14 bytes a racer)
  sharkpositions <id>:<speed>:<segment>:<progress> ...
                                     172/32: where the racers are (15 bytes a racer)
  sharkresult <id>:<wins>:<losses> ...
                                     172/33: the finishing order (8 bytes a racer)
  sharkbite <attacker> <victim>      172/37; sharkgiveup <id>: 172/31
  c185 <sub-code> [hex]              code 185 with the sub-code and raw fields
  c185placeresult <byte>             185/31: the result of remembering a place
  c185teleport <map> [<x> <y>]       185/32: the teleport offer (LE16 map, x, y)

Command line (for tests):
  feature_records.py flags <size in bytes> <flag> ...   the set's bytes in hex
  feature_records.py time <yyyy-mm-dd> <hh:mm:ss>       the 8-byte double in hex
  feature_records.py showtime <double as hex>           yyyy/m/d , hh:mm:ss
  feature_records.py payload <script line>              the record's code and payload
  feature_records.py decode155 <hex payload>            a contest query (155/3, 4, 6, 7,
                                                        8) or a sparring, ring or summons
                                                        answer (21, 24, 52, 54) as
                                                        "sub field ..." (names raw)
  feature_records.py decode159 <hex payload>            a shark request of code 159 (08-1D) as
                                                        "sub field ..."
  feature_records.py decode153 <hex payload>            a teleport (153/34: sub, value[,
                                                        slot]) or rent payment (153/40)
  feature_records.py selfcheck                          checks the decoders, prints ok

Client records the peer notes decoded (decode_client):
  162/1   no fields: the colour-ball cards asked for        {"event": "colour_ball_card_request"}
  162/5   LE32 asker id, byte answer (1 yes, 2 no)          {"event": "colour_ball_card_answer",
                                                             "asker", "answer"}
  a wrong length gives the event's name with "_bad" and the length
"""

import datetime
import struct
import sys

EPOCH = datetime.datetime(1899, 12, 30)


def flag_bytes(size, flags):
    """The bytes of a flag set of `size` bytes with the given flags set."""
    data = bytearray(size)
    for n in flags:
        if n < 1:
            raise ValueError("flag 0 lies outside every set")
        if n > size * 8:
            continue
        data[(n - 1) // 8] |= 1 << (n % 8)
    return bytes(data)


def datetime_double(moment):
    """A datetime as days since 30 December 1899 (8-byte little-endian double)."""
    delta = moment - EPOCH
    days = delta.days + (delta.seconds + delta.microseconds / 1e6) / 86400.0
    return struct.pack("<d", days)


def show_time(raw):
    days = struct.unpack("<d", raw)[0]
    moment = EPOCH + datetime.timedelta(days=days)
    moment = moment.replace(microsecond=0) + datetime.timedelta(seconds=round(moment.microsecond / 1e6))
    return "%d/%d/%d , %02d:%02d:%02d" % (moment.year, moment.month, moment.day, moment.hour, moment.minute,
                                           moment.second)


def parse_time(date_text, time_text):
    return datetime.datetime.strptime(date_text + " " + time_text, "%Y-%m-%d %H:%M:%S")


def c169(sub, fields=b""):
    return bytes([sub]) + fields


def short_name(text):
    raw = text.encode("latin-1")
    if len(raw) > 255:
        raise ValueError("a name of more than 255 bytes")
    return bytes([len(raw)]) + raw


def decode155(payload):
    """The fields of the contest queries the tournament windows send."""
    sub, rest = payload[0], payload[1:]
    if sub == 3:
        return [3, rest[0], rest[1], rest[2:].decode("latin-1")]
    if sub == 4:
        return [4, struct.unpack_from("<H", rest)[0]] + list(rest[2:])
    if sub == 6:
        return [6] + list(struct.unpack("<HHH", rest))
    if sub == 7:
        return [7, struct.unpack_from("<H", rest)[0], rest[2], rest[3:].decode("latin-1")]
    if sub == 8:
        return [8] + list(struct.unpack("<HH", rest))
    if sub in (21, 24, 54):
        # A sparring, team sparring or summons answer: the asker's id, 1 yes / 2 no (3 busy).
        if len(rest) != 5:
            raise ValueError("155/%d of %d bytes" % (sub, len(rest)))
        return [sub] + list(struct.unpack("<iB", rest))
    if sub == 52:
        # A ring answer: the asker's id, 1 yes / 2 no, the ring's item id.
        return [52] + list(struct.unpack("<iBH", rest))
    raise ValueError("not a tournament query: 155/%d" % sub)


def item_entries(pairs):
    """7-byte item entries from "id:count" texts (value word and item byte 0)."""
    out = b""
    for pair in pairs:
        item, count = pair.split(":")
        out += struct.pack("<HHBH", int(item), 0, 0, int(count))
    return out


def decode153(payload):
    """The fields of the remembered-place and safe-box requests of code 153."""
    sub, rest = payload[0], payload[1:]
    if sub in (34, 40):
        return [sub] + list(rest)
    raise ValueError("not a place or safe-box request: 153/%d" % sub)


def decode_client(code, body):
    """The note of a colour-ball card request (162/1) or a card-trade answer (162/5); None
    for other records (item drops, 13, are noted by scene_records.py)."""
    if code == 162 and body[:1] == b"\x01":
        if len(body) != 1:
            return {"event": "colour_ball_card_request_bad", "length": len(body)}
        return {"event": "colour_ball_card_request"}
    if code == 162 and body[:1] == b"\x05":
        if len(body) != 6 or body[5] not in (1, 2):
            return {"event": "colour_ball_card_answer_bad", "length": len(body)}
        asker, answer = struct.unpack("<iB", body[1:])
        return {"event": "colour_ball_card_answer", "asker": asker, "answer": answer}
    return None


def _self_check():
    assert decode_client(162, b"\x01") == {"event": "colour_ball_card_request"}
    assert decode_client(162, b"\x05" + struct.pack("<iB", 4322, 1)) == {
        "event": "colour_ball_card_answer", "asker": 4322, "answer": 1}
    assert decode_client(162, b"\x05" + struct.pack("<iB", 7, 2))["answer"] == 2
    for code, body in ((162, b"\x01\x00"), (162, b"\x05" + bytes(4)), (162, b"\x05" + bytes(5))):
        assert decode_client(code, body)["event"].endswith("_bad"), (code, body)
    for code, body in ((162, b"\x02\x01"), (162, b"\x1b\x01\x00"), (169, b"\x01"), (13, bytes(9))):
        assert decode_client(code, body) is None, (code, body)
    print("ok")


def gbk_name(text, size):
    """A length byte and `size` bytes of GBK text."""
    raw = text.encode("gbk")
    if len(raw) > size:
        raise ValueError("a name of more than %d bytes" % size)
    return bytes([len(raw)]) + raw + bytes(size - len(raw))


def shark_record(shark_id, name, satiety, colour, strength=10, speed=10, stamina=10, burst=10):
    """172/14: the pet shark record (74 bytes): name, id, the four values, satiety,
    colour, training degree, free points, pills and tiredness, three doubles."""
    head = gbk_name(name, 16) + struct.pack("<iBBBBBBHBBBBB", shark_id, strength, speed, stamina, burst,
                                            satiety, colour, 0, 0, 0, 0, 0, 0)
    return bytes([14]) + head + bytes(74 - len(head))


def shark_room(table, status, host, players, limit, currency, stake):
    """The 14-byte room of 172/23 and 172/25."""
    return struct.pack("<HBiBBBi", table, status, host, players, limit, currency, stake)


def shark_room_details(table, limit, currency, stake, seats):
    """172/29: the 144-byte room record; seats are (id, shark name, wins, losses, ready)."""
    out = struct.pack("<H", table) + bytes(6) + struct.pack("<BBi", limit, currency, stake)
    for s in range(5):
        pid, shark, wins, losses, ready = seats[s] if s < len(seats) else (0, "", 0, 0, 0)
        out += struct.pack("<i", pid) + gbk_name(shark, 16) + struct.pack("<HHB", wins, losses, ready)
    return bytes([29]) + out


def shark_race_start(backgrounds, racers):
    """172/28: three background bytes, then lane, id, colour, speed (double) a racer."""
    out = bytes([28]) + bytes(backgrounds)
    for lane, pid, colour, speed in racers:
        out += struct.pack("<BiBd", lane, pid, colour, speed)
    return out


def shark_positions(racers):
    """172/32: id, speed (double), segment, progress (LE16) a racer."""
    return bytes([32]) + b"".join(struct.pack("<idBH", pid, speed, seg, prog) for pid, speed, seg, prog in racers)


def shark_result(racers):
    """172/33: id, wins, losses a racer in finishing order."""
    return bytes([33]) + b"".join(struct.pack("<iHH", pid, w, l) for pid, w, l in racers)


def decode159(payload):
    """The fields of the shark requests of code 159 (sub-codes 08 to 1D)."""
    sub, rest = payload[0], payload[1:]
    if sub in (0x08, 0x09, 0x0A, 0x0C, 0x0D, 0x11, 0x13, 0x14, 0x1A) and not rest:
        return [sub]
    if sub in (0x0B, 0x0E, 0x0F) and len(rest) == 1:
        return [sub, rest[0]]
    if sub == 0x10:
        return [sub, rest.decode("gbk", "replace")]
    if sub == 0x12 and len(rest) == 5:
        return [sub] + list(rest)
    if sub == 0x15 and len(rest) == 8:
        return [sub] + list(struct.unpack("<HBBi", rest))
    if sub in (0x16, 0x18, 0x19) and len(rest) == 2:
        return [sub, struct.unpack("<H", rest)[0]]
    if sub == 0x17 and len(rest) == 3:
        return [sub] + list(struct.unpack("<HB", rest))
    if sub == 0x1B and len(rest) == 6:
        return [sub] + list(struct.unpack("<Hi", rest))
    if sub == 0x1C and len(rest) == 5:
        return [sub] + list(struct.unpack("<HhB", rest))
    if sub == 0x1D and len(rest) == 9:
        return [sub, rest[:5].hex()] + list(rest[5:])
    raise ValueError("not a shark request: 159/%d (%d bytes)" % (sub, len(rest)))


def script_step(line):
    """The script lines of this module: None when the line is not one of them."""
    a = line.split()
    op = a[0]
    if op == "c169":
        return ("send", 169, c169(int(a[1]), bytes.fromhex(a[2]) if len(a) > 2 else b""))
    if op == "c169time":
        return ("send", 169, c169(int(a[1]), datetime_double(parse_time(a[2], a[3]))))
    if op == "c169flags":
        raw = bytes.fromhex(a[1])
        if len(raw) != 5:
            raise ValueError("c169flags takes 5 bytes")
        return ("send", 169, c169(151, bytes([46]) + raw))
    if op == "c169short":
        return ("send", 169, c169(int(a[1])))
    if op == "c169schedule":
        times = b"".join(datetime_double(parse_time(a[i], a[i + 1])) for i in range(3, len(a) - 1, 2))
        return ("send", 169, c169(5, bytes([0, int(a[1])]) + short_name(a[2]) + times))
    if op == "c169edition":
        names = b"".join(short_name(n) for n in a[3:])
        return ("send", 169, c169(6, struct.pack("<HH", int(a[1]), int(a[2])) + names))
    if op == "c169prize":
        ids = b"".join(struct.pack("<H", int(n)) for n in a[3:])
        return ("send", 169, c169(7, bytes([int(a[1]), int(a[2])]) + ids))
    if op == "c169sect":
        raw = bytes.fromhex(a[4]) if len(a) > 4 else b""
        return ("send", 169, c169(8, struct.pack("<HB", int(a[1]), int(a[2])) + short_name(a[3]) + raw))
    if op == "c169sectedition":
        names = b"".join(short_name(n) for n in a[4:])
        return ("send", 169, c169(9, struct.pack("<HHH", int(a[1]), int(a[2]), int(a[3])) + names))
    if op == "c169reward":
        items = b""
        for pair in a[3:]:
            item, count = pair.split(":")
            items += struct.pack("<HB", int(item), int(count))
        return ("send", 169, c169(44, struct.pack("<ii", int(a[1]), int(a[2])) + items))
    if op == "c169storage":
        return ("send", 169, c169(177, bytes([int(a[1])]) + item_entries(a[2:])))
    if op == "c172":
        return ("send", 172, bytes([int(a[1])]) + (bytes.fromhex(a[2]) if len(a) > 2 else b""))
    if op == "sharkrecord":
        values = [int(v) for v in a[5:9]]
        return ("send", 172, shark_record(int(a[1]), a[2], int(a[3]), int(a[4]), *values))
    if op == "sharkrooms":
        rooms = [[int(v) for v in r.split(":")] for r in a[1:]]
        return ("send", 172, bytes([23]) + struct.pack("<H", len(rooms)) + b"".join(shark_room(*r) for r in rooms))
    if op == "sharkroom":
        seats = []
        for seat in a[5:]:
            pid, shark, wins, losses, ready = seat.split(":")
            seats.append((int(pid), shark, int(wins), int(losses), int(ready)))
        return ("send", 172, shark_room_details(int(a[1]), int(a[2]), int(a[3]), int(a[4]), seats))
    if op == "sharkrace":
        racers = []
        for r in a[4:]:
            lane, pid, colour, speed = r.split(":")
            racers.append((int(lane), int(pid), int(colour), float(speed)))
        return ("send", 172, shark_race_start([int(v) for v in a[1:4]], racers))
    if op == "sharkpositions":
        racers = []
        for r in a[1:]:
            pid, speed, seg, prog = r.split(":")
            racers.append((int(pid), float(speed), int(seg), int(prog)))
        return ("send", 172, shark_positions(racers))
    if op == "sharkresult":
        return ("send", 172, shark_result([tuple(int(v) for v in r.split(":")) for r in a[1:]]))
    if op == "sharkbite":
        return ("send", 172, bytes([37]) + struct.pack("<ii", int(a[1]), int(a[2])))
    if op == "sharkgiveup":
        return ("send", 172, bytes([31]) + struct.pack("<i", int(a[1])))
    if op == "c185":
        return ("send", 185, bytes([int(a[1])]) + (bytes.fromhex(a[2]) if len(a) > 2 else b""))
    if op == "c185placeresult":
        return ("send", 185, bytes([31, int(a[1])]))
    if op == "c185teleport":
        x, y = (int(a[2]), int(a[3])) if len(a) > 3 else (0, 0)
        return ("send", 185, bytes([32]) + struct.pack("<HHH", int(a[1]), x, y))
    if op == "c151":
        return ("send", 151, bytes([int(a[1])]) + (bytes.fromhex(a[2]) if len(a) > 2 else b""))
    return None


def main(argv):
    if argv[0] == "flags":
        print(flag_bytes(int(argv[1]), [int(n) for n in argv[2:]]).hex())
    elif argv[0] == "time":
        print(datetime_double(parse_time(argv[1], argv[2])).hex())
    elif argv[0] == "showtime":
        print(show_time(bytes.fromhex(argv[1])))
    elif argv[0] == "payload":
        step = script_step(" ".join(argv[1:]))
        print("%d %s" % (step[1], step[2].hex()))
    elif argv[0] == "decode155":
        print(" ".join(str(f) for f in decode155(bytes.fromhex(argv[1]))))
    elif argv[0] == "decode159":
        print(" ".join(str(f) for f in decode159(bytes.fromhex(argv[1]))))
    elif argv[0] == "decode153":
        print(" ".join(str(f) for f in decode153(bytes.fromhex(argv[1]))))
    elif argv[0] == "selfcheck":
        _self_check()
    else:
        raise SystemExit("unknown command " + argv[0])


if __name__ == "__main__":
    main(sys.argv[1:])

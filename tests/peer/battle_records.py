#!/usr/bin/env python3
"""Battle records for the test peer's scripts and the client's tests (Python 3, standard
library only), written from the battle protocol's description, independently of the
client's code.

  BattleStart (code 209): 24 bytes: uint16 battle number, int32 own fighter id, byte NPC
  host, byte, byte 9, byte fight kind, two bytes, int32 battle map, int32 random offset,
  uint16 W (0: the plain way), uint16 X.
  BattleRoster (220): uint16 count, then entries of 26 bytes (int32 id, byte camp, byte
  row, byte column, byte facing, int32 life, uint16 map object, uint16 status mask, byte
  hidden, int32 owner, byte max-life flag, int32 max life) or of 20 bytes (the status
  mask one byte, no max-life part).
  BattleCampRoster (221): byte count, byte camp, entries of 12 bytes (int32 id, int32
  life, uint16 map object, uint16 status mask) or 11 (the mask one byte).
  BattleReservesJoin (219): byte count, entries of 13 bytes (int32 id, byte camp, int32
  life, uint16 map object, uint16 status mask) or 12 (the mask one byte).

Script lines (script_step):
  fightstart <number> <kind> <map> <own id> <random offset> <npc host>
  roster <26|20> <id>:<camp>:<row>:<column>:<facing>:<life>[:<max life>] ...
  camproster <camp> <id>:<life> ...
  reserves <id>:<camp>:<life> ...
  rosterbad cut|count0|slot250|row251     malformed BattleRoster records
  fightmove <211|212> <id> <row> <column> [jump kind]
                             a fighter moved (with a jump kind: the 7-byte form)
  fightmovecut <id>          a 211 cut inside its column byte (5 bytes)
  fightspeeds <id>:<speed>:<range> ...     BattleFighterSpeeds (213)
  fightready                 BattleOwnFighterReady (198, no payload)
  battleready <number> <grid size + 1> <side-2 fighters>
                             from now on, check the client's battle-ready commands: 217,
                             210, 218 and 219 in this order, 210 carrying the battle
                             number and the grid size + 1, 218 the number of side-2
                             fighters and a sum field equal to the sum of its body's bytes
                             (noted as "battle_ready_ok" or "battle_ready_bad")

Usage:
  battle_records.py start --number 7 --kind 4 --map 7 --own 4321 --offset 5 --host 1
  battle_records.py roster --form 26 4321:1:17:3:0:500 100000000:2:31:3:4:300
"""

import argparse
import struct
import sys


def battle_start(number=1, kind=4, war_map=0, own_id=0, offset=0, host=0, byte8=0, byte9=0, w=0, x=0):
    out = struct.pack("<HiBBBBBBiiHH", number, own_id, host, byte8, byte9, kind, 0, 0, war_map, offset, w, x)
    assert len(out) == 24
    return out


def roster_entry(fid, camp, row, column, facing, life, form=26, obj=0, mask=0, hidden=0, owner=0, max_life=None):
    out = struct.pack("<iBBBBiH", fid, camp, row, column, facing, life, obj)
    if form == 20:
        out += struct.pack("<BBi", mask & 0xFF, hidden, owner)
        assert len(out) == 20
        return out
    out += struct.pack("<HBiBi", mask, hidden, owner, 1 if max_life is not None else 0, max_life or 0)
    assert len(out) == 26
    return out


def roster(entries, form=26):
    return struct.pack("<H", len(entries)) + b"".join(roster_entry(*e, form=form) for e in entries)


def camp_roster(camp, entries, form=12):
    body = b""
    for fid, life in entries:
        body += struct.pack("<iiH", fid, life, 0) + (b"\x00\x00" if form == 12 else b"\x00")
    return bytes([len(entries), camp]) + body


def reserves(entries, form=13):
    body = b""
    for fid, camp, life in entries:
        body += struct.pack("<iBiH", fid, camp, life, 0) + (b"\x00\x00" if form == 13 else b"\x00")
    return bytes([len(entries)]) + body


def bad_roster(variant):
    if variant == "cut":
        # Two 26-byte entries announced, the second cut inside its camp byte.
        whole = roster([(4321, 1, 5, 5, 0, 100), (4322, 1, 6, 6, 0, 100)])
        return whole[: 2 + 26 + 4]
    if variant == "count0":
        return struct.pack("<H", 0) + roster_entry(4321, 1, 5, 5, 0, 100)
    if variant == "slot250":
        return roster([(100000000 + 250 * 100000 + 1001, 2, 5, 5, 0, 100)])
    if variant == "row251":
        return roster([(100000000 + 3 * 100000 + 1001, 2, 251, 5, 0, 100)])
    raise ValueError("unknown malformed roster: " + variant)


def fighter_moved(fid, row, column, jump=None):
    out = struct.pack("<iBB", fid, row, column)
    if jump is not None:
        out += bytes([jump])
    return out


def fighter_speeds(entries):
    return struct.pack("<H", len(entries)) + b"".join(struct.pack("<iBB", f, s, r) for f, s, r in entries)


class ReadyCheck:
    """The battle-ready commands as the client sends them, checked against the values
    the test computed (battle number, grid size + 1, side-2 fighters)."""

    ORDER = [217, 210, 218, 219]

    def __init__(self, number, grid, side2):
        self.number, self.grid, self.side2 = number, grid, side2
        self.seen = []
        self.done = False

    def observe(self, code, body):
        if self.done or code not in self.ORDER:
            return None
        self.seen.append(code)
        want = self.ORDER[len(self.seen) - 1]
        if code != want:
            self.done = True
            return {"event": "battle_ready_bad", "reason": "code %d where %d was due" % (code, want)}
        if code == 210:
            if len(body) != 5:
                return self._bad("210 of %d bytes" % len(body))
            number, grid = struct.unpack("<iB", body)
            if number != self.number or grid != self.grid:
                return self._bad("210 carries %d, %d" % (number, grid))
        if code == 218:
            if len(body) < 6:
                return self._bad("218 of %d bytes" % len(body))
            total = struct.unpack("<i", body[:4])[0]
            rest = body[4:]
            if total != sum(rest) or rest[0] != self.side2 or len(rest) != 2 + 10 * self.side2:
                return self._bad("218 sum %d of %d, count %d" % (total, sum(rest), rest[0]))
        if code == 217 and (len(body) < 3 or struct.unpack("<H", body[:2])[0] != self.number & 0xFFFF):
            return self._bad("217 without the battle number")
        if len(self.seen) == len(self.ORDER):
            self.done = True
            return {"event": "battle_ready_ok"}
        return None

    def _bad(self, reason):
        self.done = True
        return {"event": "battle_ready_bad", "reason": reason}


def _fields(text):
    return [int(v) for v in text.split(":")]


def script_step(line):
    """A script line of this module as a peer step, or None."""
    a = line.split()
    if not a:
        return None
    op = a[0]
    if op == "fightstart":
        number, kind, war_map, own, offset, host = (int(v) for v in a[1:7])
        return ("send", 209, battle_start(number, kind, war_map, own, offset, host))
    if op == "roster":
        form = int(a[1])
        entries = []
        for item in a[2:]:
            v = _fields(item)
            fid, camp, row, column, facing, life = v[:6]
            max_life = v[6] if len(v) > 6 else None
            entries.append((fid, camp, row, column, facing, life, 0, 0, 0, 0, max_life) if form == 26
                           else (fid, camp, row, column, facing, life))
        if form == 26:
            return ("send", 220, struct.pack("<H", len(entries)) + b"".join(
                roster_entry(e[0], e[1], e[2], e[3], e[4], e[5], 26, max_life=e[10]) for e in entries))
        return ("send", 220, roster(entries, form=20))
    if op == "camproster":
        return ("send", 221, camp_roster(int(a[1]), [tuple(_fields(i)) for i in a[2:]]))
    if op == "reserves":
        return ("send", 219, reserves([tuple(_fields(i)) for i in a[1:]]))
    if op == "rosterbad":
        return ("send", 220, bad_roster(a[1]))
    if op == "fightmove":
        code, fid, row, column = (int(v) for v in a[1:5])
        return ("send", code, fighter_moved(fid, row, column, int(a[5]) if len(a) > 5 else None))
    if op == "fightmovecut":
        return ("send", 211, fighter_moved(int(a[1]), 1, 1)[:5])
    if op == "fightspeeds":
        return ("send", 213, fighter_speeds([tuple(_fields(i)) for i in a[1:]]))
    if op == "fightready":
        return ("send", 198, b"")
    if op == "battleready":
        return ("battleready", int(a[1]), int(a[2]), int(a[3]))
    return None


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("kind", choices=["start", "line"])
    p.add_argument("rest", nargs="*")
    p.add_argument("--number", type=int, default=1)
    p.add_argument("--kind", dest="fight_kind", type=int, default=4)
    p.add_argument("--map", type=int, default=0)
    p.add_argument("--own", type=int, default=0)
    p.add_argument("--offset", type=int, default=0)
    p.add_argument("--host", type=int, default=0)
    a = p.parse_args(argv)
    if a.kind == "start":
        sys.stdout.write(battle_start(a.number, a.fight_kind, a.map, a.own, a.offset, a.host).hex() + "\n")
    else:
        step = script_step(" ".join(a.rest))
        if step is None:
            return 2
        sys.stdout.write("%d %s\n" % (step[1], step[2].hex()))
    return 0


if __name__ == "__main__":
    sys.exit(main())

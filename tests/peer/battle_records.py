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
  fightstart <number> <kind> <map> <own id> <random offset> <npc host> [<byte 9>]
  roster <26|20> <id>:<camp>:<row>:<column>:<facing>:<life>[:<max life>] ...
  camproster <camp> <id>:<life> ...
  reserves <id>:<camp>:<life> ...
  rosterbad cut|count0|slot250|row251     malformed BattleRoster records
  fightmove <211|212> <id> <row> <column> [jump kind]
                             a fighter moved (with a jump kind: the 7-byte form)
  fightmovecut <id>          a 211 cut inside its column byte (5 bytes)
  fightspeeds <id>:<speed>:<range> ...     BattleFighterSpeeds (213)
  fightready                 BattleOwnFighterReady (198, no payload)
  battleready <number> <grid size + 1> <side-2 fighters> [<row>:<column> ...]
                             from now on, check the client's battle-ready commands: 217,
                             210, 218 and 219 in this order, 210 carrying the battle
                             number and the grid size + 1, 218 the number of side-2
                             fighters and a sum field equal to the sum of its body's bytes
                             (noted as "battle_ready_ok" or "battle_ready_bad"); the
                             cells, when given, are those of the side-2 fighters (in slot
                             order) when the client reports them, for the proof values

The check and proof bytes of the battle-ready commands (BattleCommand217 and 218):

  217: uint16 battle number, the check byte [battle number], then (row, column) byte
       pairs of the exit cells.
  218: int32 sum of the body's bytes, then the body: byte N (present side-2 fighters),
       the check byte [N], N entries of 10 bytes in slot order: int32 fighter id, byte
       camp, byte MoveToY and byte MoveToX (each XOR-ed with its battle mask), byte
       proof, uint16 map object.
  A check byte [fields] is the session's check byte for the selector (the sum of the
  fields, each as unsigned 32 bits, modulo 65,536) plus check_offset_<command name>,
  as arcade_records.check_byte computes it from the session seed.
  The mask of a byte field is battle_mask_<field> XOR the low byte of (own id + the
  battle start's random offset) as unsigned 32 bits.
  Proof value n (1, 2) is (trunc(report value) + own id + cell sum + battle_proof_key<n>)
  mod 128, the sums as unsigned 32 bits, where the cell sum adds row * 256 + column of
  every present side-2 fighter; the report value the deployment sets is 0 here. The side-2
  slot of a fighter is (id mod 100,000,000) div 100,000 and Side2Count is the highest
  slot + 1. With Side2Count 1 slot 0 carries proof 1; otherwise slot 0 carries proof 2 and
  one slot k from 1 to Side2Count - 1 carries proof 1 (none in fight kind 9); every other
  proof byte is a random value 0 to 127. So proof 1 - proof 2 = key1 - key2 (mod 128)
  whatever the cells are.
  The local fighter's commands are checked whenever they arrive (check_fight_command):
  211 (BattleCommand211): byte row, byte column, the check byte [row, column], int32
  tick, and a jump-kind byte only when the fighter jumps; 222 (BattleAttack): int32
  fighter id, byte choice, int32 sequence, the check byte [sequence, choice]; 215
  (BattleArtAttack, art_attack_note): int32 fighter id, byte action, byte art phase,
  int32 art, byte style, byte target row, byte target column, byte aimed row and byte
  aimed column (masked as battle_mask_aim_y / _aim_x), byte facing, uint16 item, uint16
  item word, byte item byte, int32 sequence, uint16 art power, the check byte [action,
  phase, art, the two aimed bytes as sent]; it is also noted as "art_attack" with its
  fields and the record with the aimed cell unmasked as the payload. Each is
  noted as "fight_command_ok" or "fight_command_bad" (with the code and the reason).
  Each check found right is also noted on its own ("battle_ready_check_217",
  "battle_ready_check_218", "battle_ready_proofs", "battle_ready_masks") so that a test
  sees that the bytes were checked, not skipped.

Usage:
  battle_records.py start --number 7 --kind 4 --map 7 --own 4321 --offset 5 --host 1
  battle_records.py roster --form 26 4321:1:17:3:0:500 100000000:2:31:3:4:300
"""

import argparse
import struct
import sys

import arcade_records  # the session's check bytes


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
    the test computed (battle number, grid size + 1, side-2 fighters, optionally their
    cells) and the battle start this peer sent (own id, random offset, fight kind)."""

    ORDER = [217, 210, 218, 219]

    def __init__(self, number, grid, side2, cells=None):
        self.number, self.grid, self.side2 = number, grid, side2
        self.cells = cells
        self.seen = []
        self.done = False
        self.own = None
        self.offset = 0
        self.kind = None

    def sent(self, code, payload):
        """A record this peer sent: the battle start gives the own id, the fight kind and
        the random offset that the masks and proofs use."""
        if code == 209 and len(payload) == 24:
            _, own, _, _, _, kind, _, _, _, offset, _, _ = struct.unpack("<HiBBBBBBiiHH", payload)
            self.own, self.kind, self.offset = own, kind, offset

    def observe(self, code, body, keys=None, seed=None):
        """Returns the list of notes for one client record (empty when none)."""
        if self.done or code not in self.ORDER:
            return []
        self.seen.append(code)
        want = self.ORDER[len(self.seen) - 1]
        if code != want:
            return [self._bad("code %d where %d was due" % (code, want))]
        notes = []
        if code == 210:
            if len(body) != 5:
                return [self._bad("210 of %d bytes" % len(body))]
            number, grid = struct.unpack("<iB", body)
            if number != self.number or grid != self.grid:
                return [self._bad("210 carries %d, %d" % (number, grid))]
        if code == 217:
            if len(body) < 3 or (len(body) - 3) % 2 != 0 or struct.unpack("<H", body[:2])[0] != self.number & 0xFFFF:
                return [self._bad("217 without the battle number")]
            reason = self._check_byte(keys, seed, "BattleCommand217", [self.number], body[2])
            if reason:
                return [self._bad(reason)]
            notes.append({"event": "battle_ready_check_217"})
        if code == 218:
            if len(body) < 6:
                return [self._bad("218 of %d bytes" % len(body))]
            total = struct.unpack("<i", body[:4])[0]
            rest = body[4:]
            if total != sum(rest) or rest[0] != self.side2 or len(rest) != 2 + 10 * self.side2:
                return [self._bad("218 sum %d of %d, count %d" % (total, sum(rest), rest[0]))]
            reason = self._check_byte(keys, seed, "BattleCommand218", [rest[0]], rest[1])
            if reason:
                return [self._bad(reason)]
            notes.append({"event": "battle_ready_check_218"})
            entries = [struct.unpack("<iBBBBH", rest[2 + 10 * i:12 + 10 * i]) for i in range(rest[0])]
            reason = self._check_masks(keys, entries) or self._check_proofs(keys, entries)
            if reason:
                return [self._bad(reason)]
            notes.append({"event": "battle_ready_masks"})
            notes.append({"event": "battle_ready_proofs"})
        if len(self.seen) == len(self.ORDER):
            self.done = True
            notes.append({"event": "battle_ready_ok"})
        return notes

    def _check_byte(self, keys, seed, name, fields, got):
        if seed is None or not keys or ("check_offset_" + name) not in keys:
            return "%s: no session seed or offset to check its check byte" % name
        selector = sum(v & 0xFFFFFFFF for v in fields) % 65536
        want = arcade_records.check_byte(seed, keys, selector, int(keys["check_offset_" + name]))
        if got != want:
            return "%s check byte %d, %d due" % (name, got, want)
        return None

    def _mask(self, keys, field):
        return (int(keys["battle_mask_" + field], 0) ^ ((self.own + self.offset) & 0xFFFFFFFF)) & 0xFF

    def _check_masks(self, keys, entries):
        # Before the first move plan a fighter's MoveToY and MoveToX are 0: the bytes sent
        # are the masks themselves.
        if self.own is None or not keys:
            return "218: no battle start or settings to check its masks"
        for fid, _, y, x, _, _ in entries:
            if y ^ self._mask(keys, "move_to_y") != 0 or x ^ self._mask(keys, "move_to_x") != 0:
                return "218: fighter %d's masked cell %d, %d" % (fid, y, x)
        return None

    def _check_proofs(self, keys, entries):
        slots = {}
        for e in entries:
            if e[4] > 127:
                return "218: proof byte %d above 127" % e[4]
            slots[(e[0] % 100000000) // 100000] = e[4]
        if not slots:
            return None
        count = max(slots) + 1
        key1, key2 = int(keys["battle_proof_key1"]), int(keys["battle_proof_key2"])
        if self.cells is not None:
            if len(self.cells) != len(entries):
                return "218: %d cells given for %d fighters" % (len(self.cells), len(entries))
            cell_sum = sum(r * 256 + c for r, c in self.cells)
            base = (0 + self.own + cell_sum) & 0xFFFFFFFF
            proof1, proof2 = (base + key1) % 128, (base + key2) % 128
        else:
            proof1 = proof2 = None
        first_due = self.kind != 9
        if count == 1:
            if proof1 is not None and slots[0] != proof1:
                return "218: slot 0 carries %d, proof 1 is %d" % (slots[0], proof1)
            return None
        if 0 in slots:
            if proof2 is not None and slots[0] != proof2:
                return "218: slot 0 carries %d, proof 2 is %d" % (slots[0], proof2)
            if proof2 is None:
                proof2 = slots[0]
                proof1 = (proof2 + key1 - key2) % 128
        # Slot k (1 .. count - 1) carries proof 1; it must be found when every one of those
        # slots holds a fighter.
        if first_due and proof1 is not None and all(k in slots for k in range(1, count)):
            if not any(slots[k] == proof1 for k in range(1, count)):
                return "218: no slot from 1 to %d carries proof 1 (%d)" % (count - 1, proof1)
        return None

    def _bad(self, reason):
        self.done = True
        return {"event": "battle_ready_bad", "reason": reason}


ART_ATTACK = struct.Struct("<iBBiBBBBBBHHBiHB")


def decode_art_attack(body, keys, own, offset):
    """The fields of the local fighter's art attack (215, 28 bytes) with the aimed cell
    unmasked (its row and column each XOR-ed with battle_mask_aim_y / _aim_x and the low
    byte of own id + the battle start's random offset); ValueError when it is no 215."""
    if len(body) != ART_ATTACK.size:
        raise ValueError("215 of %d bytes" % len(body))
    (fighter, action, phase, art, style, target_y, target_x, aim_y, aim_x, facing, item, item_arg, item_byte,
     seq, power, check) = ART_ATTACK.unpack(body)
    mix = (own + offset) & 0xFFFFFFFF
    return {"fighter": fighter, "action": action, "phase": phase, "art": art, "style": style,
            "target_y": target_y, "target_x": target_x,
            "aim_y": (aim_y ^ int(keys["battle_mask_aim_y"], 0) ^ mix) & 0xFF,
            "aim_x": (aim_x ^ int(keys["battle_mask_aim_x"], 0) ^ mix) & 0xFF,
            "facing": facing, "item": item, "item_arg": item_arg, "item_byte": item_byte, "sequence": seq,
            "power": power, "check": check, "sent_aim": [aim_y, aim_x]}


def art_attack_note(body, keys, seed, start):
    """The notes of one 215: "art_attack" with its decoded fields (the payload: the record
    with the aimed cell unmasked), and "fight_command_ok" or "_bad" for its check byte."""
    if start is None or not keys:
        return [{"event": "fight_command_bad", "code": 215, "reason": "215 before a battle start"}]
    try:
        art = decode_art_attack(body, keys, start[0], start[1])
    except ValueError as e:
        return [{"event": "fight_command_bad", "code": 215, "reason": str(e)}]
    plain = body[:13] + bytes([art["aim_y"], art["aim_x"]]) + body[15:]
    notes = [dict({k: v for k, v in art.items() if k != "sent_aim"}, event="art_attack", code=215, payload=plain.hex())]
    name = "BattleArtAttack"
    fields = [art["action"], art["phase"], art["art"]] + art["sent_aim"]
    if seed is None or ("check_offset_" + name) not in keys:
        notes.append({"event": "fight_command_bad", "code": 215, "reason": "no session seed to check " + name})
        return notes
    selector = sum(v & 0xFFFFFFFF for v in fields) % 65536
    want = arcade_records.check_byte(seed, keys, selector, int(keys["check_offset_" + name]))
    if art["check"] != want:
        notes.append({"event": "fight_command_bad", "code": 215,
                      "reason": "%s check byte %d, %d due" % (name, art["check"], want)})
    else:
        notes.append({"event": "fight_command_ok", "code": 215})
    return notes


def npc_move_note(body, keys, start):
    """The note of one 212 (BattleCommand212, a hosted side-2 fighter's move: int32 fighter
    id, byte row and byte column masked as battle_mask_move_to_y / _x with the low byte of
    own id + the random offset, the check byte, int32 tick, a jump-kind byte when it
    jumps): "npc_move" with the id and the cell unmasked, or "fight_command_bad". Its check
    byte reads the cell the fighter left, which this peer does not follow: not checked."""
    if start is None or not keys:
        return {"event": "fight_command_bad", "code": 212, "reason": "212 before a battle start"}
    if len(body) not in (11, 12):
        return {"event": "fight_command_bad", "code": 212, "reason": "212 of %d bytes" % len(body)}
    fighter, row, column = struct.unpack_from("<iBB", body)
    mix = (start[0] + start[1]) & 0xFF
    return {"event": "npc_move", "code": 212, "fighter": fighter,
            "row": row ^ int(keys["battle_mask_move_to_y"], 0) ^ mix,
            "column": column ^ int(keys["battle_mask_move_to_x"], 0) ^ mix}


def result_report_notes(code, body, keys, seed, start):
    """The notes of one 229 or 230 (BattleCommand229/230: byte result class masked as
    battle_mask_result_class with the low byte of own id + the random offset, int32
    sequence, the check byte [sequence]): "result_report" with the class unmasked, and
    "fight_command_ok" or "_bad" for the check byte."""
    if start is None or not keys:
        return [{"event": "fight_command_bad", "code": code, "reason": "%d before a battle start" % code}]
    if len(body) != 6:
        return [{"event": "fight_command_bad", "code": code, "reason": "%d of %d bytes" % (code, len(body))}]
    masked, seq, got = struct.unpack("<BiB", body)
    mix = (start[0] + start[1]) & 0xFF
    notes = [{"event": "result_report", "code": code,
              "result_class": masked ^ int(keys["battle_mask_result_class"], 0) ^ mix}]
    name = "BattleCommand%d" % code
    if seed is None or ("check_offset_" + name) not in keys:
        notes.append({"event": "fight_command_bad", "code": code, "reason": "no session seed to check " + name})
        return notes
    want = arcade_records.check_byte(seed, keys, (seq & 0xFFFFFFFF) % 65536, int(keys["check_offset_" + name]))
    if got != want:
        notes.append({"event": "fight_command_bad", "code": code, "reason": "%s check byte %d, %d due" % (name, got, want)})
    else:
        notes.append({"event": "fight_command_ok", "code": code})
    return notes


def decode_hit_report(body, keys, own, offset):
    """The fields of a hit report (216 or 223): int32 attacker id, byte count N, the listed
    ids (int32 each, as many as the body holds), int32 sequence, the check byte. Every id
    is XOR-ed with battle_mask_hit_id XOR (own id + the random offset) (32 bits), N with
    battle_mask_hit_count XOR the low byte of that sum; returned unmasked. ValueError when
    the body has no room for its fixed fields or ends inside an id."""
    if len(body) < 10 or (len(body) - 10) % 4:
        raise ValueError("hit report of %d bytes" % len(body))
    mix = (own + offset) & 0xFFFFFFFF
    id_mask = (int(keys["battle_mask_hit_id"], 0) ^ mix) & 0xFFFFFFFF
    n_mask = (int(keys["battle_mask_hit_count"], 0) ^ mix) & 0xFF
    attacker, = struct.unpack_from("<I", body, 0)
    ids = [struct.unpack_from("<I", body, 5 + 4 * i)[0] ^ id_mask for i in range((len(body) - 10) // 4)]
    seq, check = struct.unpack_from("<iB", body, len(body) - 5)
    signed = lambda v: v - (1 << 32) if v >= 1 << 31 else v
    return {"attacker": signed(attacker ^ id_mask), "count": body[4] ^ n_mask, "ids": [signed(v) for v in ids],
            "sequence": seq, "check": check}


def hit_report_note(code, body, keys, seed, start):
    """The notes of one 216 or 223: "hit_report" with its unmasked fields (the payload:
    attacker id, N and the ids, unmasked), and
    "fight_command_ok" or "_bad" for its check byte [attacker id, N, sequence] (the key id
    is the attacker's own unless a bound unit of another character attacks)."""
    if start is None or not keys:
        return [{"event": "fight_command_bad", "code": code, "reason": "%d before a battle start" % code}]
    try:
        hit = decode_hit_report(body, keys, start[0], start[1])
    except ValueError as e:
        return [{"event": "fight_command_bad", "code": code, "reason": str(e)}]
    # The payload: attacker id, N and the listed ids, all unmasked.
    plain = struct.pack("<iB", hit["attacker"], hit["count"]) + b"".join(struct.pack("<i", v) for v in hit["ids"])
    notes = [dict(hit, event="hit_report", code=code, payload=plain.hex())]
    name = "BattleCommand%d" % code
    if seed is None or ("check_offset_" + name) not in keys:
        notes.append({"event": "fight_command_bad", "code": code, "reason": "no session seed to check " + name})
        return notes
    selector = sum(v & 0xFFFFFFFF for v in (hit["attacker"], hit["count"], hit["sequence"])) % 65536
    want = arcade_records.check_byte(seed, keys, selector, int(keys["check_offset_" + name]))
    if hit["check"] != want:
        notes.append({"event": "fight_command_bad", "code": code,
                      "reason": "%s check byte %d, %d due" % (name, hit["check"], want)})
    else:
        notes.append({"event": "fight_command_ok", "code": code})
    return notes


def check_fight_command(code, body, keys, seed):
    """The note for one client record of the local fighter's commands, None for others."""
    if code == 211:
        if len(body) not in (7, 8):
            return {"event": "fight_command_bad", "code": code, "reason": "211 of %d bytes" % len(body)}
        name, fields, got = "BattleCommand211", [body[0], body[1]], body[2]
    elif code == 222:
        if len(body) != 10:
            return {"event": "fight_command_bad", "code": code, "reason": "222 of %d bytes" % len(body)}
        _, choice, seq, got = struct.unpack("<iBiB", body)
        name, fields = "BattleAttack", [seq, choice]
    else:
        return None
    if seed is None or not keys or ("check_offset_" + name) not in keys:
        return {"event": "fight_command_bad", "code": code, "reason": "no session seed to check " + name}
    selector = sum(v & 0xFFFFFFFF for v in fields) % 65536
    want = arcade_records.check_byte(seed, keys, selector, int(keys["check_offset_" + name]))
    if got != want:
        return {"event": "fight_command_bad", "code": code, "reason": "%s check byte %d, %d due" % (name, got, want)}
    return {"event": "fight_command_ok", "code": code}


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
        byte9 = int(a[7]) if len(a) > 7 else 0
        return ("send", 209, battle_start(number, kind, war_map, own, offset, host, byte9=byte9))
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
        cells = [tuple(_fields(c)) for c in a[4:]] or None
        return ("battleready", int(a[1]), int(a[2]), int(a[3]), cells)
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

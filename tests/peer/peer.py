#!/usr/bin/env python3
"""A scripted game server for tests and the demo (Python 3, standard library only).

It speaks the game's wire format, written from the protocol's description and
independently of the client's C++ framing code, and reads the same settings file
(config/keys.ini) for the scrambler data.

  * Outer frames: 2-byte little-endian length, then scrambled content (variant 0).
  * Server records: short form 8E 63 len code payload, long form FB 93 len16 code payload;
    while the client still waits for its first record a long record carries its code as
    a 2-byte field that the client folds.
  * Client records: header prefix of the session's cell, length (1 or 2 bytes),
    substituted code, message bytes.

Usage:
  peer.py --port 0 --accept                 # pick a free port, print "PORT <n>"
  peer.py --port 7000 --accept --script s.txt --record out.jsonl
  peer.py --port 0 --refuse 8
  peer.py --port 0 --token PWDFIRSTROLE --start-attributes 05050505050505 --remainder-tail 00
                                            # an accepted login that asks for the first
                                            # password set-up, then a new character
  peer.py --port 0 --accept --second-host 127.0.0.2 --second-script campaign.txt
                                            # a second server at another address, the same
                                            # port, for a planned move ("servermove")

Script lines (run after the login was accepted, or at connect with --script-at-connect):
  wait <ms>                  pause for <ms> of the client's time: with --client-ticks, until
                             the clock the client reports there moved on by <ms> (a stepped
                             client runs ahead of or behind the wall clock, so a pause in
                             wall time would stand for any number of its ticks; it holds
                             at the wait's end until the peer ran on: <FILE>.hold); without
                             it, or while the client never wrote there, wall time
  pause <ms>                 pause for <ms> of wall time, whatever the client reports (a
                             server that answers late, as a loaded one does)
  say <text>                 print "SAY <text>" on the peer's output (the demo tells the
                             player there what the server waits for)
  send <code> [hex payload]  one record
  raw <hex>                  bytes sent as they are (for malformed input)
  expect <code> [timeout ms] wait until the client sent a record with this code
  expect <code>.<sub> [ms]  the same for a record whose first payload byte is <sub>
  expect <code>.<a>.<b> [ms] the same for a record whose first two payload bytes are <a>, <b>
  expectnew <code>[.<sub>] [ms]  wait for a record of this code (and first payload byte) that
                             comes after this step began (expect counts one from any time)
  chat <channel> <sender> <links> <text>
                             a chat line (code 4): <links> is "-" or comma-separated
                             item references id:value:flags; "{n}" in the text stands
                             for the n-th link's marker (0x00 and its 5 bytes); the text
                             is sent in GBK
  mute <sub-code>            code 140: 1 mutes all channels, 2 lifts, 3 mutes public ones
  close                      close the connection
  flood <count> <code> [hex payload]
                             the same record <count> times, as fast as the client takes
                             them (one frame each); then {"event": "flood_sent"} is noted
  floodbig <count> <code> <bytes>
                             <count> records of <code> whose payload is <bytes> zero bytes
                             (at most 65,000), noted like flood
  appear <id> <map> <x> <y> <name> [figure] [speed]
                             one character coming into view (code 2)
  walk <id> <x1> <y1> <x2> <y2>
                             one character walking (code 6)
  probe                      a walk message (code 6) holding the server's probe record
  floodrandom <code> <count> <bytes> [<first byte>]
                             <count> records of <code>, each of <bytes> random payload
                             bytes (at most 65,530: one outer frame; with <first byte>
                             leading), as fast as the client reads them; then notes
                             {"event": "flood_done", "code", "records"}
  leave <id>                 a character leaving the view (code 98)
  walkprobe, appearcut, refresh, figures, place, placeprobe, players
                             records of the characters in view (world_records.py)
  pickupanswer               from now on, grant each ground pick-up (code 15): the item
                             leaves the ground (53) and comes into the bags (36)
  answer107 <effects>        from now on, answer each map-event request (code 107) with
                             code 125 for the requested event and these comma-separated
                             effect indices ("-" for none); the request is recorded
  hall <kind>[,<kind>...] [<ms>]
                             the demo's arcade hall: for each kind, the avatar moves
                             into that game's area, then the game's start and end
                             notices are awaited (see arcade_records.py)
  entermap, mapready, notice, battlestart
                             map entry, map ready, notices, battle start
                             (see stage_records.py). As a server does, the peer sends
                             map ready (code 49) right after each game entry (code 30)
                             and map entry (code 8) it sends
  holdmapready               from now on no map ready follows an entry by itself (for
                             a client that must give up waiting, or a "mapready" later)
  floodprobes <n>            n walk probes, each owing a reply (see "flood")
  record <hex>               these record bytes, as they are, in one scrambled frame (a
                             head of any length field, unlike "send")
  stopreading                from now on the connection's bytes are left unread (with
                             --receive-buffer small, the client's sends soon stall)
  stall <ms>                 the whole peer stops for <ms> of wall time: it reads, sends
                             and writes nothing meanwhile (a server held up by a loaded
                             machine), then goes on
  bytewise                   every later frame goes out one byte per TCP segment
  event, gamepoints, deletiondate, artlist, effectadd, effectexpire, bouts, boutopened,
  boutjoined, battlefield, question, answered, unitstatus, unitclear, unitvalue,
  unitpair, unitdisplay, battlebyte
                             the event and notice groups (see event_records.py)
  c169, c169time, c169flags, c169short, c151, c169reward, c169storage, c185,
  c185placeresult, c185teleport, c172, sharkrecord, sharkrooms, sharkroom, sharkrace,
  sharkpositions, sharkresult, sharkbite, sharkgiveup
                             feature messages (see feature_records.py); the shark
                             requests of code 159 are noted decoded
  fightlife, fightlives, fightpoison, gridmarks
                             the battle's reports of code 169 (contest_records.py)
  fightstart, roster, camproster, reserves, rosterbad, fightmove, fightmovecut,
  fightspeeds, fightready, battleready
                             battle start, rosters, moves, speeds and the check of the
                             battle-ready commands (see battle_records.py)
  fightcamps, fightaction, fightlives, fightvalues, fightcondition, fightgaugefull,
  fightscores, fightstatus, fightfacings, fightgroups, fighthits, fighttally,
  fightaikind, fightfollowers
                             a battle in play: camps, actions, lives, values, states and
                             hit results (see battle_play_records.py)
  siegestructures, siegebuilding, siegehits, siegeaction, warobjects, warobjectdamage
                             siege structures and war objects (see siege_records.py)
  warclear, warteams, warstart, warlife, warlifechange, wargold, warmove, warraw
                             the war mode's code 252 (see war_records.py); the war
                             screen's 209 requests are noted decoded
  fightmarks, fightformation, fightformvalues, fightplaced, fightobjects, fightcombo,
  fightpickup, fightnpcjoin, fightfollowerjoin, fighthost, fightecho, fightcountdown,
  fightrefused, fightescape
                             joining fighters, formations, cell objects, map marks and
                             the battle-wide switches (see join_records.py)
  shopgoods, shopopen, shopbought, shopsold, traderequest, tradeoffer, trademoney,
  tradestate, stallterm, rewardclaims, rewardflagless, rewardtooearly, rewardclaimed
                             NPC shop, safe trade, stall and reward-bag records
                             (economy_records.py)
  mailnotice, maillist, mailcontent, smsresult, serviceresult, cut, joblist, escortgoods,
  workitem, questreward, orgfounded, orgrank, charstatus, innrest, battletally
                             mail and service results (result_records.py)
  bankmoney, bankcontents, bankfee, bankitem, auctionlist, auctionresult, auctionbid,
  auctionstate, basicvalues, innerforce, skilluse, artupdate, intimidate, topten,
  mentorrecommended, clashmark, orgmail, checksumrequest
                             bank, auction, training and notice records (answer_records.py)
  plots, plotchange, housedoor, houseloan, ownplots, houseinterior, housegrant
                             land plots and houses (house_records.py)
  workresult, craftresult, toolwear, craftanswer
                             advanced work and crafting; craftanswer checks and answers
                             every craft request (craft_records.py)
  setsail, voyage, shipplace, shipmove, shipdurability, shipremove, shipmoving, shipsink,
  npcships, npcshipids, npctarget, shipfire, shothit
                             the ship records of code 186 (sea_records.py)
  hqbid, hqstore, hqcabinet, hqaccess, restend, renamed, miscprobe, poisonres,
  expelresult, noships, boardinvite, shipquery, affection, located, sectvotes, sectvote,
  sectgrades, childborn, childback
                             headquarters, rest, personal, sect and child news
                             (news_more_records.py)
  bounties, gmlist, mentors  the lists of the shared list pop-up (list_records.py)
  topten                     the top-ten ranking board, code 57 (list_records.py)
  mj <op> ...                the mahjong table's records (184/51-65); the client's
                             requests (152/41-53) are noted decoded (table_records.py),
                             and so are those of the chess, chess-mahjong and card
                             tables ("table_request": 152/60-66, 183-187, 189-192)
  cart, carts, encounter, siegeresult
                             cart messages (185), the roadside encounter (188/61) and
                             the booking result (181/12), each with an optional
                             "cut <n>" for a truncated record; the talk's choice
                             (158/54) is noted as "roadside_choice"; the cart requests
                             (153/1-5) as "cart_request", the wedding's (138) as
                             "wedding_request", the item giving window's (147/2, 14,
                             152/2, 151, 152, 161/17) as "give_request", the item
                             recycling (153/35) as "recycle_request" (transport_records.py)
  lotteryperiod, lotterysale, lotterydraw, lotteryown, lotterycomputer, lotterybundle,
  lotteryresults, lotterybought, lotterywinners, lotteryprizes, lotteryamounts
                             number-lottery records; the client's purchases (162/21-25)
                             are checked and noted as "lottery_ok"/"lottery_bad", its
                             prize claims (162/26-29) and field-lottery tickets (132)
                             as "lottery_claim"
                             (lottery_records.py)
  casinoopen, casinospin, casinodouble, pokeboard, pokeupdate, pokeresult, pokeclosed,
  onlineprizes, onlinespin, boxprizes, boxspin, boxraised, boxranking
                             the casino windows' answers (50/96-120); the client's
                             casino requests (49) are noted decoded (casino_records.py)
  equipshown, statemarks, equipanswer
                             equipment shown (23), state marks (24), and from
                             "equipanswer" on the answers to every equip and take-off
                             request (equip_records.py)
  cardanswer <result> <points> <card> [cut <n>], cardanswers <results> <points>
                             the answer to a card (146), or the answers to the next
                             cards the client sends; the client's cards (120) and
                             top-up requests (193/3/3, 4/2, 5, 7, 8) are noted decoded
                             (topup_records.py)
  orgranking, orgrules, orginvite, orgonline
                             the organisation windows' records (88, 89, 84, 92), each
                             with an optional "cut <n>"; the rules the client sets (70)
                             are noted as "org_rules_set" (org_records.py)
  orgviewanswer <sub-code> <org record line>
                             from now on the view request 81/<sub-code> (2-4) is
                             answered with that record (orgcmd_records.py)
  mapmarker <map:x:y> ...    the world map's markers (149), with an optional "cut <n>";
  mapanswer <map:x:y> ...    from now on every map request (122) is answered with them
  mailanswer <maillist or mailcontent line>
                             from now on every mail-list (56) or mail-read (58) request is
                             answered with that record
                             (map_records.py)
  teamfollow                 every team-place message (46) of the client moves the
                             members there (code 7 each); the team's, NPC and
                             organisation requests are noted decoded (npc_records.py)
Blank lines and lines starting with '#' are ignored.

The record file gets one JSON object per line: {"t": ms since start, "event": "connect"
| "record" | "close", "code": c, "payload": hex}. Chat messages of the client (2/x, 3, 4,
4/255 and 199/4) are also written decoded, as {"event": "chat", "code", "channel",
"ids", "links", "text"} (text in UTF-8). The client's map-event effect reports (111) are
written decoded too, as {"event": "effect_report_ok" | "effect_report_bad" (whether the
byte sum in front agrees with the bytes after it), "sum", "sum_ok", "map", "sequence",
"map_event", "check_byte", "effect"}; item drops (13), waist-pack requests (152/14-15),
the learning window's notice (36/5) and the dice join (125/1) as scene_records.py names
them; mail sends (55/255) as mail_records.py names them; the contest games' results
(49/124) and the paper game's requests (155/55) as arcade_records.py names them; the
campaign and team-contest requests (49/33-45, 102-106) as event_records.py names them;
colour-ball card requests and trade answers (162/1, 162/5) as feature_records.py names
them. Passwords are never printed.

Every client record is checked: its header form (short up to 250 message bytes, long
from 251) and, against the table of catalogue.py, its layout, sequence value and check
byte (from the session's seed); each fault is written as {"event": "catalogue_mismatch",
"code", "kind": "header" | "layout" | "sequence" | "check", "names"}.
"""

import argparse
import json
import os
import random
import select
import socket
import struct
import sys
import time
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import world_records  # noqa: E402  (the records of the characters in view)
import catalogue
import stage_records  # noqa: E402
import scene_records  # noqa: E402  (map-event requests and answers)
import event_records  # noqa: E402  (the event and notice groups)
import item_records  # noqa: E402  (the item-use request decoded)
import feature_records  # noqa: E402  (codes 169 and 151)
import battle_records  # noqa: E402  (battle start and rosters)
import battle_play_records  # noqa: E402  (a battle in play: values, lives, hits)
import siege_records  # noqa: E402  (siege structures and war objects)
import war_records  # noqa: E402  (the war mode: code 252 and the war screen's 209 requests)
import join_records  # noqa: E402  (joins, formations, cell objects, map marks, escape)
import economy_records  # noqa: E402  (NPC shop, safe trade and stall records)
import result_records  # noqa: E402  (mail, service results and the other everyday answers)
import mail_records  # noqa: E402  (the client's mail sends, decoded)
import answer_records  # noqa: E402  (bank, auction, training and notice records)
import mall_records  # noqa: E402  (the item mall's catalogue and featured goods)
import sea_records  # noqa: E402  (the ship records of code 186)
import news_more_records  # noqa: E402  (headquarters, rest, personal, sect and child news)
import transport_records  # noqa: E402  (carts, headquarters, sects, the lobby)
import house_records  # noqa: E402  (land plots and houses)
import craft_records  # noqa: E402  (crafting and the advanced life skills)
import lottery_records  # noqa: E402  (the number lottery: 151/31-37 out, 162/21-25 checked)
import casino_records  # noqa: E402  (the casino windows' answers: 50/96-120 out, 49 decoded)
import npc_records  # noqa: E402  (the team's places, the NPC and organisation requests)
import news_records  # noqa: E402  (wandering actors, war, lottery, fireworks, weddings)
import arcade_records  # noqa: E402  (mini-game notices and the practice report)
import role_records  # noqa: E402  (the own character's records: its check value in the game entry)
import companion_records  # noqa: E402  (children on the map, the own child, the kid list)
import topup_records  # noqa: E402  (card answers 146 out; cards 120 and the 193 requests decoded)
import account_records  # noqa: E402  (the registration 1/1 and the password change 20 decoded)
import org_records  # noqa: E402  (the organisation windows' records: 88, 89, 84, 92; 70 noted)
import orgcmd_records  # noqa: E402  (the organisation views given on request: 81/2-4)
import map_records  # noqa: E402  (the world map's markers: 149)
import call_table  # noqa: E402  (the client's builder-call switch, packed here)
import equip_records  # noqa: E402  (equipping: 21/22 out, 23/24 answers)
import contest_records  # noqa: E402  (the battle's reports of code 169: lives, poison, grid marks)
import table_records  # noqa: E402  (the mahjong table: 184/51-65 out; the tables' 152 requests decoded)
import list_records  # noqa: E402  (the lists of the shared list pop-up: 115, 121, 144; 57)

SHORT = b"\x8e\x63"
LONG = b"\xfb\x93"
ROWS, COLS = 10, 110


# ---- settings ------------------------------------------------------------------

def default_keys_path():
    env = os.environ.get("QCLIENT_KEYS")
    if env:
        return env
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "..", "config", "keys.ini")


def read_keys(path):
    values = {}
    with open(path, "r", encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#") or "=" not in line:
                continue
            name, value = line.split("=", 1)
            values[name.strip()] = value.strip()
    return values


def hex_bytes(text):
    return bytes.fromhex(text.replace(" ", ""))


class Wire:
    """The scrambler data and the transformations of the link, server side."""

    def __init__(self, keys):
        k = hex_bytes(keys["wire_keys_hex"])
        self.k1, self.k2, self.k3 = k[0], k[1], k[2]
        table = hex_bytes(keys["wire_code_table_hex"])
        assert len(table) == 255
        self.subst = {code: table[code - 1] for code in range(1, 256)}
        self.unsubst = {v: c for c, v in self.subst.items()}
        self.pool_a = hex_bytes(keys["wire_header_a_hex"])
        self.pool_b = hex_bytes(keys["wire_header_b_hex"])
        self.fold_key = hex_bytes(keys["wire_fold_hex"])[0]
        self.seed_mix = int(keys["wire_seed_mix"])

    @staticmethod
    def _cut(pool, row, col):
        i = row * COLS + col
        length = 2 + i % 3
        start = (5 * i) % len(pool)
        return bytes(pool[(start + k) % len(pool)] for k in range(length))

    def header_a(self, row, col):
        return self._cut(self.pool_a, row, col)

    def header_b(self, row, col):
        return self._cut(self.pool_b, row, col)

    def session_cell(self, seed):
        x = int.from_bytes(seed[:4], "little") ^ self.seed_mix
        return (x % ROWS, (x // ROWS) % COLS)

    # Variant 0: position i XOR position i + 2 (plain), the last two with K1, K2.
    def scramble(self, data):
        b = bytearray(data)
        n = len(b)
        if n <= 2:
            keys = [self.k1, self.k2]
            for i in range(n):
                b[i] ^= keys[i]
            return bytes(b)
        for i in range(n - 2):
            b[i] ^= b[i + 2]
        b[n - 2] ^= self.k1
        b[n - 1] ^= self.k2
        return bytes(b)

    def descramble(self, data):
        b = bytearray(data)
        n = len(b)
        if n <= 2:
            keys = [self.k1, self.k2]
            for i in range(n):
                b[i] ^= keys[i]
            return bytes(b)
        b[n - 1] ^= self.k2
        b[n - 2] ^= self.k1
        for i in range(n - 3, -1, -1):
            b[i] ^= b[i + 2]
        return bytes(b)

    def server_record(self, code, payload, first_mode):
        """One record of the server in the short or long form."""
        if len(payload) + 4 <= 255:
            return SHORT + bytes([len(payload) + 4, code]) + payload
        if first_mode:
            high = random.randrange(256)
            low = code ^ high ^ self.fold_key
            total = len(payload) + 6
            return LONG + total.to_bytes(2, "little") + bytes([low, high]) + payload
        total = len(payload) + 5
        if total > 65535:
            raise ValueError("record too long")
        return LONG + total.to_bytes(2, "little") + bytes([code]) + payload

    def frame(self, content):
        body = self.scramble(content)
        if len(body) > 65535:
            raise ValueError("frame too long")
        return len(body).to_bytes(2, "little") + body

    def parse_client_record(self, content, cells):
        """(code, message bytes after the code, header form right) of a descrambled client
        record, trying the session cells in order; None when no cell fits. The short form
        (table A's prefix, a 1-byte length) is for messages up to 250 bytes, the long form
        (table B's prefix, a 2-byte length) for longer ones; a record in the other form
        is still decoded, with the form marked wrong."""
        for row, col in cells:
            a = self.header_a(row, col)
            b = self.header_b(row, col)
            # short form
            if content.startswith(a) and len(content) > len(a) + 1:
                length = len(content) - len(a) - 1
                if content[len(a)] == (len(a) + 1 + length) % 256:
                    return self._decode(content[len(a) + 1:]) + (length <= 250,)
            # long form
            if content.startswith(b) and len(content) > len(b) + 2:
                length = len(content) - len(b) - 2
                total = len(a) + 2 + length
                if content[len(b)] == total % 256 and content[len(b) + 1] == total // 256:
                    return self._decode(content[len(b) + 2:]) + (length > 250,)
        return None

    def _decode(self, message):
        code = message[0]
        if code != 0:
            code = self.unsubst[code]
        return code, message[1:]


# ---- script --------------------------------------------------------------------

def read_script(path, keys=None):
    steps = []
    if not path:
        return steps
    with open(path, "r", encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 2)
            op = parts[0]
            if op == "wait":
                steps.append(("wait", int(parts[1])))
            elif op == "pause":
                steps.append(("pause", int(parts[1])))
            elif op == "say":
                steps.append(("say", line[4:].strip()))
            elif op == "send":
                payload = hex_bytes(parts[2]) if len(parts) > 2 else b""
                steps.append(("send", int(parts[1]), payload))
            elif op == "raw":
                steps.append(("raw", hex_bytes(parts[1] + (parts[2] if len(parts) > 2 else ""))))
            elif op == "expectnew":
                rest = parts[2] if len(parts) > 2 else "10000"
                code, _, sub = parts[1].partition(".")
                steps.append(("expectnew", int(code), int(sub) if sub else -1, int(rest)))
            elif op == "expect":
                rest = parts[2] if len(parts) > 2 else "10000"
                if parts[1].count(".") == 2:  # <code>.<first>.<second payload byte>
                    code, first, second = parts[1].split(".")
                    steps.append(("expectpair", int(code), int(first), int(second), int(rest)))
                elif "." in parts[1]:  # <code>.<first payload byte>
                    code, sub = parts[1].split(".")
                    steps.append(("expectsub", int(code), int(sub), int(rest)))
                else:
                    steps.append(("expect", int(parts[1]), int(rest)))
            elif op == "chat":
                steps.append(("send", 4, chat_line_payload(line.split(None, 4)[1:])))
            elif op == "mute":
                steps.append(("send", 140, bytes([int(parts[1])])))
            elif op == "close":
                steps.append(("close",))
            elif op == "flood":
                a = line.split()
                payload = hex_bytes(a[3]) if len(a) > 3 else b""
                steps.append(("flood", int(a[1]), int(a[2]), payload))
            elif op == "floodbig":
                a = line.split()
                size = int(a[3])
                if size > 65000:
                    raise ValueError("floodbig: at most 65,000 payload bytes")
                steps.append(("flood", int(a[1]), int(a[2]), bytes(size)))
            elif op == "appear":
                a = line.split()
                figure = int(a[6]) if len(a) > 6 else 1
                speed = int(a[7]) if len(a) > 7 else 20
                rec = appearance_record(int(a[3]), int(a[4]), a[5], figure=figure, speed=speed)
                steps.append(("send", 2, appear_payload([(int(a[1]), int(a[2]), rec)])))
            elif op == "walk":
                a = [int(v) for v in line.split()[1:6]]
                steps.append(("send", 6, walk_payload([(a[0], tuple(a[1:5]))])))
            elif op == "probe":
                steps.append(("probe",))
            elif op == "floodprobes":
                steps.append(("floodprobes", int(parts[1])))
            elif op == "floodrandom":
                a = line.split()
                first = int(a[4]) if len(a) > 4 else None
                steps.append(("floodrandom", int(a[1]), int(a[2]), int(a[3]), first))
            elif op == "leave":
                steps.append(("send", 98, leave_payload(int(parts[1]))))
            elif op == "pickupanswer":
                steps.append(("pickupanswer",))
            elif op == "holdmapready":
                steps.append(("holdmapready",))
            elif op == "stopreading":
                steps.append(("stopreading",))
            elif op == "stall":
                steps.append(("stall", int(parts[1])))
            elif op == "record":
                steps.append(("record", hex_bytes(parts[1] + (parts[2] if len(parts) > 2 else ""))))
            elif op == "bytewise":
                steps.append(("bytewise",))
            elif op == "answer107":
                effects = [] if parts[1] == "-" else [int(v) for v in parts[1].split(",")]
                steps.append(("answer107", effects))
            else:
                step = world_records.script_step(line, keys or {})
                if step is None:
                    step = stage_records.script_step(line)
                if step is None:
                    step = event_records.script_step(line)
                if step is None:
                    step = feature_records.script_step(line)
                if step is None:
                    step = battle_records.script_step(line)
                if step is None:
                    step = battle_play_records.script_step(line)
                if step is None:
                    step = siege_records.script_step(line)
                if step is None:
                    step = war_records.script_step(line)
                if step is None:
                    step = join_records.script_step(line)
                if step is None:
                    step = economy_records.script_step(line)
                if step is None:
                    step = result_records.script_step(line)
                if step is None:
                    step = answer_records.script_step(line)
                if step is None:
                    step = mall_records.script_step(line)
                if step is None:
                    step = transport_records.script_step(line)
                if step is None:
                    step = house_records.script_step(line)
                if step is None:
                    step = craft_records.script_step(line)
                if step is None:
                    step = sea_records.script_step(line)
                if step is None:
                    step = news_more_records.script_step(line)
                if step is None:
                    step = lottery_records.script_step(line)
                if step is None:
                    step = casino_records.script_step(line)
                if step is None:
                    step = npc_records.script_step(line)
                if step is None:
                    step = news_records.script_step(line)
                if step is None:
                    step = companion_records.script_step(line)
                if step is None:
                    step = equip_records.script_step(line)
                if step is None:
                    step = topup_records.script_step(line)
                if step is None:
                    step = org_records.script_step(line)
                if step is None:
                    step = orgcmd_records.script_step(line)
                if step is None:
                    step = map_records.script_step(line)
                if step is None:
                    step = contest_records.script_step(line)
                if step is None:
                    step = list_records.script_step(line)
                if step is None:
                    step = table_records.script_step(line)
                if step is None:
                    step = arcade_records.script_step(line)
                if step is None:
                    raise ValueError("unknown script line: " + line)
                # A line may stand for several steps (a list of them).
                if isinstance(step, list):
                    steps.extend(step)
                else:
                    steps.append(step)
    return steps


# ---- chat ------------------------------------------------------------------------

def item_ref(text):
    item_id, value, flags = (int(x) for x in text.split(":"))
    return item_id.to_bytes(2, "little") + value.to_bytes(2, "little") + bytes([flags])


def chat_line_payload(fields):
    """channel, sender, links, text -> the payload of a chat line (code 4)."""
    if len(fields) < 3:
        raise ValueError("chat needs a channel, a sender and links")
    channel, sender, links = int(fields[0]), int(fields[1]), fields[2]
    text = fields[3] if len(fields) > 3 else ""
    refs = [] if links == "-" else [item_ref(r) for r in links.split(",")]
    if len(refs) > 5:
        raise ValueError("at most five links")
    body = text.encode("gbk")
    for n, ref in enumerate(refs):
        body = body.replace(("{%d}" % n).encode("ascii"), b"\x00" + ref)
    return (bytes([channel]) + sender.to_bytes(4, "little", signed=True) + bytes([len(refs)])
            + b"".join(refs) + body)


def decode_links(data):
    """count byte and 5-byte references at the front -> (list of "id:value:flags", rest)."""
    if not data:
        return None, data
    n = data[0]
    if len(data) < 1 + 5 * n:
        return None, data
    refs = []
    for i in range(n):
        r = data[1 + 5 * i:6 + 5 * i]
        refs.append("%d:%d:%d" % (int.from_bytes(r[0:2], "little"), int.from_bytes(r[2:4], "little"), r[4]))
    return refs, data[1 + 5 * n:]


def decode_chat(code, body):
    """A chat message of the client, decoded by the protocol's tables; None for others."""
    entry = {"event": "chat", "code": code, "channel": None, "ids": []}
    if code == 2 and body[:1] and body[0] != 255:
        entry["channel"] = body[0]
        rest = body[1:]
    elif code == 3 and len(body) >= 4:
        entry["ids"] = [int.from_bytes(body[0:4], "little", signed=True)]
        rest = body[4:]
    elif code == 4 and body[:1]:
        if body[0] == 255:
            entry["channel"] = 255
            body = body[1:]
        count = body[0] if body else 0
        if len(body) < 1 + 4 * count:
            return None
        entry["ids"] = [int.from_bytes(body[1 + 4 * i:5 + 4 * i], "little", signed=True) for i in range(count)]
        rest = body[1 + 4 * count:]
    elif code == 199 and body[:1] == b"\x04":
        entry["channel"] = 4
        entry["links"] = []
        entry["text"] = body[1:].decode("gbk", "replace")
        return entry
    else:
        return None
    links, text = decode_links(rest)
    if links is None:
        return None
    entry["links"] = links
    entry["text"] = text.decode("gbk", "replace")
    return entry
# ---- records of the characters in view ------------------------------------------
def _text_field(text, capacity):
    data = text.encode("utf-8")[:capacity]
    return bytes([len(data)]) + data.ljust(capacity, b"\x00")


def appearance_record(x, y, name, direction=4, figure=1, speed=20, nickname=""):
    """The 90-byte appearance record: position, direction, names, figures, worn items,
    values, followers and speed (no sect, organisation, party, followers or items)."""
    out = (x.to_bytes(2, "little") + y.to_bytes(2, "little") + bytes([direction & 7])
           + _text_field(name, 16) + _text_field(nickname, 16)
           + bytes(2) + bytes(2) + bytes(2)          # sect, organisation, party
           + bytes([figure, figure])                 # base and shown figure
           + bytes(6)                                # three worn item ids
           + (2000).to_bytes(2, "little")            # reputation 0
           + bytes([0, 0, 0, 0, 0])                  # infamy, action, status, sect look, title
           + bytes(2) + bytes([0])                   # escort cart, aura
           + bytes(2) + _text_field("", 10)          # bodyguard
           + bytes(2) + _text_field("", 10)          # pet
           + bytes([speed]))
    assert len(out) == 90
    return out


def appear_payload(records):
    """Code 2: repeated (int32 id, uint16 map id, 90-byte appearance record)."""
    return b"".join(i.to_bytes(4, "little", signed=True) + m.to_bytes(2, "little") + rec
                    for i, m, rec in records)


def walk_payload(records):
    """Code 6: repeated 12-byte records (int32 id, uint16 x1, y1, x2, y2)."""
    return b"".join(i.to_bytes(4, "little", signed=True) + b"".join(v.to_bytes(2, "little") for v in xy)
                    for i, xy in records)


def walk_probe(keys):
    """The probe record of code 6 and the two-byte reply the client owes for it."""
    x1 = int(keys["walk_probe_x1"], 0)
    y1 = int(keys["walk_probe_y1"], 0)
    return walk_payload([(0, (x1, y1, 0, 0))]), hex_bytes(keys["walk_probe_reply_hex"])


def leave_payload(char_id):
    """Code 98: int32 id."""
    return char_id.to_bytes(4, "little", signed=True)


# ---- the server ------------------------------------------------------------------

# How often a script's wait in the client's time reads the client's clock again.
POLL_S = 0.005

class Connection:
    def __init__(self, server, sock):
        self.server = server
        self.sock = sock
        self.inbuf = b""
        self.first_mode = True
        self.cells = [(0, 0)]
        self.steps = []
        self.step_index = 0
        self.script_end_noted = False
        self.wait_until = None
        # The client's clock when a "wait" in the client's time began, and the clock that
        # wait runs to while it lasts (None outside such a wait).
        self.wait_from = None
        self.hold_target = None
        self.expect_deadline = None
        self.received_codes = []
        self.received_subs = set()
        # How many records of each (code, first payload byte) and of each code (byte -1)
        # came, and the count an "expectnew" step began from.
        self.received_counts = {}
        self.expect_from = None
        self.received_pairs = set()
        # Every two-byte-headed record in arrival order, and where "gameend" began to look.
        self.pair_log = []
        self.gameend_mark = None
        self.answer107 = None
        self.auto_mapready = True
        self.open = True
        # "stopreading": the connection's bytes are left unread from then on.
        self.reading = True
        # "bytewise": every later frame goes out one byte per TCP segment.
        self.bytewise = False
        # Accepted by the second listener (the server a planned move leads to).
        self.second = False

    def use_seed(self, seed):
        self.seed = seed
        # The check bytes of this session, with the own character's part from the last
        # game entry sent (0 before one).
        self.session = catalogue.Session(seed, self.server.keys, getattr(self, "role_value", 0))
        cell = self.server.wire.session_cell(seed)
        if cell not in self.cells:
            self.cells.insert(0, cell)
        if cell not in self.server.known_cells:
            self.server.known_cells.append(cell)

    def send_record(self, code, payload):
        # The map the own character stands on, as the entry (30) and map change (8) put it:
        # the catching game's checked count mixes it with the own id.
        entered = arcade_records.entered_map(code, payload)
        if entered is not None:
            self.own_map = entered
        # The game entry carries the own character's 8-byte value that check bytes 0, 2, 3
        # and 4 take in: the session's bytes follow it from here on.
        role_value = role_records.entry_check_value(code, payload)
        if role_value is not None:
            self.role_value = role_value
            if getattr(self, "seed", None) is not None:
                self.session = catalogue.Session(self.seed, self.server.keys, role_value)
        record = self.server.wire.server_record(code, payload, self.first_mode)
        if self.first_mode:
            exempt = (code == 1 and payload[:1] == b"\x00") or code in (5, 146) or len(record) == 6
            if not exempt:
                self.first_mode = False
        self.send_frame(self.server.wire.frame(record))

    def send_frame(self, frame):
        if not self.bytewise:
            self.sock.sendall(frame)
            return
        # One byte per segment (no delay is on): the client must put frames and records
        # together from any split of the stream.
        for i in range(len(frame)):
            self.sock.sendall(frame[i:i + 1])
            time.sleep(0.0005)

    def send_random_flood(self, code, count, size, first):
        # A few distinct records, framed once (scrambling in Python is slow) and sent in
        # turn: the client meets different payloads without the peer falling behind.
        rng = random.Random(code * 65536 + size)
        frames = []
        for _ in range(min(count, 4)):
            payload = bytearray(rng.getrandbits(8) for _ in range(size))
            if first is not None and size > 0:
                payload[0] = first
            frames.append(self.server.wire.frame(self.server.wire.server_record(code, bytes(payload), False)))
        for i in range(count):
            self.sock.sendall(frames[i % len(frames)])
        self.server.note({"event": "flood_done", "code": code, "records": count})

    def send_flood(self, count, code, payload):
        """Sends one frame per record, in chunks so that the peer's memory stays small;
        sendall waits while the client leaves its socket unread."""
        frame = self.server.wire.frame(self.server.wire.server_record(code, payload, self.first_mode))
        per_chunk = max(1, (1 << 20) // len(frame))
        left = count
        while left > 0:
            n = min(left, per_chunk)
            self.sock.sendall(frame * n)
            left -= n
        self.server.note({"event": "flood_sent", "count": count})

    def start_script(self):
        self.steps = list(self.server.second_script if self.second else self.server.script)
        self.step_index = 0
        self.script_end_noted = False

    def on_bytes(self, data):
        """Handles the client's records in `data` one by one. The script steps a record lets
        run are run before the next record is handled, as if each had come in a read of its
        own: a step that changes how a record is answered (answer107, for one) then holds for
        every record the client sent after the one it waited for, however many of them one
        read brought (a client running ahead of this peer sends several between two reads)."""
        self.inbuf += data
        handled = False
        while len(self.inbuf) >= 2:
            n = int.from_bytes(self.inbuf[:2], "little")
            if len(self.inbuf) < n + 2:
                break
            if handled:
                self.run_steps(time.monotonic())
                if not self.open:
                    return
            handled = True
            content = self.server.wire.descramble(self.inbuf[2:n + 2])
            self.inbuf = self.inbuf[n + 2:]
            parsed = self.server.wire.parse_client_record(content, self.cells)
            if parsed is None:
                self.server.note({"event": "bad_frame", "content": content.hex()})
                continue
            code, body, form_ok = parsed
            self.received_codes.append(code)
            self.received_counts[(code, -1)] = self.received_counts.get((code, -1), 0) + 1
            if body:
                self.received_subs.add((code, body[0]))
                self.received_counts[(code, body[0])] = self.received_counts.get((code, body[0]), 0) + 1
            if len(body) >= 2:
                self.received_pairs.add((code, body[0], body[1]))
                self.pair_log.append((code, body[0], body[1]))
            self.server.note({"event": "record", "code": code, "payload": body.hex()})
            if not form_ok:
                self.server.note({"event": "catalogue_mismatch", "code": code, "kind": "header",
                                  "names": [], "length": len(body) + 1})
            self.server.catalogue.session = getattr(self, "session", None)
            mismatch = self.server.catalogue.check(code, body)
            if mismatch is not None:
                kind, names = mismatch
                self.server.note({"event": "catalogue_" + ("unknown" if kind == "unknown" else "mismatch"),
                                  "code": code, "kind": kind, "names": names})
            if self.server.calls is not None:
                for note in self.server.calls.observe(code, body, getattr(self, "session", None)):
                    self.server.note(note)
            fixed = craft_records.check_fixed_reply(code, body, self.server.keys)
            if fixed is not None:
                self.server.note(fixed)
            checked = event_records.check_reply(code, body, self.server.keys)
            if checked is not None:
                self.server.note({"event": "check_reply_" + ("ok" if checked else "bad"), "code": code})
            own_map = getattr(self, "own_map", None)
            arcade = arcade_records.check_record(code, body, self.server.keys, getattr(self, "seed", None),
                                                 None if own_map is None else (self.server.args.role_id, own_map))
            if arcade is not None:
                self.server.note(arcade)
            fight = battle_records.check_fight_command(code, body, self.server.keys, getattr(self, "seed", None))
            if fight is not None:
                self.server.note(fight)
            if code == 215:
                for note in battle_records.art_attack_note(body, self.server.keys, getattr(self, "seed", None),
                                                           getattr(self, "fight_start", None)):
                    self.server.note(note)
            if code in (229, 230):
                for note in battle_records.result_report_notes(code, body, self.server.keys, getattr(self, "seed", None),
                                                               getattr(self, "fight_start", None)):
                    self.server.note(note)
            if code == 212:
                self.server.note(battle_records.npc_move_note(body, self.server.keys, getattr(self, "fight_start", None)))
            if code in (216, 223):
                for note in battle_records.hit_report_note(code, body, self.server.keys, getattr(self, "seed", None),
                                                           getattr(self, "fight_start", None)):
                    self.server.note(note)
            mahjong = table_records.check_record(code, body)
            if mahjong is not None:
                self.server.note(mahjong)
            talk = transport_records.check_record(code, body)
            if talk is not None:
                self.server.note(talk)
            people = npc_records.check_record(code, body)
            if people is not None:
                self.server.note(people)
            org = org_records.check_record(code, body)
            if org is not None:
                self.server.note(org)
            view_notes, views = orgcmd_records.answers(getattr(self, "org_view_answers", {}), code, body)
            for view_note in view_notes:
                self.server.note(view_note)
            for view_code, view in views:
                self.send_record(view_code, view)
            for map_code, markers in map_records.answers(getattr(self, "map_answer", None), code):
                self.send_record(map_code, markers)
            for mail_code, mail in result_records.mail_answers(getattr(self, "mail_answers", {}), code):
                self.send_record(mail_code, mail)
            news = news_records.check_record(code, body)
            if news is not None:
                self.server.note(news)
            if getattr(self, "team_follow", False):
                for move_code, move in npc_records.member_moves(code, body):
                    self.send_record(move_code, move)
            chat = decode_chat(code, body)
            if chat is not None:
                self.server.note(chat)
            mail = mail_records.note_for(code, body)
            if mail is not None:
                self.server.note(mail)
            if code == 11:
                try:
                    self.server.note(dict(item_records.decode_item_use(body), event="item_use"))
                except ValueError as e:
                    self.server.note({"event": "item_use_bad", "reason": str(e)})
            topup = topup_records.decode(code, body)
            if topup is not None:
                self.server.note(dict(topup, code=code))
            card_answer = topup_records.auto_answer(getattr(self, "card_answers", []),
                                                    getattr(self, "card_points", 0), code, body)
            if card_answer is not None:
                self.send_record(146, card_answer)
            casino = casino_records.decode(code, body)
            if casino is not None:
                self.server.note(dict(casino, code=code))
            contest = event_records.decode_request(code, body)
            if contest is not None:
                self.server.note(dict(contest, code=code))
            claim = lottery_records.decode_claim(code, body)
            if claim is not None:
                self.server.note(claim)
            if code == 162:
                checked = lottery_records.check_purchase(body)
                if checked is not None:
                    self.server.note(dict(checked, event="lottery_" + ("ok" if checked["ok"] else "bad"), code=162))
            if code == 1 and body[:1] == b"\x00":
                self.on_login(body[1:])
            war = war_records.decode(code, body)
            if war is not None:
                self.server.note(dict(war, code=code))
            account = account_records.decode(code, body)
            if account is not None:
                self.server.note(dict(account, code=code))
                if account["event"] == "registration" and self.server.args.register_answer is not None:
                    self.send_record(1, bytes([0, self.server.args.register_answer]))
                    if self.server.args.register_answer == 50:
                        self.accept_login()
            decoded = scene_records.decode_client_record(code, body)
            if decoded is not None:
                self.server.note(dict(decoded, code=code))
            feature = feature_records.decode_client(code, body)
            if feature is not None:
                self.server.note(dict(feature, code=code))
            if code == 159 and body[:1] and 0x08 <= body[0] <= 0x1D:
                try:
                    self.server.note({"event": "shark_request", "fields": feature_records.decode159(body)})
                except ValueError as e:
                    self.server.note({"event": "shark_request_bad", "reason": str(e)})
            if code == 111:
                try:
                    fields = scene_records.parse_effect_request(body)
                    number = fields.pop("event")
                    verdict = "effect_report_ok" if fields["sum_ok"] else "effect_report_bad"
                    self.server.note(dict(fields, event=verdict, map_event=number))
                except (ValueError, struct.error) as e:
                    self.server.note({"event": "effect_report_bad", "reason": str(e)})
            if code == 107 and self.answer107 is not None:
                self.on_event_request(body)
            if code == 27 and getattr(self, "craft_answer", None) is not None:
                self.on_craft_request(body)
            if code == 15 and getattr(self, "pickup_answer", False) and len(body) >= 9:
                x, y, item_byte, item_id, variant = struct.unpack("<HHBHH", body[:9])
                self.send_record(53, struct.pack("<HHBHH", item_id, variant, item_byte, x, y))
                self.send_record(36, bytes(9) + struct.pack("<HHB", item_id, variant, item_byte))
            if code in (21, 22) and getattr(self, "equip_answer", None) is not None:
                notes, replies = equip_records.answer(code, body, self.equip_answer)
                for note in notes:
                    self.server.note(note)
                for reply_code, reply in replies:
                    self.send_record(reply_code, reply)
            if getattr(self, "ready_check", None) is not None:
                for verdict in self.ready_check.observe(code, body, self.server.keys, getattr(self, "seed", None)):
                    self.server.note(verdict)

    def on_event_request(self, body):
        try:
            fields = scene_records.parse_request(body)
        except (ValueError, struct.error) as e:
            self.server.note({"event": "event_request_bad", "reason": str(e)})
            return
        number = fields.pop("event")
        self.server.note(dict(fields, event="event_request", map_event=number))
        self.send_record(125, scene_records.answer_payload(number, self.answer107))

    def on_craft_request(self, body):
        record, product, material, count = self.craft_answer
        verdict = craft_records.check_skill_work(body, record)
        self.server.note(dict(verdict, event="craft_" + ("ok" if verdict["ok"] else "bad"), code=27))
        if verdict["ok"]:
            for code, payload in craft_records.craft_answers(record, product, material, count):
                self.send_record(code, payload)

    def on_login(self, body):
        args = self.server.args
        if self.second:
            self.server.note(event_records.check_move_login(body, args.role_id, self.server.keys))
        if args.silent:
            return
        if args.refuse is not None:
            self.send_record(1, bytes([0, args.refuse]))
            return
        self.accept_login()

    def accept_login(self):
        args = self.server.args
        seed = bytes.fromhex(args.login_seed)
        token = args.token.encode("ascii")[:255]
        name = args.role_name.encode("utf-8")[:255]
        attributes = bytes.fromhex(args.start_attributes) if args.start_attributes else bytes(7)
        remainder = (bytes([len(name)]) + name + attributes[:7].ljust(7, b"\x00")
                     + args.role_id.to_bytes(4, "little") + bytes.fromhex(args.remainder_tail))
        payload = bytes([1]) + seed + bytes([len(token)]) + token + remainder
        self.send_record(1, payload)
        self.use_seed(seed)
        if not args.script_at_connect:
            self.start_script()

    def waited_wall(self, now, ms):
        """Whether `ms` of wall time have passed since the step began (its first call)."""
        if self.wait_until is None:
            self.wait_until = now + ms / 1000.0
        if now < self.wait_until:
            return False
        self.wait_until = None
        return True

    def run_steps(self, now):
        self.hold_target = None
        while self.open and self.step_index < len(self.steps):
            step = self.steps[self.step_index]
            op = step[0]
            if op == "wait":
                clock = self.server.client_clock(fresh=self.wait_from is None)
                if clock == -1:
                    return  # the client reports its time, but not yet (or not readably now)
                if clock is not None:
                    # The client's time: from its clock's reading when the step began (a
                    # reading below that one is a new client's clock: count from there).
                    if self.wait_from is None or clock < self.wait_from:
                        self.wait_from = clock
                    if clock - self.wait_from < step[1]:
                        self.hold_target = self.wait_from + step[1]
                        return
                    self.wait_from = None
                elif not self.waited_wall(now, step[1]):
                    return
            elif op == "pause":
                if not self.waited_wall(now, step[1]):
                    return
            elif op == "say":
                # For the one who runs the demo: what the server waits for next.
                print("SAY " + step[1], flush=True)
            elif op == "send":
                self.send_record(step[1], step[2])
                # A server lets the client know the entered map is ready once it has put
                # the character there.
                if step[1] in (8, 30) and self.auto_mapready:
                    self.send_record(49, b"")
                if getattr(self, "ready_check", None) is not None:
                    self.ready_check.sent(step[1], step[2])
                if step[1] == 209 and len(step[2]) == 24:
                    # The own id and the random offset that mask the battle commands' cells.
                    self.fight_start = struct.unpack("<i", step[2][2:6])[0], struct.unpack("<i", step[2][16:20])[0]
                if step[1] == 153 and step[2][:1] == b"\x04" and len(step[2]) >= 5:
                    self.use_seed(step[2][1:5])
            elif op == "raw":
                self.sock.sendall(step[1])
            elif op == "servermove":
                # A move is only told where a second listener stands for the new server;
                # elsewhere (the demo's tests) the client stays.
                if self.server.args.second_host:
                    self.send_record(50, step[1])
                else:
                    self.server.note({"event": "servermove_skipped"})
            elif op == "flood":
                self.send_flood(step[1], step[2], step[3])
            elif op == "probe":
                self.send_record(6, walk_probe(self.server.keys)[0])
            elif op == "floodprobes":
                self.send_flood(step[1], 6, walk_probe(self.server.keys)[0])
            elif op == "floodrandom":
                self.send_random_flood(*step[1:])
            elif op == "answer107":
                self.answer107 = step[1]
            elif op == "craftanswer":
                self.craft_answer = step[1:]
            elif op == "pickupanswer":
                self.pickup_answer = True
            elif op == "teamfollow":
                self.team_follow = True
            elif op == "equipanswer":
                self.equip_answer = step[1]
            elif op == "orgviewanswer":
                self.org_view_answers = getattr(self, "org_view_answers", {})
                self.org_view_answers[step[1]] = (step[2], step[3])
            elif op == "mapanswer":
                self.map_answer = step[2]
            elif op == "mailanswer":
                self.mail_answers = getattr(self, "mail_answers", {})
                self.mail_answers[step[1]] = (step[2], step[3])
            elif op == "cardanswers":
                self.card_answers, self.card_points = list(step[1]), step[2]
            elif op == "holdmapready":
                self.auto_mapready = False
            elif op == "record":
                self.send_frame(self.server.wire.frame(step[1]))
            elif op == "stopreading":
                self.reading = False
                self.server.note({"event": "stopped_reading"})
            elif op == "stall":
                time.sleep(step[1] / 1000.0)
            elif op == "bytewise":
                self.bytewise = True
            elif op == "expect":
                if step[1] not in self.received_codes:
                    if self.expect_deadline is None:
                        self.expect_deadline = now + step[2] / 1000.0
                    if now < self.expect_deadline:
                        return
                    self.server.note({"event": "expect_timeout", "code": step[1]})
                self.expect_deadline = None
            elif op == "expectnew":
                seen = self.received_counts.get((step[1], step[2]), 0)
                if self.expect_from is None:
                    self.expect_from = seen
                if seen <= self.expect_from:
                    if self.expect_deadline is None:
                        self.expect_deadline = now + step[3] / 1000.0
                    if now < self.expect_deadline:
                        return
                    self.server.note({"event": "expect_timeout", "code": step[1], "sub": step[2]})
                self.expect_deadline = None
                self.expect_from = None
            elif op == "expectpair":
                if (step[1], step[2], step[3]) not in self.received_pairs:
                    if self.expect_deadline is None:
                        self.expect_deadline = now + step[4] / 1000.0
                    if now < self.expect_deadline:
                        return
                    self.server.note({"event": "expect_timeout", "code": step[1], "sub": step[2]})
                self.expect_deadline = None
            elif op == "gameend":
                # A game's start (36/5/2) and then its end (36/5/1), both after this step
                # began.
                if self.gameend_mark is None:
                    self.gameend_mark = len(self.pair_log)
                later = self.pair_log[self.gameend_mark:]
                started = (36, 5, 2) in later
                ended = started and (36, 5, 1) in later[later.index((36, 5, 2)):]
                if not ended:
                    if self.expect_deadline is None:
                        self.expect_deadline = now + step[1] / 1000.0
                    if now < self.expect_deadline:
                        return
                    self.server.note({"event": "expect_timeout", "code": 36, "sub": 5})
                self.expect_deadline = None
                self.gameend_mark = None
            elif op == "expectsub":
                if (step[1], step[2]) not in self.received_subs:
                    if self.expect_deadline is None:
                        self.expect_deadline = now + step[3] / 1000.0
                    if now < self.expect_deadline:
                        return
                    self.server.note({"event": "expect_timeout", "code": step[1], "sub": step[2]})
                self.expect_deadline = None
            elif op == "close":
                self.close()
                return
            elif op == "battleready":
                self.ready_check = battle_records.ReadyCheck(*step[1:])
            self.step_index += 1
        # Once, when the last step has run: a test of a whole script sees it came to its end.
        if self.open and self.steps and self.step_index >= len(self.steps) and not self.script_end_noted:
            self.script_end_noted = True
            self.server.note({"event": "script_end", "second": bool(self.second)})

    def wake_in(self, now):
        """How long (s) the peer may sleep for this connection before its script must run
        again when nothing comes from the client: None while the script only waits for
        the client's records or has ended (the socket wakes the peer), the time to the
        current step's end or deadline, or POLL_S while a wait counts the client's clock,
        a file that the peer reads again and again (select cannot watch it)."""
        if not self.open or self.step_index >= len(self.steps):
            return None
        op = self.steps[self.step_index][0]
        if op == "wait" and self.server.args.client_ticks:
            return POLL_S
        if op in ("wait", "pause"):
            deadline = self.wait_until
        elif op in ("expect", "expectnew", "expectpair", "expectsub", "gameend"):
            deadline = self.expect_deadline
        else:
            return POLL_S
        return POLL_S if deadline is None else max(0.0, deadline - now)

    def close(self):
        if self.open:
            self.open = False
            try:
                self.sock.close()
            except OSError:
                pass
            self.server.note({"event": "close"})


class Server:
    def __init__(self, args):
        self.args = args
        self.keys = read_keys(args.keys or default_keys_path())
        self.wire = Wire(self.keys)
        self.script = read_script(args.script, self.keys)
        self.second_script = read_script(args.second_script, self.keys)
        # The session cells of every login so far: the server a client moves to knows the
        # session the client brings along.
        self.known_cells = []
        self.start = time.monotonic()
        self.last_client_clock = None
        # The client's bytes read, and the count last written for it (note_bytes_read).
        self.bytes_read = 0
        self.bytes_noted = 0
        # The hold last written for the client (note_hold), and how many were written.
        self.hold_noted = None
        self.holds_written = 0
        self.record_file = open(args.record, "a", encoding="utf-8") if args.record else None
        # Every received record is checked against the independent table of messages.
        probe_replies = [self.keys.get(k) for k in ("walk_probe_reply_hex", "mail_probe_reply_hex")]
        self.catalogue = catalogue.Checker([hex_bytes(r) for r in probe_replies if r])
        self.calls = call_table.CallTable(args.call_table) if args.call_table else None

    def client_clock(self, fresh=False):
        """The clock (ms) the client last wrote to --client-ticks; None without that file
        (the client does not report: a window, a program run by hand); -1 while the file
        the client made holds no reading yet. Two reads must agree, so that a reading the
        client is just rewriting is not taken: while they differ, the last agreed reading
        stands in, or, with `fresh`, -1 (ask again). A wait that starts counts from a fresh
        reading: one agreed on many ticks before (at the last wait, for a client that runs
        on without holding for this peer) would end the wait that many ticks early."""
        path = self.args.client_ticks
        if not path:
            return None
        readings = []
        for _ in range(2):
            try:
                with open(path, "rb") as f:
                    readings.append(f.read(32))
            except OSError:
                return None
        text = readings[0].split(b"\n", 1)[0]
        if readings[0] != readings[1] or not text.isdigit():
            return -1 if fresh or self.last_client_clock is None else self.last_client_clock
        self.last_client_clock = int(text)
        return self.last_client_clock

    def note_bytes_read(self):
        """With --client-ticks, <that file>.peer holds the count of the client's bytes read
        so far, written once the steps they let run have run (and so sent what answers
        them at once): a stepped client that waits for it (QCLIENT_LOCKSTEP) then finds
        each answer in its next tick, however slowly this peer runs beside it."""
        if not self.args.client_ticks or self.bytes_read == self.bytes_noted:
            return
        path = self.args.client_ticks + ".peer"
        with open(path + ".new", "w", encoding="ascii") as f:
            f.write("%d\n" % self.bytes_read)
        os.replace(path + ".new", path)
        self.bytes_noted = self.bytes_read

    def note_hold(self, connections):
        """With --client-ticks, <that file>.hold holds the client clock that the earliest
        "wait" in the client's time runs to, and a count of the holds written (empty when no
        connection is in such a wait). It is written after the steps a wait's end let run
        (so after what they sent): a stepped client that reached the clock it names waits
        for the line to change (QCLIENT_LOCKSTEP), so what the script sends after a wait
        comes in the client's tick at the wait's end, however slowly this peer runs."""
        if not self.args.client_ticks:
            return
        targets = [c.hold_target for c in connections if c.open and c.hold_target is not None]
        target = min(targets) if targets else None
        if target == self.hold_noted:
            return
        self.holds_written += 1
        path = self.args.client_ticks + ".hold"
        with open(path + ".new", "w", encoding="ascii") as f:
            f.write("" if target is None else "%d %d\n" % (target, self.holds_written))
        os.replace(path + ".new", path)
        self.hold_noted = target

    def note(self, entry):
        entry = dict(entry)
        entry["t"] = int((time.monotonic() - self.start) * 1000)
        if self.record_file:
            self.record_file.write(json.dumps(entry) + "\n")
            self.record_file.flush()
        if self.args.verbose:
            shown = {k: v for k, v in entry.items() if k != "payload"}
            print(json.dumps(shown), flush=True)

    def serve(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        if self.args.receive_buffer:
            # Inherited by the accepted sockets: a small window, so that a client's sends
            # fill it (and its own send buffer) soon once the peer stops reading.
            listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, self.args.receive_buffer)
        listener.bind((self.args.host, self.args.port))
        listener.listen(4)
        print("PORT %d" % listener.getsockname()[1], flush=True)
        listeners = [listener]
        if self.args.second_host:
            # The server a planned move leads to: another address, the same port.
            second = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            second.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            second.bind((self.args.second_host, listener.getsockname()[1]))
            second.listen(4)
            listeners.append(second)
        connections = []
        served = 0
        timeout = None
        while True:
            readable = listeners + [c.sock for c in connections if c.open and c.reading]
            # Asleep until the client sends or connects, or a script's step is due.
            ready, _, _ = select.select(readable, [], [], timeout)
            now = time.monotonic()
            for accepting in listeners:
                if accepting not in ready:
                    continue
                sock, _ = accepting.accept()
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                conn = Connection(self, sock)
                conn.second = accepting is not listener
                if conn.second:
                    conn.cells = list(self.known_cells) + conn.cells
                connections.append(conn)
                served += 1
                self.note({"event": "connect_second" if conn.second else "connect"})
                if self.args.seed:
                    seed = bytes.fromhex(self.args.seed)
                    conn.send_record(153, bytes([4]) + seed)
                    conn.use_seed(seed)
                if self.args.script_at_connect:
                    conn.start_script()
            for conn in connections:
                if conn.open and conn.sock in ready:
                    try:
                        data = conn.sock.recv(65536)
                    except OSError:
                        data = b""
                    if not data:
                        conn.close()
                        continue
                    self.bytes_read += len(data)
                    conn.on_bytes(data)
            for conn in connections:
                if conn.open:
                    try:
                        conn.run_steps(now)
                    except OSError:
                        conn.close()
            connections = [c for c in connections if c.open]
            self.note_hold(connections)
            self.note_bytes_read()
            if self.args.once and served > 0 and not connections:
                return
            wakes = [w for w in (c.wake_in(time.monotonic()) for c in connections) if w is not None]
            timeout = min(wakes) if wakes else None


def _self_check():
    """A wait in the client's time starts from a reading of the client's clock that two
    reads agree on, never from an older one the peer happens to hold; the records of one
    read are answered as if each had come alone."""
    _check_records_of_one_read()
    _check_steps_due_without_the_client()
    import contextlib

    class Reading:
        def __init__(self, text):
            self.text = text

        def __enter__(self):
            return self

        def __exit__(self, *_):
            return False

        def read(self, _n):
            return self.text

    @contextlib.contextmanager
    def client_writes(*texts):
        # The tick file as the peer's reads find it, one text a read ("open" of this module).
        left = iter(texts)
        globals()["open"] = lambda *_args, **_kw: Reading(next(left))
        try:
            yield
        finally:
            del globals()["open"]  # the built-in again

    server = Server.__new__(Server)
    server.args = argparse.Namespace(client_ticks="ticks")
    server.last_client_clock = 1000  # agreed on at an earlier wait
    # The client rewrites its clock between the two reads, then holds still.
    with client_writes(b"24000\n", b"24020\n", b"24040\n", b"24040\n"):
        assert server.client_clock(fresh=True) == -1  # ask again: no start from 1000
        assert server.client_clock(fresh=True) == 24040
    # Within a wait, the last agreed reading stands in while the reads differ.
    with client_writes(b"24060\n", b"24080\n"):
        assert server.client_clock() == 24040
    # A wait that starts while the reads differ counts from the next agreed reading, not
    # from the one of an earlier wait: 100 ms of the client's time from 24040 hold it until
    # 24140.
    conn = Connection.__new__(Connection)
    conn.server, conn.open, conn.steps, conn.step_index = server, True, [("wait", 100)], 0
    conn.wait_from, conn.hold_target, conn.script_end_noted = None, None, True
    server.last_client_clock = 1000
    for pair, index in (((b"24000\n", b"24020\n"), 0), ((b"24040\n", b"24040\n"), 0),
                        ((b"24120\n", b"24120\n"), 0), ((b"24140\n", b"24140\n"), 1)):
        with client_writes(*pair):
            conn.run_steps(0.0)
        assert conn.step_index == index, (pair, conn.step_index)
    assert conn.wait_from is None


def _check_records_of_one_read():
    """A client running ahead of the peer sends several records between two of its reads.
    The script steps the first one lets run still come before the next one is answered:
    the map event asked for again right after the report the script waited for gets the
    answer the script set after that report, not the one before it."""
    args = argparse.Namespace(keys=None, script=None, second_script=None, record=None, call_table=None,
                              client_ticks=None, verbose=False, role_id=1001, register_answer=None)
    server = Server(args)

    def client_frame(code, body):
        header = server.wire.header_a(0, 0)
        message = bytes([server.wire.subst[code]]) + body
        return server.wire.frame(header + bytes([(len(header) + 1 + len(message)) % 256]) + message)

    rest = struct.pack("<HIH", 0, 1, 0) + bytes([0, 1]) + struct.pack("<I", 0) + bytes([1]) + struct.pack("<HH", 0, 0)
    event_request = client_frame(107, struct.pack("<I", sum(rest)) + rest)
    report = client_frame(111, bytes(15))
    for reads, answers in (([event_request + report + event_request], [[7, 0, 4], []]),
                           ([event_request, report, event_request], [[7, 0, 4], []]),
                           ([event_request + event_request, report], [[7, 0, 4], [7, 0, 4]])):
        conn = Connection(server, None)
        sent = []
        conn.send_record = lambda code, payload, sent=sent: sent.append((code, payload))
        conn.steps = [("answer107", [7, 0, 4]), ("expect", 111, 60000), ("answer107", [])]
        for data in reads:
            conn.run_steps(time.monotonic())
            conn.on_bytes(data)
        conn.run_steps(time.monotonic())
        got = [payload for code, payload in sent if code == 125]
        assert got == [scene_records.answer_payload(0, a) for a in answers], (len(reads), got)
        assert conn.step_index == 3


def _check_steps_due_without_the_client():
    """The peer sleeps until the client sends or a step is due: a wait in wall time and an
    expect that times out still end while the client stays silent (no clock file)."""
    import tempfile
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "script.txt")
        with open(script, "w", encoding="ascii") as f:
            f.write("pause 200\nsend 51 01\nexpect 99 300\nsend 51 02\n")
        args = argparse.Namespace(keys=None, script=script, second_script=None, record=None, call_table=None,
                                  client_ticks=None, verbose=False, role_id=1001, register_answer=None,
                                  host="127.0.0.1", port=0, second_host=None, receive_buffer=0, seed="",
                                  script_at_connect=True, once=True)
        server = Server(args)
        ports = []
        globals()["print"] = lambda line, **_kw: ports.append(int(line.split()[1]))
        try:
            threading.Thread(target=server.serve, daemon=True).start()
            for _ in range(1000):
                if ports:
                    break
                time.sleep(0.01)
        finally:
            del globals()["print"]  # the built-in again
        assert ports, "the peer did not listen"
        client = socket.create_connection(("127.0.0.1", ports[0]), timeout=30)
        got, data = [], b""
        while len(got) < 2:
            try:
                chunk = client.recv(4096)
            except socket.timeout:
                raise AssertionError("the peer slept past its steps: %r" % got) from None
            assert chunk, "the peer closed before both records"
            data += chunk
            while len(data) >= 2 and len(data) >= 2 + int.from_bytes(data[:2], "little"):
                n = int.from_bytes(data[:2], "little")
                record = server.wire.descramble(data[2:2 + n])
                data = data[2 + n:]
                got.append(record[len(SHORT) + 1:])
        client.close()
        assert got == [bytes([51, 1]), bytes([51, 2])], got


def watch_parent():
    """Ends the peer when the process that started it is gone (a test that crashed
    never stops its peer), so no stray server outlives a test run."""
    parent = os.getppid()

    def watch():
        while True:
            time.sleep(0.5)
            if os.getppid() != parent:
                os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def main(argv=None):
    p = argparse.ArgumentParser(description="scripted game server")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--port", type=int, default=0, help="0 picks a free port (printed as PORT <n>)")
    p.add_argument("--keys", help="settings file (default: $QCLIENT_KEYS or config/keys.ini)")
    p.add_argument("--script", help="script file")
    p.add_argument("--second-host", help="also listen on this address at the same port (the server of a planned "
                   "move); its connections run --second-script and their login is checked as a move's")
    p.add_argument("--second-script", help="script file of the second listener's connections")
    p.add_argument("--script-at-connect", action="store_true", help="run the script at connect, not after login")
    p.add_argument("--record", help="append what the client sent to this JSON-lines file")
    p.add_argument("--client-ticks", metavar="FILE",
                   help="the file a headless client writes its clock to after each tick (its QCLIENT_TICK_FILE): "
                        "\"wait\" then counts the client's time, <FILE>.peer gets the count of the "
                        "client's bytes read and <FILE>.hold the client clock a \"wait\" runs to")
    group = p.add_mutually_exclusive_group()
    group.add_argument("--accept", action="store_true", help="accept every login (default)")
    group.add_argument("--refuse", type=int, metavar="REASON", help="refuse every login with this reason")
    group.add_argument("--silent", action="store_true", help="take the connection and never answer the login")
    p.add_argument("--register-answer", type=int, metavar="N",
                   help="answer a registration (1/1) with the login result 0 N; 50 then accepts the login")
    p.add_argument("--seed", default="", help="8 hex digits: send this seed (code 153, sub-code 4) at connect")
    p.add_argument("--login-seed", default="0a0b0c0d", help="8 hex digits: the seed of the accepted login")
    p.add_argument("--token", default="000000000000", help="status token of the accepted login")
    p.add_argument("--role-name", default="demo", help="role name of the accepted login")
    p.add_argument("--role-id", type=int, default=1001, help="own character id of the accepted login")
    p.add_argument("--start-attributes", default="",
                   help="14 hex digits: the seven bytes after the role name of the accepted login (default zeros)")
    p.add_argument("--remainder-tail", default="",
                   help="hex bytes appended to the accepted login after the character id (default none)")
    p.add_argument("--receive-buffer", type=int, default=0, metavar="BYTES",
                   help="receive buffer of the accepted connections (default: the system's)")
    p.add_argument("--once", action="store_true", help="end after the first connection closed")
    p.add_argument("--verbose", action="store_true")
    p.add_argument("--call-table", help="the table file of the client's QCLIENT_CALL_TABLE switch: pack each "
                                        "call here and note whether the client's record is alike (call_table.py)")
    p.add_argument("--parse-record", metavar="HEX", action="append",
                   help="decode one descrambled client record (cell of --seed, else 0,0), print it as "
                        "JSON (code, payload, form_ok) and end; given again, one line per record")
    args = p.parse_args(argv)
    if args.parse_record is not None:
        wire = Wire(read_keys(args.keys or default_keys_path()))
        cells = [wire.session_cell(bytes.fromhex(args.seed))] if args.seed else [(0, 0)]
        for record in args.parse_record:
            parsed = wire.parse_client_record(hex_bytes(record), cells)
            print(json.dumps(None if parsed is None else
                             {"code": parsed[0], "payload": parsed[1].hex(), "form_ok": parsed[2]}))
        return 0
    watch_parent()
    try:
        Server(args).serve()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

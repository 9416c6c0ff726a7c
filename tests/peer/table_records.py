"""The lobby tables' records, checked and answered by the test peer (Python 3, standard
library only), written from the protocol's description and the rules of Go,
independently of the client's code.

Client records (code 152, the sub-code, then bytes):
  80 GoMove: table, seat + 1, colour (1 black, 2 white), column, row
  81 GoPass: table, seat + 1
  82 GoControl: table, seat + 1, kind (0 left, 1 resign, 2 draw, 3 stop, 4 out of time),
     answer (0 request, 1 agree, 2 refuse)
  83 GoReplay: table, 1 yes or 2 no
  60 ChessRequest60: table, piece, from, to, captured piece (0 none)
  110 GoBangMove: table, seat + 1, colour, column, row
  111 GoBangControl: table, seat + 1, kind (0 left, 1 resign, 2 draw, 3 out of time), answer
  112 GoBangReplay: table, 1 yes or 2 no
  113 GoBangFive: table, seat + 1, colour, column, row, direction (0 vertical, 1 rising,
      2 horizontal, 3 falling)
  190 BoardGameReplay: table, 3;  22 TableGameLeave: 5, 0
  (the lobby tables and the map-event puzzles leave with these two, in this order)
The requests of the Chinese chess (60-66), chess-mahjong (183-187) and card tables
  (189-192) and the leave record 190 are noted decoded (decode_four_seat_152 names their
  fields) as {"event": "table_request", "sub": s, ...fields}, or "table_request_bad" with
  the payload's hex for a wrong length or a value no table sends (a chess piece outside
  1-32, a point outside 1-90, a chess-mahjong piece outside 1-14, a card outside 1-52 or
  played twice, an answer outside its choices).
Code 49, sub-code 124 ArcadeGameResult: the control bar's three contest values as LE16,
  then 0 won or 1 lost (the practice assassin run)

Server records (code 184, the sub-code, then the fields):
  100 GoNewGame: first (1 or 2), LE32 points of seat 0, LE32 points of seat 1
  101 GoStonePlaced: seat + 1, colour, column, row, LE16 seconds used
  102 GoStonesCaptured: (column, row) pairs
  103 GoPassed: seat + 1;  104 GoGameEvent: seat + 1, kind, answer;  105 GoGameOver
  106 GoKoPoint: column, row

The mahjong table (game type 3 in its requests):
  Client records 152: the sub-code, 3, the table, then
    41 ready (nothing)          43 flowers: seat, one byte per flower
    44 win: tai, n, n tiles, k, k concealed-kong tiles (k = 0: a single 0), pattern codes
    45 kong on the discard, 46 kong from the hand, 47 pong, 49 discard: one tile
    50 chow: the discard, two hand tiles     51 seat, choice (1 next hand, 2 or 3 leave)
    52 pass: seat                           53 added kong: seat, tile
  Each is noted as {"event": "mahjong_request", "sub", "table", ...fields} (or
  "mahjong_request_bad" for a wrong layout).
  Server records 184 (little-endian int32s):
    51 dice a b c   52 deal: dealer id, wind, int32 0, four scores + 60000, the hand
    53 flowers: seat, n, n given tiles, n flowers   54 result: winner (0 drawn), tai, n codes,
    then per seat k, k triple tiles, m, m single tiles   55/56 kong: 1, seat, tile, replacement
    57 pong: 1, seat, tile   58 draw: 1, seat, tile   59 discarded: 1, seat, tile
    60 chow made: 1, seat, discard, two tiles   61 turn: seat, tiles left
    62 continue: 1 next hand, 2 or 3 end   63 flower replaced: seat, flower, tile
    64 hand scores: four int32 + 60000   65 pass request
  Script lines (read by peer.py), tiles and lists comma-separated:
    mj dice <a> <b> <c>          mj deal <dealer id> <wind> <s1,s2,s3,s4> <tiles>
    mj flowers <seat> <given> <flowers>      mj turn <seat> <left>
    mj draw|discarded|pong <seat> <tile>     mj kong|concealedkong <seat> <tile> <replacement>
    mj chowmade <seat> <discard> <a> <b>     mj continue <v>   mj replaced <seat> <flower> <tile>
    mj scores <c1,c2,c3,c4>   mj pass
    mj result <winner> <tai> <codes> <seat 1> .. <seat 4>, a seat as <triples>/<singles>
    ("-" for an empty list)
  "table_records.py mahjong-hand" prints the demo's scripted hand as such lines.
  110 GoBangNewGame: first, LE32 points of seat 0, LE32 points of seat 1
  111 GoBangStonePlaced: seat + 1, colour, column, row, LE16 seconds used
  112 GoBangWon: seat + 1;  113 GoBangGameEvent: seat + 1, kind, answer (none for kind 5)
  114 GoBangGameOver

Run with "goanswers <seat>:<colour>:<column>:<row> ...", it plays the moves on one board
and prints the referee's answers as peer script lines ("send 184 <hex>"); run bare, it
checks itself.
"""

import struct
import sys

SIZE = 19


def decode_152(payload):
    """(sub-code, fields) of a code-152 record's payload (the bytes after the code)."""
    if not payload:
        raise ValueError("empty 152 record")
    sub = payload[0]
    body = payload[1:]
    names = {80: ("table", "seat", "colour", "column", "row"), 81: ("table", "seat"),
             82: ("table", "seat", "kind", "answer"), 83: ("table", "answer"),
             60: ("table", "piece", "from", "to", "captured"), 190: ("table", "value"),
             110: ("table", "seat", "colour", "column", "row"), 111: ("table", "seat", "kind", "answer"),
             112: ("table", "answer"), 113: ("table", "seat", "colour", "column", "row", "direction"),
             22: ("a", "b")}
    if sub not in names:
        return sub, {"bytes": body}
    fields = names[sub]
    if len(body) != len(fields):
        raise ValueError("record 152/%d holds %d bytes, not %d" % (sub, len(body), len(fields)))
    return sub, dict(zip(fields, body))


MJ_TILE_FIELDS = {45: ("tile",), 46: ("tile",), 47: ("tile",), 49: ("tile",), 50: ("discard", "first", "second"),
                  51: ("seat", "choice"), 52: ("seat",), 53: ("seat", "tile"), 41: ()}


def decode_mahjong(body):
    """(sub-code, fields) of a mahjong request (the 152 payload); ValueError when its
    layout is wrong, None when it is no mahjong request."""
    if len(body) < 3 or body[1] != 3 or not 41 <= body[0] <= 53:
        return None
    sub, table, rest = body[0], body[2], body[3:]
    fields = {"table": table}
    if sub in MJ_TILE_FIELDS:
        names = MJ_TILE_FIELDS[sub]
        if len(rest) != len(names):
            raise ValueError("mahjong request %d holds %d bytes, not %d" % (sub, len(rest), len(names)))
        fields.update(zip(names, rest))
        if sub == 51 and fields["choice"] not in (1, 2, 3):
            raise ValueError("choice %d" % fields["choice"])
    elif sub == 43:
        if len(rest) < 2 or any(not 41 <= t <= 49 for t in rest[1:]):
            raise ValueError("flowers " + rest.hex())
        fields.update(seat=rest[0], flowers=list(rest[1:]))
    elif sub == 44:
        if len(rest) < 3 or len(rest) < 2 + rest[1] + 1:
            raise ValueError("win declaration " + rest.hex())
        tai, n = rest[0], rest[1]
        tiles = list(rest[2:2 + n])
        k = rest[2 + n]
        at = 3 + n
        kongs = list(rest[at:at + k])
        at += k
        if at > len(rest):
            raise ValueError("win declaration " + rest.hex())
        fields.update(tai=tai, tiles=tiles, kongs=kongs, patterns=list(rest[at:]))
    else:
        raise ValueError("mahjong request %d" % sub)
    return sub, fields


# The requests of the Chinese chess, chess-mahjong and card tables (152 sub-codes).
TABLE_SUBS = frozenset([60, 61, 62, 63, 65, 66, 183, 184, 185, 186, 187, 189, 190, 191, 192])


def decode_table_request(body):
    """(sub-code, fields) of a request of the chess, chess-mahjong or card tables (the 152
    payload); ValueError for a wrong layout or a value no table sends, None for another
    sub-code."""
    if not body or body[0] not in TABLE_SUBS:
        return None
    if body[0] == 60:
        sub, fields = decode_152(body)
        if not (1 <= fields["piece"] <= 32 and 1 <= fields["from"] <= 90 and 1 <= fields["to"] <= 90
                and fields["from"] != fields["to"] and 0 <= fields["captured"] <= 32):
            raise ValueError("chess move " + body.hex())
        return sub, fields
    sub, fields = decode_four_seat_152(body)
    answers = {62: (1, 2), 63: (1, 2), 65: (1, 2), 184: range(1, 7), 186: (1, 2), 189: (1, 2), 191: (1, 2)}
    value = fields.get("answer", fields.get("action", fields.get("choice", fields.get("step"))))
    if sub in answers and value not in answers[sub]:
        raise ValueError("record 152/%d value %d" % (sub, value))
    if sub == 185 and not 1 <= fields["piece"] <= 14:
        raise ValueError("chess-mahjong piece %d" % fields["piece"])
    cards = fields.get("cards", [])
    if sub == 190 and (len(set(cards)) != len(cards) or any(not 1 <= c <= 52 for c in cards)):
        raise ValueError("card play " + body.hex())
    if sub == 66 and not (1 <= fields["piece"] <= 32 and 1 <= fields["from"] <= 90 and 1 <= fields["general"] <= 90):
        raise ValueError("check announcement " + body.hex())
    return sub, fields


def check_record(code, body):
    """A note for the client's mahjong requests and the requests of the chess,
    chess-mahjong and card tables ({"event": "table_request", "sub", ...fields}, or
    "table_request_bad" with the payload's hex); None for other records."""
    if code != 152 or not body:
        return None
    try:
        table = decode_table_request(body)
    except ValueError as e:
        return {"event": "table_request_bad", "sub": body[0], "reason": str(e), "payload": body.hex()}
    if table is not None:
        sub, fields = table
        return dict(fields, event="table_request", sub=sub)
    try:
        decoded = decode_mahjong(body)
    except ValueError as e:
        return {"event": "mahjong_request_bad", "sub": body[0], "reason": str(e)}
    if decoded is None:
        return None
    sub, fields = decoded
    return dict(fields, event="mahjong_request", sub=sub)


def mj_tiles(text):
    return [] if text == "-" else [int(t) for t in text.split(",")]


def mj_deal(dealer, wind, scores, tiles):
    return (bytes([52]) + struct.pack("<iBi", dealer, wind, 0) + struct.pack("<4i", *(v + 60000 for v in scores)) +
            bytes(tiles))


def mj_result(winner, tai, codes, seats):
    """54: seats are four (triples, singles) pairs."""
    out = bytes([54, winner, tai, len(codes)]) + bytes(codes)
    for triples, singles in seats:
        out += bytes([len(triples)]) + bytes(triples) + bytes([len(singles)]) + bytes(singles)
    return out


def mahjong_step(words):
    """The 184 payload of one "mj" script line (the words after "mj")."""
    op, a = words[0], words[1:]
    ints = lambda: [int(v) for v in a]  # noqa: E731
    if op == "dice":
        return bytes([51] + ints())
    if op == "deal":
        return mj_deal(int(a[0]), int(a[1]), mj_tiles(a[2]), mj_tiles(a[3]))
    if op == "flowers":
        given, flowers = mj_tiles(a[1]), mj_tiles(a[2])
        return bytes([53, int(a[0]), len(given)] + given + flowers)
    if op == "result":
        seats = [tuple(mj_tiles(part) for part in seat.split("/")) for seat in a[3:7]]
        return mj_result(int(a[0]), int(a[1]), mj_tiles(a[2]), seats)
    simple = {"kong": (55, True), "concealedkong": (56, True), "pong": (57, True), "draw": (58, True),
              "discarded": (59, True), "chowmade": (60, True), "turn": (61, False), "continue": (62, False),
              "replaced": (63, False), "pass": (65, False)}
    if op in simple:
        sub, marked = simple[op]
        return bytes([sub] + ([1] if marked else []) + ints())
    if op == "scores":
        return bytes([64]) + struct.pack("<4i", *(v + 60000 for v in mj_tiles(a[0])))
    raise ValueError("unknown mahjong line: mj " + " ".join(words))


def script_step(line):
    parts = line.split()
    if not parts or parts[0] != "mj":
        return None
    return ("send", 184, mahjong_step(parts[1:]))


# The demo's hand at table 1, with the demo character as the owner in seat 1 and Ann (20)
# dealing from seat 2: the others draw and discard tiles the own hand cannot claim (the
# client passes each at once), seat 3 pongs seat 4's west wind, and Ann wins on her own
# draw. The table opens from the lobby's start (184/39) before these lines.
DEMO_HAND = """\
expect 152.41 60000
mj dice 2 5 6
wait 1500
mj deal 20 1 1200,800,1000,950 1,2,3,11,13,15,17,22,24,26,28,33,35
wait 1500
mj turn 2 55
mj discarded 2 37
wait 1000
mj turn 3 54
mj draw 3 0
mj discarded 3 36
wait 1000
mj turn 4 53
mj draw 4 0
mj discarded 4 31
wait 800
mj pong 3 31
mj discarded 3 34
wait 1000
mj turn 4 52
mj draw 4 0
mj discarded 4 29
wait 1000
mj turn 2 51
mj draw 2 0
wait 800
mj result 2 4 0,1,9,38 -/1,2,3,11,13,15,17,22,24,26,28,33,35 6,7/4,5,6,12,13,14,8,8 31/9,9,19,19,27,27,32,32,12,14 -/5,5,18,18,21,21,25,36,36,37,3,3,7
mj scores -40,120,-40,-40
"""


def mahjong_hand_lines():
    return DEMO_HAND
def decode_four_seat_152(payload):
    """(sub-code, fields) of a request of the four-seat tables and of the chess table's
    control records (the bytes after code 152); None for another sub-code.
      chess-mahjong: 183 t; 184 t action (1 take, 2 draw, 3 leave, 4 win on a discard,
        5 self-drawn win, 6 no claim); 185 t piece; 186 t 1 stop | 2 again; 187 t emote
      cards: 189 t 1 shuffled | 2 dealt; 190 t 1 kind cards... | t 2 pass | t 3 leave |
        t 4 answer | t 5 last card; 191 t 1 leave | 2 again; 192 t emote
      chess: 61 t; 62, 63, 65 t 1|2; 66 t piece from general"""
    if not payload:
        raise ValueError("empty 152 record")
    sub, body = payload[0], payload[1:]
    fixed = {183: ("table",), 184: ("table", "action"), 185: ("table", "piece"), 186: ("table", "choice"),
             187: ("table", "emote"), 189: ("table", "step"), 191: ("table", "choice"), 192: ("table", "emote"),
             61: ("table",), 62: ("table", "answer"), 63: ("table", "answer"), 65: ("table", "answer"),
             66: ("table", "piece", "from", "general")}
    if sub == 190:
        if len(body) < 2:
            raise ValueError("record 152/190 holds %d bytes" % len(body))
        table, what = body[0], body[1]
        if what == 1:
            if not 3 <= len(body) <= 8 or not 1 <= body[2] <= 6:
                raise ValueError("card play 152/190 malformed")
            return sub, {"table": table, "what": 1, "kind": body[2], "cards": list(body[3:])}
        if len(body) != 2 or not 2 <= what <= 5:
            raise ValueError("record 152/190 holds %d bytes" % len(body))
        return sub, {"table": table, "what": what}
    if sub not in fixed:
        return None
    if len(body) != len(fixed[sub]):
        raise ValueError("record 152/%d holds %d bytes, not %d" % (sub, len(body), len(fixed[sub])))
    return sub, dict(zip(fixed[sub], body))


def decode_49(payload):
    """(sub-code, fields) of a code-49 record's payload; sub-code 124 is decoded."""
    if not payload:
        raise ValueError("empty 49 record")
    sub, body = payload[0], payload[1:]
    if sub != 124:
        return sub, {"bytes": body}
    if len(body) != 7:
        raise ValueError("record 49/124 holds %d bytes, not 7" % len(body))
    values = struct.unpack("<3H", body[:6])
    return sub, {"values": list(values), "lost": body[6]}


class GoReferee:
    """A Go board judged by the rules: a stone goes on an empty point; the opponent's
    groups left without liberties are captured; a stone whose own group then has no
    liberty is refused (suicide); a single-stone capture that the other side could
    answer at once by retaking one stone makes the simple ko point."""

    def __init__(self):
        self.board = [[0] * SIZE for _ in range(SIZE)]  # [column][row]
        self.ko = None
        self.captures = {1: 0, 2: 0}

    def neighbours(self, c, r):
        for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if 0 <= c + dc < SIZE and 0 <= r + dr < SIZE:
                yield c + dc, r + dr

    def group(self, c, r):
        colour = self.board[c][r]
        seen, stack, liberties = {(c, r)}, [(c, r)], set()
        while stack:
            p = stack.pop()
            for q in self.neighbours(*p):
                v = self.board[q[0]][q[1]]
                if v == 0:
                    liberties.add(q)
                elif v == colour and q not in seen:
                    seen.add(q)
                    stack.append(q)
        return seen, liberties

    def play(self, colour, c, r):
        """The captured points of a legal stone, or None when the move is refused."""
        if not (0 <= c < SIZE and 0 <= r < SIZE) or self.board[c][r] != 0 or self.ko == (c, r):
            return None
        self.board[c][r] = colour
        other = 3 - colour
        captured = []
        for q in self.neighbours(c, r):
            if self.board[q[0]][q[1]] == other:
                stones, liberties = self.group(*q)
                if not liberties:
                    for s in stones:
                        self.board[s[0]][s[1]] = 0
                    captured.extend(sorted(stones))
        _, own_liberties = self.group(c, r)
        if not own_liberties:
            self.board[c][r] = 0  # suicide: refused, nothing changes
            return None
        self.ko = None
        if len(captured) == 1:
            stones, liberties = self.group(c, r)
            if len(stones) == 1 and len(liberties) == 1:
                self.ko = captured[0]
        self.captures[colour] += len(captured)
        return captured

    def answer(self, seat, colour, c, r, seconds=1):
        """The 184 payloads that answer a legal move: 101, then 102 when stones were
        captured, then 106 when a ko point arose. Empty when the move is refused."""
        captured = self.play(colour, c, r)
        if captured is None:
            return []
        out = [bytes([101, seat, colour, c, r]) + struct.pack("<H", seconds)]
        if captured:
            out.append(bytes([102]) + bytes(b for p in captured for b in p))
        if self.ko is not None:
            out.append(bytes([106, self.ko[0], self.ko[1]]))
        return out


def go_new_game(first=1, points0=0, points1=0):
    return bytes([100, first]) + struct.pack("<ii", points0, points1)


def go_answer_lines(moves):
    """Peer script lines answering moves "<seat>:<colour>:<column>:<row>" played in turn
    on one board; a refused move answers nothing."""
    referee = GoReferee()
    lines = []
    for move in moves:
        seat, colour, column, row = (int(v) for v in move.split(":"))
        for payload in referee.answer(seat, colour, column, row):
            lines.append("send 184 " + payload.hex())
    return lines


def _self_check():
    # The rules on a few boards: a capture in the corner, the ko that follows, suicide.
    g = GoReferee()
    assert g.answer(1, 1, 1, 0) and g.answer(2, 2, 0, 0)
    out = g.answer(1, 1, 0, 1)  # white at (0, 0) loses its last liberty
    assert out[1] == bytes([102, 0, 0]), out
    g = GoReferee()
    for colour, c, r in ((1, 1, 0), (1, 0, 1), (1, 2, 1), (2, 2, 0), (2, 3, 1), (2, 2, 2), (1, 1, 2)):
        assert g.play(colour, c, r) is not None
    assert g.play(2, 1, 1) == [(2, 1)] and g.ko == (2, 1)
    assert g.play(1, 2, 1) is None  # the ko point is refused
    g = GoReferee()
    for colour, c, r in ((2, 1, 0), (2, 0, 1)):
        g.play(colour, c, r)
    assert g.play(1, 0, 0) is None  # suicide
    assert decode_152(bytes([80, 1, 1, 1, 3, 3])) == (80, {"table": 1, "seat": 1, "colour": 1, "column": 3, "row": 3})
    assert decode_152(bytes([190, 0, 3])) == (190, {"table": 0, "value": 3})
    assert decode_152(bytes([22, 5, 0])) == (22, {"a": 5, "b": 0})
    assert decode_49(bytes([124, 1, 0, 2, 0, 3, 0, 1])) == (124, {"values": [1, 2, 3], "lost": 1})
    # The mahjong requests, a win declaration with and without concealed kongs.
    assert decode_mahjong(bytes([49, 3, 1, 5])) == (49, {"table": 1, "tile": 5})
    assert decode_mahjong(bytes([44, 3, 1, 9, 2, 5, 5, 0, 1, 38])) == (
        44, {"table": 1, "tai": 9, "tiles": [5, 5], "kongs": [], "patterns": [1, 38]})
    assert decode_mahjong(bytes([44, 3, 1, 9, 1, 5, 2, 7, 8, 27])) == (
        44, {"table": 1, "tai": 9, "tiles": [5], "kongs": [7, 8], "patterns": [27]})
    assert check_record(152, bytes([50, 3, 1, 5, 4]))["event"] == "mahjong_request_bad"
    assert check_record(152, bytes([22, 3, 1])) is None
    for line in DEMO_HAND.splitlines():
        if line.startswith("mj "):
            script_step(line)
    assert mahjong_step(["deal", "20", "1", "0,0,0,0", "1,2"])[:10] == bytes([52, 20, 0, 0, 0, 1, 0, 0, 0, 0])
    assert decode_152(bytes([113, 3, 1, 1, 4, 4, 0]))[1]["direction"] == 0
    assert decode_four_seat_152(bytes([190, 4, 1, 2, 5, 18])) == (190, {"table": 4, "what": 1, "kind": 2,
                                                                    "cards": [5, 18]})
    assert decode_four_seat_152(bytes([190, 4, 4])) == (190, {"table": 4, "what": 4})
    assert decode_four_seat_152(bytes([184, 9, 6])) == (184, {"table": 9, "action": 6})
    assert decode_four_seat_152(bytes([80, 1])) is None
    # The tables' requests as the peer notes them: a chess move, a check, a chess-mahjong
    # discard, a card play; wrong lengths and values no table sends are bad; other
    # requests (Go, the lobby, mahjong) are not the tables'.
    assert check_record(152, bytes([60, 1, 26, 28, 37, 0])) == {
        "event": "table_request", "sub": 60, "table": 1, "piece": 26, "from": 28, "to": 37, "captured": 0}
    assert check_record(152, bytes([66, 1, 26, 37, 86]))["general"] == 86
    assert check_record(152, bytes([185, 2, 14])) == {"event": "table_request", "sub": 185, "table": 2, "piece": 14}
    assert check_record(152, bytes([190, 3, 1, 2, 4, 17])) == {
        "event": "table_request", "sub": 190, "table": 3, "what": 1, "kind": 2, "cards": [4, 17]}
    for bad in ([60, 1, 26, 28, 37], [60, 1, 33, 28, 37, 0], [60, 1, 26, 28, 28, 0], [60, 1, 26, 28, 91, 0],
                [62, 1, 3], [184, 1, 7], [185, 1], [185, 1, 15], [190, 1, 1], [190, 1, 1, 7, 3],
                [190, 1, 1, 2, 3, 3], [190, 1, 1, 1, 53], [191, 1, 0]):
        assert check_record(152, bytes(bad))["event"] == "table_request_bad", bad
    for other in ([80, 1, 1, 1, 3, 3], [182, 1, 2, 1], [22, 5, 0]):
        assert check_record(152, bytes(other)) is None, other
    assert check_record(152, bytes([49, 3, 1, 5]))["event"] == "mahjong_request"
    # Black in the middle of four white stones is taken by the fourth.
    lines = go_answer_lines(["1:1:3:3", "2:2:2:3", "2:2:4:3", "2:2:3:2", "2:2:3:4"])
    assert lines[-1] == "send 184 660303", lines
    print("ok")


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "goanswers":
        print("\n".join(go_answer_lines(sys.argv[2:])))
    elif sys.argv[1:] == ["mahjong-hand"]:
        sys.stdout.write(mahjong_hand_lines())
    else:
        _self_check()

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
Code 49, sub-code 124 ArcadeGameResult: the control bar's three contest values as LE16,
  then 0 won or 1 lost (the practice assassin run)

Server records (code 184, the sub-code, then the fields):
  100 GoNewGame: first (1 or 2), LE32 points of seat 0, LE32 points of seat 1
  101 GoStonePlaced: seat + 1, colour, column, row, LE16 seconds used
  102 GoStonesCaptured: (column, row) pairs
  103 GoPassed: seat + 1;  104 GoGameEvent: seat + 1, kind, answer;  105 GoGameOver
  106 GoKoPoint: column, row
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
    assert decode_152(bytes([113, 3, 1, 1, 4, 4, 0]))[1]["direction"] == 0
    assert decode_four_seat_152(bytes([190, 4, 1, 2, 5, 18])) == (190, {"table": 4, "what": 1, "kind": 2,
                                                                    "cards": [5, 18]})
    assert decode_four_seat_152(bytes([190, 4, 4])) == (190, {"table": 4, "what": 4})
    assert decode_four_seat_152(bytes([184, 9, 6])) == (184, {"table": 9, "action": 6})
    assert decode_four_seat_152(bytes([80, 1])) is None
    # Black in the middle of four white stones is taken by the fourth.
    lines = go_answer_lines(["1:1:3:3", "2:2:2:3", "2:2:4:3", "2:2:3:2", "2:2:3:4"])
    assert lines[-1] == "send 184 660303", lines
    print("ok")


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "goanswers":
        print("\n".join(go_answer_lines(sys.argv[2:])))
    else:
        _self_check()

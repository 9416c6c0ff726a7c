"""Records of the map entry, chat notices and battle start, for the test peer.

Written from the protocol's description, independently of the client's code.
"""


def enter_map_payload(map_id, x, y, direction):
    """EnterMap (code 8): int16 map, int16 x, int16 y, byte direction."""
    return (map_id.to_bytes(2, "little") + x.to_bytes(2, "little") + y.to_bytes(2, "little")
            + bytes([direction & 0xFF]))


def notice_payload(sub_code, text):
    """A notice (code 20): the sub-code, then the text in GBK."""
    return bytes([sub_code]) + text.encode("gbk")


def session_values_payload(a, b, c=None):
    """SessionValues (code 20, sub-code 4): int32 A, int32 B, optionally int32 C."""
    out = bytes([4]) + a.to_bytes(4, "little", signed=True) + b.to_bytes(4, "little", signed=True)
    if c is not None:
        out += c.to_bytes(4, "little", signed=True)
    return out


def battle_start_payload(kind=1, a=0, f=0, b7=0, b8=0, t=0, b10=0, b11=0, q=0, r=0, w=0, x=0, cut=None):
    """BattleStart (code 209): 24 bytes; `cut` keeps only that many."""
    out = (kind.to_bytes(2, "little") + a.to_bytes(4, "little", signed=True) + bytes([f, b7, b8, t, b10, b11])
           + q.to_bytes(4, "little", signed=True) + r.to_bytes(4, "little", signed=True)
           + w.to_bytes(2, "little") + x.to_bytes(2, "little"))
    assert len(out) == 24
    return out if cut is None else out[:cut]


def script_step(line):
    """The script lines of this module: None when the line is not one of them.

      entermap <map> <x> <y> <direction>   code 8
      mapready                             code 49
      notice <sub-code> <text>             code 20
      battlestart <bytes>                  code 209 cut to <bytes> (24 is whole)
    """
    a = line.split(None, 2)
    op = a[0]
    if op == "entermap":
        v = [int(n) for n in line.split()[1:5]]
        return ("send", 8, enter_map_payload(*v))
    if op == "mapready":
        return ("send", 49, b"")
    if op == "notice":
        return ("send", 20, notice_payload(int(a[1]), a[2] if len(a) > 2 else ""))
    if op == "battlestart":
        return ("send", 209, battle_start_payload(cut=int(a[1])))
    return None

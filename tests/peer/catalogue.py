"""The table of every message the client sends with codes 1 to 199, written from the
message layouts independently of the client's C++ builders, and a checker that the peer
runs on every received record.

Each row: code, sub-code ("-" for none, or a comma list), name, then the fields after the
code and sub-code bytes as tokens:
  B byte, H int16, I int32, Q int64, F flagged int32 (flag byte 1/0, then 4 bytes),
  s short string (length byte), S string (2-byte length), T text to the end,
  L item-link block (count byte, 5 bytes per link), C check byte, N sequence value (int32),
  =k the fixed byte k, ?x an optional last field x, R(...) a group repeated to the end,
  cR(...) a count byte and that many groups, Pn exactly n raw bytes, Z a byte sum (int32)
  of everything after it.
A record matches when one row of its code parses it exactly to its last byte and, once
the session's seed is known, its check byte is the one its selector picks (see below).
"""

import struct

ROWS = r"""
1 0 LoginRequest: S S S
2 1,2,4,5,6,11,13 ChatChannelSay: L T
2 255 ClientAddressReport: T
3 - WhisperSay: I L T
4 - ChatNearbySay: L T
4 255 ChatFriendsSay: cR(I) L T
5 - Code5Request:
6 - MoveRequest: H H H H H C ?=2
7 1 ScenePositionReport: H H B C
7 2 SceneObjectReport: H H B R(I H H)
8 - SceneJumpRequest: N H H H B C ?=1
9 - NpcServiceRequest: H N C
10 - ShopTextRequest: T
11 - ItemUseRequest: H H B B N C I
13 - ItemDropRequest: H H B H H R(H H B H H)
15 - GroundItemPickUp: H H B H H C
17 - TargetTextCommand: I B R(I)
18 3 SceneLoadedNotice:
19 - NicknameChange: T
20 - ChangePasswordRequest: S S S
21 - EquipItemRequest: B H H B
22 - UnequipItemRequest: B
24 - ClientCheckReport: I C I I
25 - EnterGameRequest: B T
26 - ServerValueEcho: I
27 - SkillWorkRequest: H N C H H B
28 1 TradeInvite: =1 I
28 1 TradeAction: =2 B
28 1 TradeItemSet: =3 B =4 =0 H H B B
28 1 TradeMoneySet: =4 I
32 - CreateRoleRequest: B T
33 0,1 BankMoney: I N C
33 2 BankMoneyTransfer: I N C T
34 0,1 BankItem: H H B H N C
35 - BankOpenRequest:
36 2 StallViewRequest:
36 5 WindowOpenNotice: B
36 - DisplayOptionsReport: R(B B)
37 - FriendAddRequest: I
38 - PartyTextRequest: T
39 - Code39Request:
40 - PartyInviteById: I
41 - PartyLeaveRequest:
42 - ChatChannelSettings: R(B B)
43 - Code43Request:
44 - PartyInviteByName: I
45 0,1 PartyInviteReply: I
46 - TargetPositionReport: I H H ?P8
47 - NpcPositionReport: N H B C R(I H H)
48 - ActionRequest: I B B B B B B I I H H N C
49 1,2 PointsRequest: I
49 131 SelfTrainRequest: H
49 114 WeaponPowerAdd: H H
49 152 BattleComboToggle:
49 140 ItemImageRequest:
49 175 RefineRequest: B
49 175 RefineRequestChoice: B B
49 170 ConfessionBoardRequest: B
49 170 ConfessionPost: =2 B
49 170 ConfessionCheer: =5 I
50 - ShopSellText: T
51 1 DeleteRoleRequest: s T
52 - ShopCloseRequest:
53 - ShopBuyRequest: B H H B B I C
54 - AuctionBidPlace: B I C
55 255 MailSend: T
56 - BirdMessageRequest:
58 - ListBoxChoice: T
59 - Code59Request:
60 - WorkItemRequest: H H B N C
61 - BodyguardHire: s H H B B
62 - BodyguardDismiss:
63 - BodyguardGiveItems: C T
64 2,3,4,5,6 BodyguardCommand:
65 - BodyguardWorkItem: H H B N C
66 - MailListChoice: T
67 * BankPoints: I N C
68 - OrgInvite: I
69 - OrgCreate: T
70 - OrgRuleSet: T
71 - OrgLeaderHandOver: I
72 - OrgRankSet: I B T
73 1,2 OrgInfoRequest: I
77 - OrgTitleSet: I T
78 - OrgRecruit: I
79 0,1 OrgJoinReply: I
79 2 OrgDisband: T
79 4 OrgMergeRequest: T
79 5 OrgMergeAccept: I T
79 6 OrgMergeRefuse: I
79 7 OrgExpelConfirm:
80 - OrgExpelMember: I T
81 1,2,3,4 OrgView:
82 1,2 OrgList:
83 - InnerPowerSet: B
84 - OrgMailAllRequest:
85 - OrgMailAllSend: T
86 * BillboardRequest:
87 1,2,3,4,5,6 SceneRequest87: N C
88 - SecondPasswordRequest: S S
90 - WorkStart: N B B B H H B C
91 - WorkChoice: B H
92 - WorkDetail: N B B H H B C
93 - SceneChangeRequest: H H H B N C
94 - WugonStudyRequest: H H H N C
95 - EffectRequest: H H B
96 - BookRead: H H B
97 * WugonSelect: H
98 * PowerUse: N C ?I
99 - WugonDrill: H B N C H
100 - BountyPost: s I
101 - BountyLicenceRequest:
102 - CommandText102: I
103 - RoleListRequest: N s s
104 - CommandText104: I
106 - RoleRecoverRequest: B s s T
107 - EventPackRequest: Z H N H C F cR(H) R(H)
109 - StageOptions: cR(I)
110 - SceneRequest110: N B B C
111 - EventEffectRequest: Z H N H C H
112 1 WugonPointsSpend: N
113 - ItemStoreRequest: H H B
114 - Code114Request:
115 - GmCommand: I B T
116 * DataChecksumReport: T
117 - PlayerQuery: I
118 * NewRoleOption:
119 - Code119Request:
120 - PrepaidCardRecharge: S S B
121 - ReferrerIdReport: I I
122 - MapRequest:
125 0,1,2 Dice:
126 - DiceBet: T
127 * StageRequest127:
127 2 MonthlyFeeConvert: =3
132 - LotteryBuy: B B B
133 - Code133Request:
135 1,5 MultiDiceStake: I
135 2,3,4 MultiDiceRequest:
128 - FlowerGive: H =200 =0 =0 I
130 - HunterRequest130: H R(H)
131 - HunterRequest131: H R(H)
136 1,2,3,4,5 OrgWarRequest: T
137 1,2,3,4 OrgWarAnswer: B T
138 1,9,13,15,18,19 WeddingRequest:
138 2 WeddingBook: I
138 3,8 WeddingGiftList: H H B H H B H H B
138 4 WeddingInvite: s R(s)
138 6,11,14 WeddingTarget: I
138 7,12 WeddingAnswer: I B
138 10 WeddingItemUse: H H B
138 16 IntroducerSet: I
138 17 IntroducerChoice: B
139 1 PrisonListRequest: H
139 2 PrisonerRescue: H I
139 3 SectEnemyCatch: I
140 - Code140Request:
141 - RebirthAttributesSet: B B B B B B B ?B
142 1,5 Firework: H H B I I B B C cR(I)
142 2 FireworkText: H H B I I B B C cR(I) T
143 - NpcPick143: I
144 1 RoleRequest144a: I
144 2 RoleRequest144b: I B
144 3,4 RoleRequest144c:
145 - AppearanceChange: B B N C ?B
146 1 OrgManagerRequest1: B
146 2 OrgBid: B Q
147 1,7 HqRequest:
147 2,9,10,13,14,15 HqText: T
147 3 HqCraftRequest: H N C
147 4,6 HqWord: H
147 5,8 HqWordText: H T
147 11,12 HqToggleText: B T
148 1,3,12,23 CommonInt: I
148 2 PairTrainAnswer: I B
148 10,15 CommonByte: B
148 14,17,18 CommonText: T
148 16 QuizStitchGuess: B T
148 4,5,6,7,8,9,11,13,19,20,21,22 CommonPlain:
149 * Code149Request: H
150 2 RankTitleRequest: I
150 3 GmRoleRequest: H
150 4,5,6,7,8,9,10,11,12,13 LanternRequest: T
150 201 WeaponPowerUpgrade: H H B
151 1 MercenaryHire: B T
151 2,3,9,10,14,16,17,19,20,25,26,33,34,35,41,44,46 PetPlain:
151 4,5,6,11,12,22 PetByte: B
151 4 MercenaryRequest4b: =2 H T
151 7 PetBuy: =1 B
151 7 PetBuyClaim: =2
151 8,18,27,28,29,40,42 PetText: T
151 13,15 PetWord: H
151 21,24,31,32 PetInt: I
151 23 PetTradeItem: B T
151 30 PetLifeSkillGive: B T
151 43 DevilMove: H H B
151 45 BattleComboAction: T
152 4,5,6 MiscPlain:
152 2,3,8,9,10,11,12,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29 MiscPayload: T
152 90,91,92,93,94,95,96,97,98,99,100,101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118,119,120,121,122,123,124,125,126,127,128,129,130,131,132,133,134,135,136,137,138,139,140,141,142,143,144,145,146,147,148,149,150,151,152,153,154,155,156,157,158,159,160,161,162,163 MiscPayload: T
152 171,172,173,174,175,177,178,179,180,181,182,183,184,185,186,187,188,189,190,191,192,193 MiscPayload: T
152 1 SkyLanternGive: I H T
152 13 SelfCastrationConfirm: s s
152 41 MahjongRequest41: =3 B
152 43,44,45,46,47,48,49,50,51,52,53 MahjongRequest: =3 B T
152 60 ChineseChessMove: B B B B B
152 61 ChineseChessRequest61: B
152 62,63,65 ChineseChessRequest: B B
152 66 ChineseChessRequest66: T
152 80 GoMove: B B B B B
152 81 GoRequest81: B B
152 82 GoRequest82: B B B B
152 83 GoResult: B B
152 110 GoBangMove: B B B B B
152 111 GoBangRequest111: B B B B
152 112 GoBangResult: B B
152 113 GoBangRequest113: B B B B B B
152 170 StudyRequest170:
152 176 ChildRequest176: T
153 * FactionCommand: T
153 18 WugonLearn: I H H N C
154 - NpcPick154: I
155 * ContestRequest: T
156 * ShipRequest: T
157 * HomeRequest: T
158 1,25 LandBuy: H B
158 2 MercenaryStation: H B B
158 3,6,7,13,16,20,24,28,29,33,34,35,36,37,38,40,42,44,47,50,52,53,56,57,61,64,70,72,77,86 Plain158:
158 8 HouseRequest8: B
158 10,18,19,22,39,48,51,54,55,59,60,63,85 Byte158: B
158 4,5,9,11,15,17,21,26,30,31,32,41,45,46,49,67,68,69,71,73,74,80,82,88,89,87 Text158: T
158 12 TradeAnswerSet: H I I B
158 23 ChandleryBuy: T
158 27 TradeAnswerSet27: H B I T
158 43 ExpressAuthorise: B T
158 58 CursorPick58: I
158 62 WishWrite: B T
158 65,66 JewelBox: T
158 75 FormRequest75: B H
158 78 StoneMakerSet: H H T
158 79 FormText79: H
158 81 ItemUseLimited: H H B
158 83,84 BookCombine: H T
159 * MallRequest: T
159 7 HorseMove: H H H H
160 * StallRequest: T
160 4,32 AdvancedWork: N B B H H H B C
161 * FactionRequest: T
162 1,7,8,9 WordPlain:
162 2 GiftChange: T
162 3 WordChoose: B
162 5 ColourBallCardAnswer: I B
162 6 WordChange: R(B H)
162 11 WordMoneySet: I
162 21 NumberLotteryBuySix: P6
162 22 NumberLotteryBuyCount: H
162 23 NumberLotteryBuyMulti: P49
162 24 NumberLotteryBuyPreferred: P53
162 25 NumberLotteryBuyGroups: P98
162 26 NumberGiftRequest: H H
162 27,29 NumberGift: H
163 * PersonalRequest: T
164 * ChildRequest: T
165 * ConvertRequest: T
166 * SeaZoneRequest: T
170 - KeepAlive:
199 3 GuestMail: T
199 4 ChatGuestSay: T
18 - ServerCheckReply18: B
22 - ServerCheckReply22: B
31 - ServerCheckReply31: I
38 - ServerCheckWordReply: P8
49 9 QuizAnswer: B
49 60 IntroducerName: T
49 136 LabaSpin:
49 183 LabaRequest183:
162 50 LabaTicketSpin: H
49 195 ItemWindowRequest195:
83 - ServerCheckReply83: B
193 7 DuelTicketAnswer: =2 I H
193 7 DuelTicketInvite: =1 I
193 8 MonthCardTopUp: S S B
193 5 QrRefreshRequest:
193 6 PrizeListRequest: =1
193 6 MallCatalogueRequest: =2
193 4 DayLoginRewardClaim: =2
193 3 HelperComposeRequest: =3 I H N C
"""


def _tokens(text):
    """Splits a field list into tokens, keeping R(...) and cR(...) groups whole."""
    out, i, text = [], 0, text.strip()
    while i < len(text):
        if text[i] == " ":
            i += 1
            continue
        j = i
        if text.startswith("R(", i) or text.startswith("cR(", i):
            j = text.index(")", i) + 1
        else:
            while j < len(text) and text[j] != " ":
                j += 1
        out.append(text[i:j])
        i = j
    return out


def load_rows():
    rows = {}
    for line in ROWS.strip().splitlines():
        head, fields = line.split(":", 1)
        code, sub, name = head.split()
        subs = None if sub == "-" else ("*" if sub == "*" else [int(x) for x in sub.split(",")])
        rows.setdefault(int(code), []).append((subs, name, _tokens(fields)))
    return rows


class _Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("short")
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def left(self):
        return len(self.data) - self.pos


_WIDTH = {"B": 1, "H": 2, "I": 4, "Q": 8, "C": 1}


def _field(r, tok, seqs):
    """Reads one field; returns its value (an int, bytes for texts, a list for groups,
    None for fixed bytes and byte sums)."""
    if tok in ("B", "C"):
        return r.take(1)[0]
    if tok == "H":
        return struct.unpack("<H", r.take(2))[0]
    if tok == "I":
        return struct.unpack("<i", r.take(4))[0]
    if tok == "Q":
        return struct.unpack("<q", r.take(8))[0]
    if tok == "N":
        value = struct.unpack("<i", r.take(4))[0]
        seqs.append(value)
        return value
    if tok == "F":
        flag = r.take(1)[0]
        value = struct.unpack("<i", r.take(4))[0]
        if flag not in (0, 1) or (flag == 0) != (value < 0):
            raise ValueError("flag")
        return value
    if tok == "s":
        return r.take(r.take(1)[0])
    if tok == "S":
        return r.take(struct.unpack("<H", r.take(2))[0])
    if tok == "T":
        return r.take(r.left())
    if tok == "L":
        return r.take(5 * r.take(1)[0])
    if tok == "Z":
        total = struct.unpack("<I", r.take(4))[0]
        if total != sum(r.data[r.pos:]) & 0xFFFFFFFF:
            raise ValueError("byte sum")
        return None
    if tok.startswith("="):
        if r.take(1)[0] != int(tok[1:]):
            raise ValueError("fixed")
        return None
    if tok.startswith("P"):
        return r.take(int(tok[1:]))
    if tok.startswith("R("):
        group, out = tok[2:-1].split(), []
        while r.left():
            out.append([_field(r, t, seqs) for t in group])
        return out
    if tok.startswith("cR("):
        group = tok[3:-1].split()
        return [[_field(r, t, seqs) for t in group] for _ in range(r.take(1)[0])]
    raise ValueError("token " + tok)


def parse_fields(tokens, body):
    """(sequence values, field values in token order) when `body` parses exactly, else
    None; an optional field that is absent has the value None."""
    r, seqs, values = _Reader(body), [], []
    try:
        for tok in tokens:
            if tok.startswith("?"):
                values.append(_field(r, tok[1:], seqs) if r.left() else None)
            else:
                values.append(_field(r, tok, seqs))
    except (ValueError, IndexError, struct.error):
        return None
    return (seqs, values) if r.left() == 0 else None


def parse(tokens, body):
    """Returns the sequence values when `body` parses exactly, else None."""
    parsed = parse_fields(tokens, body)
    return None if parsed is None else parsed[0]


# ---- check bytes -------------------------------------------------------------------
#
# A message's check byte is one of the session's twelve check bytes: (selector + the
# message's own offset, "check_offset_<name>" of the settings file) modulo the session's
# check divisor picks it; a remainder of 12 or more, or a negative sum, gives 0. The
# session's values come from the 4-byte seed s: x = s XOR wire_seed_mix, divisor
# 12 + (x >> 24) mod 4, check values k = 0..4 from (x >> 5k) & 0xFFFF and the whole value
# x XOR (x >> 13); bytes 0, 2, 3 and 4 add one byte of the high half of the own
# character's 8-byte value (0 while the client keeps none).
#
# The selectors, per row name: (offset name, selector of (sub-code, field values)). The
# field values are those of the row's tokens in order (after the code and sub-code).
# A row with a check byte but no entry here (the layouts name no selector for it) is
# held to the weaker rule that its byte is 0 or one of the session's check bytes.

def _action_selector(sub, v):
    # The target id is sent as 0 when p10 is not 0 while the check byte is made from the
    # real one, which the record no longer holds.
    if v[9] != 0:
        return None
    return v[0] + v[1] - v[2] + 2 * v[4] + v[11]


SELECTORS = {
    "MoveRequest": ("MoveRequest", lambda sub, v: v[2] + v[3]),
    "ScenePositionReport": ("ScenePositionReport", lambda sub, v: v[0] + v[1]),
    "SceneJumpRequest": ("SceneJumpRequest", lambda sub, v: v[2] + v[3] + v[0]),
    "NpcServiceRequest": ("NpcServiceRequest", lambda sub, v: v[1] - v[0]),
    "ItemUseRequest": ("ItemUseRequest", lambda sub, v: v[3] + v[0] + v[4]),
    "GroundItemPickUp": ("GroundItemPickUp", lambda sub, v: v[0] + v[3] + v[4]),
    "SkillWorkRequest": ("SkillWorkRequest", lambda sub, v: 11 * v[0] + v[1]),
    "BankMoney": ("BankMoney", lambda sub, v: v[1] + v[0] - sub),
    "BankMoneyTransfer": ("BankMoney", lambda sub, v: v[1] + v[0] - sub),
    "BankItem": ("BankItem", lambda sub, v: v[4] + v[3] - sub),
    "NpcPositionReport": ("NpcPositionReport", lambda sub, v: v[1] + v[2] + v[0]),
    "ActionRequest": ("ActionRequest", _action_selector),
    "ShopBuyRequest": ("ShopBuyRequest", lambda sub, v: v[4] + v[5]),
    "AuctionBidPlace": ("AuctionBidPlace", lambda sub, v: v[0] + v[1]),
    "WorkItemRequest": ("WorkItemRequest", lambda sub, v: v[0] + v[3]),
    "BodyguardGiveItems": ("BodyguardGiveItems", lambda sub, v: len(v[1])),
    "BodyguardWorkItem": ("BodyguardWorkItem", lambda sub, v: v[0] + v[3]),
    "BankPoints": ("BankPoints", lambda sub, v: v[0] - sub + v[1]),
    "WorkStart": ("WorkStart", lambda sub, v: v[2] + v[3] - v[1] + v[0]),
    "WorkDetail": ("WorkDetail", lambda sub, v: v[1] + v[2] + v[0]),
    "SceneChangeRequest": ("SceneChangeRequest", lambda sub, v: v[1] + 2 * v[2] + v[4]),
    "WugonStudyRequest": ("WugonStudyRequest", lambda sub, v: v[0] - v[1] + v[3]),
    "PowerUse": ("PowerUse", lambda sub, v: v[0] - sub),
    "WugonDrill": ("WugonDrill", lambda sub, v: v[0] + v[1] + v[2]),
    "SceneRequest110": ("SceneRequest110", lambda sub, v: v[2] - v[1] + v[0]),
}
# Code 87's two scene requests: the selector is the sequence value.
SCENE_REQUEST_87 = {1: "SceneRequest1", 2: "SceneRequest2"}


def session_check_bytes(seed, keys, role=0):
    """(divisor, the twelve check bytes) of the session with the 4-byte `seed` and the
    own character's 8-byte value `role`."""
    x = (int.from_bytes(seed[:4], "little") ^ int(keys["wire_seed_mix"])) & 0xFFFFFFFF
    divisor = 12 + (x >> 24) % 4
    moduli = [int(v) for v in keys["wire_check_moduli"].split(",")]
    scale = int(keys["wire_check_scale"])
    whole = [(x >> (5 * k)) & 0xFFFF for k in range(5)]
    high = [(role >> (32 + 8 * k)) & 0xFF for k in range(4)]
    b = [0] * 12
    b[0] = (whole[0] + high[0]) % moduli[0]
    b[1] = whole[1] % moduli[1]
    b[2] = (whole[2] // scale + high[1]) % moduli[2]
    b[3] = (whole[3] + high[2]) % moduli[3]
    b[4] = (whole[4] + high[3]) % moduli[4]
    b[5] = (x ^ (x >> 13)) % moduli[5]
    b[6] = (b[0] * b[1] + b[2]) % moduli[6]
    b[7] = (b[3] + b[4] + b[5]) % moduli[7]
    b[8] = (b[1] * b[2] + b[3]) % moduli[8]
    b[9] = (b[0] + b[2] + b[4]) % moduli[9]
    b[10] = (b[4] * b[5] + b[0]) % moduli[10]
    b[11] = (b[1] + b[3] + b[5]) % moduli[11]
    return divisor, b


class Session:
    """The check-byte side of one session: its divisor, bytes and the offsets."""

    def __init__(self, seed, keys, role=0):
        self.divisor, self.bytes = session_check_bytes(seed, keys, role)
        self.keys = keys

    def check_byte(self, offset_name, selector):
        total = selector + int(self.keys["check_offset_" + offset_name])
        if total < 0:
            return 0
        r = total % self.divisor
        return self.bytes[r] if r < 12 else 0

    def expected(self, name, sub, tokens, values):
        """The check byte the row's message must carry; -1 where only the weaker rule
        holds (0 or one of the session's bytes)."""
        if name == "ClientCheckReport":
            return self.bytes[1]
        if name == "SceneRequest87" and sub in SCENE_REQUEST_87:
            return self.check_byte(SCENE_REQUEST_87[sub], values[0])
        entry = SELECTORS.get(name)
        if entry is None:
            return -1
        selector = entry[1](sub, values)
        return -1 if selector is None else self.check_byte(entry[0], selector)

    def verify(self, name, sub, tokens, values):
        """True when the row's check byte (if any) is right."""
        if "C" not in tokens:
            return True
        got = values[tokens.index("C")]
        want = self.expected(name, sub, tokens, values)
        if want < 0:
            return got == 0 or got in self.bytes
        return got == want


class Checker:
    """Checks each record against its rows, the sequence values' growth and, once the
    session's seed is known (`session`), the check bytes."""

    def __init__(self, extra=None):
        self.rows = load_rows()
        self.extra = set(extra or ())  # whole records the table accepts as they are
        self.last_seq = None
        self.session = None  # a Session once the seed is known

    def check(self, code, body):
        """Returns None for a match, else (kind, names tried)."""
        if bytes([code]) + body in self.extra:
            return None
        rows = self.rows.get(code)
        if rows is None:
            return ("unknown", [])
        tried, fault = [], None
        for subs, name, tokens in rows:
            if subs is None:
                rest, sub = body, None
            else:
                if not body or (subs != "*" and body[0] not in subs):
                    continue
                rest, sub = body[1:], body[0]
            tried.append(name)
            parsed = parse_fields(tokens, rest)
            if parsed is None:
                continue
            seqs, values = parsed
            if self.session is not None and not self.session.verify(name, sub, tokens, values):
                # Another row of the code may still take the record as it is.
                fault = fault or ("check", [name])
                continue
            for s in seqs:
                # 1 while restarting or after a re-login's reset; otherwise 1 to 5 more.
                ok = 1 <= s <= 5 or (self.last_seq is not None and 1 <= s - self.last_seq <= 5)
                self.last_seq = s
                if not ok:
                    return ("sequence", [name])
            return None
        if fault is not None:
            return fault
        # No row of the code has this sub-code: a message of another feature's own
        # layout, outside the table (reported apart from the layout faults).
        return ("layout", tried) if tried else ("unknown", [])


def read_keys(path):
    """The settings file's "name = value" lines."""
    values = {}
    with open(path, "r", encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#") and "=" in line:
                name, value = line.split("=", 1)
                values[name.strip()] = value.strip()
    return values


def main(argv):
    """Checks the records of a file (one hex record per line, code first) against the
    table; prints one line per mismatch and exits with 1 when there is any.
      catalogue.py <file> [--seed <8 hex digits> [--role <own character value>]
                   [--keys <settings file>]]
    With a seed the check bytes are checked too."""
    import argparse
    import os
    import sys
    p = argparse.ArgumentParser()
    p.add_argument("file")
    p.add_argument("--seed", default="")
    p.add_argument("--role", type=lambda v: int(v, 0), default=0)
    p.add_argument("--keys", default=os.environ.get("QCLIENT_KEYS") or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "config", "keys.ini"))
    args = p.parse_args(argv[1:])
    bad = 0
    checker = Checker()
    if args.seed:
        checker.session = Session(bytes.fromhex(args.seed), read_keys(args.keys), args.role)
    with open(args.file, "r", encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            record = bytes.fromhex(line)
            checker.last_seq = None  # the records of a file need not be one session
            result = checker.check(record[0], record[1:])
            if result is not None:
                bad += 1
                print("%s %s %s" % (result[0], line, ",".join(result[1])))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    import sys
    main(sys.argv)

// How a click on the mahjong table becomes an action: the start button, the result panel,
// the action buttons, the chow and kong choices, the discard and the leave button. The
// table works on the pointer position stored by MouseMove, not on the click's own point.
#include <algorithm>

#include "base/bytestring.h"
#include "core/client_context.h"
#include "games/board/uvo_mj.h"

namespace qc {

namespace {

ByteString Bytes(std::initializer_list<int32_t> values) {
    ByteString s;
    for (int32_t v : values) s.push_back(static_cast<char>(static_cast<uint8_t>(v)));
    return s;
}

}  // namespace

void TUVO_Mj::MouseMove(uint32_t, int32_t x, int32_t y) {
    pointerX = x;
    pointerY = y;
}

void TUVO_Mj::MouseUp(int32_t, uint32_t, int32_t, int32_t) { upPressed = downPressed = false; }

void TUVO_Mj::MouseDown(int32_t, uint32_t, int32_t, int32_t) {
    if (state == kStart) {
        if (IsOwner() && !startClicked && InsideBox(pointerX, pointerY, 502, 260, 560, 288)) {
            Send(41, {});
            startCounter = 5;
            ClearAllOffers();
            startClicked = true;
        }
        return;
    }
    if (state == kResult) return ClickResult();
    ClickPlay();
}

void TUVO_Mj::ClickResult() {
    const int32_t x = pointerX, y = pointerY;
    if (InsideBox(x, y, 655, 172, 670, 187)) {
        upPressed = true;
        if (resultPage > 0) --resultPage;
    } else if (InsideBox(x, y, 655, 292, 670, 307)) {
        downPressed = true;
        if (resultPage < 2) ++resultPage;
    } else if (InsideBox(x, y, 645, 332, 695, 362)) {
        RequestNextHand();
        ClearAllOffers();
    } else if (InsideBox(x, y, 580, 332, 630, 362)) {
        Send(51, Bytes({ownSeat, 2}));
        ClearAllOffers();
    } else if (InsideBox(x, y, 720, 451, 770, 481)) {
        Send(51, Bytes({ownSeat, 3}));
        ClearAllOffers();
    }
}

bool TUVO_Mj::HandTileAt(int32_t& index) const {
    for (int32_t i = 0; i < static_cast<int32_t>(own.hand.size()); ++i) {
        const int32_t x = HandX(i);
        if (InsideBox(pointerX, pointerY, x, 407, x + 21, 439)) {
            index = i;
            return true;
        }
    }
    return false;
}

void TUVO_Mj::ClickPlay() {
    const int32_t x = pointerX, y = pointerY;
    auto& offers = own.offers;
    auto& pressed = own.pressed;
    // Sends that are no win declaration clear every offer and pressed flag afterwards.
    auto sent = [&](int64_t sub, const ByteString& payload) {
        Send(sub, payload);
        ClearAllOffers();
    };
    pressed[1] = pressed[3] = false;
    SyncRules();
    own.latestDiscard = LatestDiscard(own);
    const int32_t L = own.latestDiscard;
    const std::vector<uint8_t>& h = own.hand;

    // 1. The action buttons.
    for (int32_t i = 1; i <= 4; ++i) {
        const bool offered = offers[static_cast<size_t>(i)] || (i == 2 && offers[8]);
        if (!offered || !InsideBox(x, y, 400 + 50 * i, 450, 450 + 50 * i, 480)) continue;
        if (i == 2 && offers[8]) {
            offers[8] = false;
            kongPending = true;
        } else {
            pressed[static_cast<size_t>(i)] = true;
            if (i != 4) offers[static_cast<size_t>(i)] = false;
        }
    }
    // 2. The win declaration.
    if (pressed[1] && own.winPending) {
        ByteString p = Bytes({own.winTai});
        ByteString tiles(h.begin(), h.end());
        if (own.drawn != 0) tiles.push_back(static_cast<char>(own.drawn));
        p.push_back(static_cast<char>(tiles.size()));
        p += tiles;
        const std::vector<uint8_t>& kongs = concealedKongs[1];
        // The count of the concealed kongs, then their tiles: without kongs the single 0.
        p.push_back(static_cast<char>(kongs.size()));
        p.append(kongs.begin(), kongs.end());
        p.append(own.patterns.begin(), own.patterns.end());
        Send(44, p);
        offers[1] = false;
        own.winPending = false;
        return;
    }
    // 3. Chow: at once with one possible pair, otherwise by two picked tiles.
    if (pressed[4]) {
        std::vector<size_t> runs;
        for (size_t j = 0; j + 1 < h.size(); ++j)
            if (MjPairRunsWith(h[j], h[j + 1], L)) runs.push_back(j);
        if (runs.size() == 1) {
            const size_t j = runs[0];
            if (j + 1 < raised.size()) raised[j] = raised[j + 1] = true;
            sent(50, Bytes({L, h[j], h[j + 1]}));
            return;
        }
        if (chowPicks.size() != 2) LogLine("请先按\"吃牌钮\" ,再选出2张牌");
        int32_t i = 0;
        if (HandTileAt(i)) {
            const auto ui = static_cast<size_t>(i);
            if (chowPicks.empty()) {
                chowPicks.push_back(i);
                if (ui < raised.size()) raised[ui] = true;
            } else if (h[ui] == h[static_cast<size_t>(chowPicks.front())]) {
                chowPicks.erase(chowPicks.begin());
                if (ui < raised.size()) raised[ui] = false;
            } else if (chowPicks.size() >= 2) {
                chowPicks.clear();
                raised.fill(false);
            } else {
                chowPicks.push_back(i);
                if (ui < raised.size()) raised[ui] = true;
            }
        }
        if (chowPicks.size() == 2) {
            const int32_t e = h[static_cast<size_t>(chowPicks[0])], f = h[static_cast<size_t>(chowPicks[1])];
            if (IsChowWithLatestDiscard(e, f, L)) {
                sent(50, Bytes({L, e, f}));
                return;
            }
            LogLine("吃牌方式不合理");
            chowPicks.clear();
            raised.fill(false);
        }
        return;
    }
    // 4. Pong.
    if (pressed[3]) {
        for (size_t j = 0; j + 1 < h.size(); ++j) {
            if (h[j] == h[j + 1] && h[j] == L) {
                sent(47, Bytes({L}));
                return;
            }
        }
    }
    // 5. No kong before the first draw of a hand but the dealer's.
    if (!own.dealer && own.drawsAtTable == 0) {
        pressed[2] = false;
        kongPending = false;
        own.addedKongPending = false;
    }
    // 6. A pending kong: added to an exposed pong, or on the latest discard.
    if (kongPending) {
        if (own.addedKongPending) sent(53, Bytes({ownSeat, own.addedKongTile}));
        else sent(45, Bytes({L}));
        return;
    }
    const bool ownTurn = OwnTurn();
    // 7. A concealed kong from the hand.
    if (ownTurn && pressed[2]) {
        const auto ranges = FindConcealedKongs(own);
        if (ranges.size() == 1) {
            sent(46, Bytes({h[static_cast<size_t>(ranges[0].first)]}));
            return;
        }
        int32_t i = 0;
        if (HandTileAt(i)) {
            for (const auto& [a, b] : ranges) {
                if (i >= a && i <= b) {
                    sent(46, Bytes({h[static_cast<size_t>(i)]}));
                    return;
                }
            }
        }
    }
    // 8. The drawn tile; its area includes the gap before it.
    if (ownTurn && own.drawn != 0) {
        const int32_t xd = HandX(static_cast<int32_t>(h.size()));
        if (InsideBox(x, y, xd, 407, xd + 31, 439)) {
            sent(49, Bytes({own.drawn}));
            return;
        }
    }
    // 9. A hand tile, when the hand holds a full count.
    const int32_t total = ExposedCount(own) + 3 * static_cast<int32_t>(concealedKongs[1].size()) + static_cast<int32_t>(h.size());
    int32_t i = 0;
    if (ownTurn && (total == 14 || (total == 13 && own.drawn != 0)) && HandTileAt(i)) {
        sent(49, Bytes({h[static_cast<size_t>(i)]}));
        return;
    }
    // 10. Leave.
    if (InsideBox(x, y, 720, 451, 770, 481)) sent(51, Bytes({ownSeat, 3}));
}

}  // namespace qc

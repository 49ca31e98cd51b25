// The board frame through its recorded draw calls: header and grid, boxes, highlight, delay mark,
// icon, phone line and the enlarged view.
#include <gtest/gtest.h>

#include "common/state.h"
#include "interaction/menu.h"
#include "schedule/origins.h"
#include "tests/board_helpers.h"

namespace nubo {
namespace {

// The fake window is 1200 by 720 and each day column is 100 px wide. So the grey bar is 1200 by
// 15. A column fill starts one pixel past its border line, at 100c + 1, and below the bar at y 16.
// It is 99 wide and 720 - 16 = 704 high.
TEST_F(Board, HeaderGridWeekendAndTodayColumns) {
    show({});
    const auto& calls = fake::calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].op, "clear");
    EXPECT_EQ(calls[0].font, "dual.dll@11");
    auto bar = find("rect", 0, 0);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].w, 1200);
    EXPECT_EQ(bar[0].h, 15);
    EXPECT_EQ(rgb(bar[0]), (Rgb{50, 70, 50}));
    // Saturday and Sunday in the first two columns, today (a Friday) in the seventh.
    for (float x : {1.0f, 101.0f}) {
        auto fill = find("rect", x, 16);
        ASSERT_EQ(fill.size(), 1u) << x;
        EXPECT_EQ(rgb(fill[0]), (Rgb{130, 130, 130}));
        EXPECT_EQ(fill[0].w, 99);
        EXPECT_EQ(fill[0].h, 704);
    }
    // Today's tint sits in column 6, starting at x 601. Column 2, which starts at 201, is an
    // ordinary weekday and gets no fill.
    auto today = find("rect", 601, 16);
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(rgb(today[0]), (Rgb{170, 170, 140}));
    EXPECT_TRUE(find("rect", 201, 16).empty());
    EXPECT_EQ(fake::callsof("rect").size(), 6u);  // bar, two weekends, today
    // Column borders across the bar, and fifteen row lines.
    int borders = 0, rows = 0;
    // A line call keeps its end point in w and h. A border therefore has x == w and runs from y 0
    // to 720. A row line has y == h and runs from x 0 to 1200.
    for (const fake::Call& c : fake::callsof("line")) {
        EXPECT_EQ(rgb(c), (Rgb{160, 160, 160}));
        if (c.x == c.w && c.y == 0 && c.h == 720) borders++;
        if (c.x == 0 && c.w == 1200 && c.y == c.h) {
            // Row lines start under the bar and fall every 50 px: 15, 65, … 715, which makes
            // fifteen of them.
            EXPECT_EQ(static_cast<int>(c.y - 15) % 50, 0);
            rows++;
        }
    }
    // Twelve columns of 100 px fill the 1200 px window, one border each.
    EXPECT_EQ(borders, 12);
    EXPECT_EQ(rows, 15);
    // The Friday column starts at x 600, so its heading is drawn 5 px in, at 605, on the bar's top
    // edge.
    auto friday = texts(heading(5, 11, 12));  // "Fri 11 dec."
    ASSERT_EQ(friday.size(), 1u);
    EXPECT_EQ(friday[0].x, 605);
    EXPECT_EQ(friday[0].y, 0);
    EXPECT_EQ(rgb(friday[0]), (Rgb{255, 255, 255}));
    // The first column holds the Saturday six days before today, so "Sat 5 dec." is headed too.
    EXPECT_EQ(texts(heading(6, 5, 12)).size(), 1u);
    // At the lower detail level the same day is still headed exactly once.
    dettagli = -1;
    show({});
    EXPECT_EQ(texts(heading(5, 11, 12)).size(), 1u);  // "Friday 11 dec."
}

// With today on a Sunday, today is again in column 6. The column gets the weekend grey first and
// today's tint second, so the tint is drawn over the grey.
TEST_F(Board, TodayOnASundayIsFilledAsToday) {
    fake::setdate("13 Dec 2026");
    startup();
    show({});
    auto fill = find("rect", 601, 16);
    ASSERT_EQ(fill.size(), 2u);
    EXPECT_EQ(rgb(fill[0]), (Rgb{130, 130, 130}));
    EXPECT_EQ(rgb(fill[1]), (Rgb{170, 170, 140}));
}

// The heading has no full stop after the month when the month's word is not shortened.
TEST_F(Board, MayIsHeadedWithoutAFullStop) {
    linguascelta = inglese;  // the English word for May is whole
    fake::setdate("20 May 2026");
    startup();
    show({});
    EXPECT_EQ(texts("Wed 20 may").size(), 1u);
}

// A one-day box at y 284 in today's column has its outline from y 284 to 327 and from x 600 to
// 699. The solid middle runs 3 px below the top. The two-pixel strips above and below it are inset
// by one pixel.
TEST_F(Board, ABoxIsRoundedAndShadedInFullDetailOnly) {
    show({box(T, T, 284)});
    // Body: the top and bottom strips inset by a pixel, at brightness 1.0 in class 1's colour.
    for (auto [x, y, w, h] : {std::tuple{601, 285, 98, 2}, {600, 287, 100, 38}, {601, 325, 98, 2}}) {
        auto r = find("rect", x, y);
        ASSERT_EQ(r.size(), 1u) << y;
        EXPECT_EQ(r[0].w, w);
        EXPECT_EQ(r[0].h, h);
        EXPECT_EQ(rgb(r[0]), (Rgb{220, 210, 50}));
    }
    auto top = find("line", 603, 284);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].w, 696);
    // Each channel is scaled by 0.9: 220, 210, 50 becomes 198, 189, 45.
    EXPECT_EQ(rgb(top[0]), (Rgb{198, 189, 45}));  // 0.9 of the body
    EXPECT_EQ(find("line", 603, 327).size(), 1u);
    EXPECT_EQ(find("line", 600, 287).size(), 1u);
    EXPECT_EQ(find("line", 699, 287).size(), 1u);

    // At the lower detail level no outline lines are drawn, only the plain middle rectangle.
    dettagli = -1;
    show({box(T, T, 284)});
    EXPECT_TRUE(find("line", 603, 284).empty());
    EXPECT_TRUE(find("line", 600, 287).empty());
    EXPECT_EQ(find("rect", 600, 287).size(), 1u);
}

// The pointer at (650, 130) lies inside both the one-day box at y 100 and the three-day box at y
// 110. The second one comes later in the list, so it is the one selected.
TEST_F(Board, ThePointerHighlightsEveryBoxUnderItAndSelectsTheLast) {
    std::vector<Item> items = {box(T, T, 100), box(T - 1, T + 1, 110, 2), box(T + 2, T + 2, 400)};
    setpointer(650, 130);
    show(items);
    EXPECT_EQ(selezionato, 1);
    // Highlighting scales by 0.8: 220, 210, 50 becomes 176, 168, 40.
    EXPECT_EQ(rgb(find("rect", 600, 103)[0]), (Rgb{176, 168, 40}));   // 0.8 of class 1
    EXPECT_EQ(rgb(find("rect", 525, 113)[0]), (Rgb{104, 104, 167}));  // 0.8 of class 2, entry 1 tint
    EXPECT_EQ(rgb(find("rect", 800, 403)[0]), (Rgb{234, 224, 50}));   // not under the pointer
    setpointer(650, 500);
    show(items);
    EXPECT_EQ(selezionato, -1);
}

// noselez is set 300 ahead of the fake clock. Until then, moving the pointer away keeps entry 0
// selected, and moving it back over the box leaves the box in its plain colour.
TEST_F(Board, AHeldSelectionIsNeitherRecomputedNorHighlighted) {
    std::vector<Item> items = {box(T, T, 100)};
    setpointer(650, 130);
    show(items);
    EXPECT_EQ(selezionato, 0);
    noselez = fake::now() + 300;
    setpointer(100, 600);
    show(items);
    EXPECT_EQ(selezionato, 0);
    setpointer(650, 130);
    show(items);
    EXPECT_EQ(rgb(find("rect", 600, 103)[0]), (Rgb{220, 210, 50}));
}

// A box placed at y 900 is drawn at y 700, with its middle at 703. The phase in lampeggio picks
// the arrow's colour: yellow for -1, red for 1.
TEST_F(Board, ABoxBelowTheWindowIsDrawnAtItsEdgeUnderABlinkingArrow) {
    for (int phase : {-1, 1}) {
        lampeggio = phase;
        show({box(T, T, 900)});
        auto arrow = images("giu.png");
        ASSERT_EQ(arrow.size(), 1u);
        EXPECT_EQ(arrow[0].x, 620);
        EXPECT_EQ(arrow[0].y, 678);
        EXPECT_EQ(rgb(arrow[0]), phase == -1 ? (Rgb{255, 255, 0}) : (Rgb{255, 0, 0}));
        EXPECT_EQ(find("rect", 600, 703).size(), 1u);
    }
    // A box placed at y 700 gets no arrow.
    show({box(T, T, 700)});
    EXPECT_TRUE(images("giu.png").empty());
}

// Each drawn entry must match the geometry scatola(e) returns. The middle sits 3 px below s.y and
// is s.h - 6 high, and the bottom strip is 3 px above the box's lower edge. For the 44 px box
// above, that is 287 with a height of 38, and the strip at 325.
TEST_F(Board, EveryKindOfBoxLiesWhereItsScatolaSays) {
    const std::pair<const char*, Item> cases[] = {
        {"plain", box(T, T + 1, 200)},
        {"one day", box(T, T, 200)},
        {"note", box(T, T + 1, 200, 2)},
        {"concluded", box(T, T + 1, 200, 6)},
        {"delay record", box(T - 2, T - 1, 200, 7)},
        {"overdue, with its extension", box(T - 5, T - 3, 200, 3)},
        {"below the window", box(T, T + 1, 900)},
    };
    for (const auto& [name, it] : cases) {
        SCOPED_TRACE(name);
        show({it});
        ASSERT_GT(visu, 0);
        for (int e = 0; e < visu; e++) {
            const Scatola s = scatola(e);
            // The body, then the rounded strip along the bottom edge.
            const std::vector<fake::Call> body = find("rect", static_cast<float>(s.x), static_cast<float>(s.y + 3));
            // One box can produce several entries, for example an overdue item and its extension,
            // and every entry is checked.
            ASSERT_EQ(body.size(), 1u) << "entry " << e;
            EXPECT_EQ(body[0].w, s.w);
            EXPECT_EQ(body[0].h, s.h - 6);
            EXPECT_EQ(find("rect", static_cast<float>(s.x + 1), static_cast<float>(s.y + s.h - 3)).size(), 1u);
        }
    }
}

// The small arrow sits 15 px in from the box's left edge and at the box's lower edge: 600 + 15 and
// 100 + 43. It takes the box's own colour.
TEST_F(Board, AFourthLineShowsTheSmallArrowUnderTheBox) {
    Item it = box(T, T, 100);
    it.r4 = "ab";
    show({it});
    auto arrow = images("freccina.png");
    ASSERT_EQ(arrow.size(), 1u);
    EXPECT_EQ(arrow[0].x, 615);
    EXPECT_EQ(arrow[0].y, 143);
    EXPECT_EQ(rgb(arrow[0]), (Rgb{220, 210, 50}));
    // One character in r4 shows no arrow; two characters do.
    it.r4 = "a";
    show({it});
    EXPECT_TRUE(images("freccina.png").empty());
}

// Each case gives the item's first and last day and its state, whether the delay mark shows, the
// number beside it, and whether the extension shows the phone line.
struct Delay {
    int started, ended, state;
    bool mark;
    const char* number;
    bool phone;
};

// The number shown is the days past the item's last day: T - 3 shows "3". Two days past gives no
// mark. The phone line joins from four days past.
TEST_F(Board, OverdueExtensionsShowTheirDelayAndThenThePhoneLine) {
    const Delay cases[] = {
        {T - 5, T - 2, 1, false, nullptr, false},
        {T - 5, T - 3, 1, true, "3", false},
        {T - 5, T - 4, 1, true, "4", true},
        {T - 9, T - 8, 3, true, "8", true},
    };
    for (const Delay& c : cases) {
        SCOPED_TRACE(c.number ? c.number : "2");
        Item it = box(c.started, c.ended, 200, c.state);
        it.tel = "555 0100";
        show({it});
        const int ext = visu - 1;
        // The extension entry, which is the last one, is coloured 4 for state 1 and 5 for the
        // other state tested.
        ASSERT_EQ(colore[ext], c.state == 1 ? 4 : 5);
        auto mark = images("rita.png");
        ASSERT_EQ(mark.size(), c.mark ? 1u : 0u);
        if (c.mark) {
            // The extension here starts at x 625. The mark is 33 px in from that, and 35 px below
            // the item's y of 200.
            EXPECT_EQ(mark[0].x, 625 + 33);
            EXPECT_EQ(mark[0].y, 200 + 10 + 25);
            auto n = texts(c.number);
            ASSERT_EQ(n.size(), 1u);
            EXPECT_EQ(n[0].x, 663);
            EXPECT_EQ(n[0].y, 234);
            EXPECT_EQ(rgb(n[0]), (Rgb{0, 0, 0}));
        }
        // "555 0100" is 8 characters at 5.5 px each, so it is 44 px wide. The phone line then ends
        // 4 + 15 px inside the right edge at 675.
        const int width = 8 * 11 / 2;
        auto phones = texts("555 0100");
        const bool own = c.ended >= F;  // the item's own box shows its phone line too
        ASSERT_EQ(phones.size(), (own ? 1u : 0u) + (c.phone ? 1u : 0u));
        if (c.phone) {
            EXPECT_EQ(phones.back().x, 625 + 50 - 4 - 15 - width);
            EXPECT_EQ(phones.back().y, 228);
        }
    }
}

TEST_F(Board, OldPlainExtensionsFlickerTheirNumber) {
    // clang-format off
    const std::tuple<int, int, Rgb> cases[] = {
        {T - 10, 1, {0, 0, 0}},         // started ten days ago: never
        {T - 11, 1, {255, 255, 255}},   // eleven: white when the draw says 1
        {T - 11, 2, {0, 0, 0}},
    };
    // clang-format on
    for (auto [started, draw, want] : cases) {
        // A random value is queued only for cases that draw one. State 3 gets a 1 queued, and its
        // number still stays black.
        if (started <= T - 11) fake::queuerandom({draw});  // drawn only for old extensions
        show({box(started, T - 5)});
        auto n = texts("5");
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(rgb(n[0]), want);
    }
    fake::queuerandom({1});
    show({box(T - 20, T - 5, 100, 3)});
    EXPECT_EQ(rgb(texts("5")[0]), (Rgb{0, 0, 0}));  // stuff never flickers
}

// The phone line ends 4 px inside the right edge at 775. "1234" is 22 px wide, so it is drawn at x
// 749. Its label is a rectangle one pixel further left, and only lines of four or more characters
// get one.
TEST_F(Board, APhoneLineOfFourCharactersGetsItsLabel) {
    for (const char* tel : {"123", "1234"}) {
        Item it = box(T, T + 1, 200);
        it.tel = tel;
        show({it});
        const int W = static_cast<int>(std::string(tel).size()) * 11 / 2;
        auto t = texts(tel);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].x, 725 + 50 - 4 - W);
        EXPECT_EQ(t[0].y, 228);
        auto label = find("rect", 725 + 50 - 5 - W, 230);
        EXPECT_EQ(label.size(), std::string(tel).size() >= 4 ? 1u : 0u);
    }
}

// The state changes where the icon sits and its scale: state 1 gives (765, 190) at 0.6, states 7
// and 8 give (767, 200) at 0.4. The icon's name is "f" followed by the tag.
TEST_F(Board, IconsSitOnTheTopRightCornerInFullDetailOnly) {
    const std::tuple<int, int, int, float, float, float> cases[] = {
        // tag, state, details, x, y, scale
        {3, 1, 1, 725 + 40, 190, 0.6f},
        {3, 7, 1, 725 + 42, 200, 0.4f},
        {10, 8, 1, 725 + 42, 200, 0.4f},
    };
    for (auto [t, state, details, x, y, scale] : cases) {
        dettagli = details;
        Item it = box(T, T + 1, 200, state);
        it.tag = t;
        show({it});
        auto icon = images("f" + std::to_string(t) + ".png");
        ASSERT_EQ(icon.size(), 1u);
        EXPECT_EQ(icon[0].x, x);
        EXPECT_EQ(icon[0].y, y);
        EXPECT_EQ(icon[0].sx, scale);
        EXPECT_EQ(rgb(icon[0]), (Rgb{255, 255, 255}));
    }
    // Tags 0, 11 and 255 draw no image whose name starts with 'f'.
    for (int t : {0, 11, 255}) {
        Item it = box(T, T + 1, 200);
        it.tag = t;
        show({it});
        for (const fake::Call& c : fake::callsof("image")) EXPECT_NE(c.what[0], 'f') << t;
    }
    dettagli = -1;
    Item it = box(T, T + 1, 200);
    it.tag = 3;
    show({it});
    EXPECT_TRUE(images("f3.png").empty());
}

// Each case gives the item's y and the pointer's x, the item's third line, and then the view's
// expected left x, top and width.
struct Enlarged {
    int y, pointer;
    const char* line;
    int x, top, width;
};

// The view opens 5 px below the item, at 205 for y 200. An item at y 660 has its view moved up to
// 620. Near the right side the view is pushed left until its right edge is 1200: 1030 + 170, and
// 905 + 295 for the wide line. Near the left side it stops at x 0.
TEST_F(Board, TheEnlargedViewOpensAtThePointerWithinTheWindow) {
    const Enlarged cases[] = {
        {200, 650, "short", 600, 205, 170},
        {660, 650, "short", 600, 620, 170},
        {200, 1190, "short", 1030, 205, 170},
        {200, 20, "short", 0, 205, 170},
        {200, 1190, "a line much wider than the usual hundred and fifty", 1200 - 275 - 20, 205, 295},
    };
    for (const Enlarged& c : cases) {
        SCOPED_TRACE(c.pointer);
        Item it = box(T - 6, T + 20, c.y);
        it.r3 = c.line;
        settable({it});
        refresh();
        setpointer(c.pointer, c.y + 20);
        inx = c.pointer;
        visualizzaingrandito = 1;
        fake::clearcalls();
        disegnatabellone();
        auto body = find("rect", static_cast<float>(c.x), static_cast<float>(c.top + 3));
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(body[0].w, c.width);
        EXPECT_EQ(body[0].h, 68);
        // The third line is drawn 10 px in from the view's left edge and 27 px below its top.
        auto line = find("text", static_cast<float>(c.x + 10), static_cast<float>(c.top + 27));
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(line[0].what, c.line);
        EXPECT_EQ(visualizzaingrandito, 1);
    }
    setpointer(5, 5);
    show({box(T, T, 200)});
    EXPECT_EQ(visualizzaingrandito, 0);  // nothing selected closes it
}

TEST_F(Board, TheEnlargedViewSaysTheTimeAndPlaceOfAnItemFromAnotherCalendar) {
    const auto evento = [](const std::string& corpo) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VEVENT\r\nUID:x\r\n" + corpo +
               "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    // A UTC time such as 09:30Z is shown an hour later, as 10:30. A time written without a zone is
    // shown as written.
    fake::setutcoffset(3600);  // the user lives an hour east of UTC
    struct Caso {
        std::string versione, tel, detto;
    };
    const Caso casi[] = {
        {evento("DTSTART:20261215T093000Z\r\nDTEND:20261215T103000Z\r\nLOCATION:Sala 3\r\n"), "",
         "10:30-11:30 \xB7 Sala 3"},
        {evento("DTSTART:20261215T100000\r\nLOCATION:Caf\xc3\xa9 \xe2\x98\x95\r\n"), "+39 055 1",
         "10:00 \xB7 Caf\xe9 ?"},  // floating: the time it names
        {"BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nUID:t\r\nDUE:20261215T160000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n", "",
         lingua[testoentro] + "17:00"},
        {evento("DTSTART;VALUE=DATE:20261215\r\n"), "", ""},  // all-day, no place: nothing more
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.detto);
        Item it = box(T - 6, T + 20, 200);
        it.tel = c.tel;
        settable({it});
        mettiorigine(0, Origine{"x", "", c.versione});
        refresh();
        setpointer(650, 220);
        inx = 650;
        visualizzaingrandito = 1;
        fake::clearcalls();
        disegnatabellone();
        // The extra line is drawn at (610, 275). When it shows, the view's middle grows from 68 to
        // 81 px.
        const auto righe = find("text", 610, 275);
        if (c.detto.empty()) {
            EXPECT_TRUE(righe.empty());
            EXPECT_EQ(find("rect", 600, 208).at(0).h, 68);  // as for any item
            continue;
        }
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].what, c.detto);
        EXPECT_EQ(find("rect", 600, 208).at(0).h, 81);
    }
}

// Only visu is checked here. The test asks that drawing finishes on values at the int limits, on
// lines hundreds of characters long, and on state and tag values outside those the other tests
// use. It also moves giorno near both int limits.
TEST_F(Board, HandEditedValuesDrawWithoutReadingOutsideTheTables) {
    std::vector<Item> items = {
        {T - 3, T + 2, 2147483647, 1, 5000, 200, std::string(400, 't'), std::string(700, 'x'), "", "", "", ""},
        {-2147483647 - 1, 2147483647, -2147483647 - 1, 3, -99, 11, "", "", "", "", "", ""},
        {T, T - 100000, 300, 250, 1, 0, "", "", "", "", "", ""},
        {2147483647, 2147483647, 100, 1, 0, 0, "", "", "", "", "", ""},
        {-2147483647 - 1, -2147483647 - 1, 100, 3, 2, 0, "", "", "", "", "", ""},
    };
    setpointer(650, 400);
    visualizzaingrandito = 1;
    show(items);
    EXPECT_GE(visu, 3);
    giorno = 2147483647 - 100;
    refresh();
    disegnatabellone();
    giorno = -2147483000;
    refresh();
    disegnatabellone();
}

TEST_F(Board, AMegabyteLineCostsWhatAWindowCanShow) {
    // Drawing such a line whole would measure and draw a million characters every pass.
    const std::string huge(1 << 20, '7');
    Item it = box(T - 6, T + 20, 200);
    it.tel = huge + "end";
    it.r1 = it.r3 = huge;
    settable({it});
    refresh();
    setpointer(650, 220);
    inx = 650;
    visualizzaingrandito = 1;
    fake::clearcalls();
    disegnatabellone();
    bool phone = false;
    // Every drawn text is at most 2048 characters. The phone line is right-aligned, so its 2048
    // characters are the last ones, and they end in "end".
    for (const fake::Call& c : fake::callsof("text")) {
        EXPECT_LE(c.what.size(), 2048u);
        phone |= c.what.size() == 2048 && c.what.substr(2045) == "end";  // right-aligned: its end shows
    }
    EXPECT_TRUE(phone);
}

}  // namespace
}  // namespace nubo

// The settings panel: the icon, every row and its band, the marker files, the window sizes and the
// update check with scripted answers.
#include <gtest/gtest.h>

#include <optional>

#include "common/lingua.h"
#include "interaction/reminders.h"
#include "tests/interaction_helpers.h"

namespace nubo {
namespace {

// Opens the settings panel before each test, so every row click below lands on an open panel.
class Settings : public Input {
protected:
    void SetUp() override {
        Input::SetUp();
        clickat(1170, 20);  // the icon
        ASSERT_EQ(settings, 1);
        fake::advance(400);
    }
    // Rows are hit at x 840, inside the narrow band that x 830 and x 850 both miss, so a call
    // needs only the row's height; the 400 of fake time passed after it keeps clicks apart.
    void row(int y) {
        clickat(840, y);
        fake::advance(400);
    }
};

// Runs on the plain Input fixture, so the panel starts closed. The edges trace the icon's hit
// area: x 1161 to 1199 and y 0 to 39 toggle the panel, while x 1160 and y 40 fall outside and
// leave it closed.
TEST_F(Input, TheIconOpensAndClosesThePanel) {
    for (auto [x, y, open] : {std::tuple{1161, 39, 1}, {1199, 0, -1}, {1160, 20, -1}, {1170, 40, -1}}) {
        clickat(x, y);
        EXPECT_EQ(settings, open) << x << "," << y;
        fake::advance(400);
    }
    // Only the two clicks that changed the panel make a sound; the two misses are silent.
    EXPECT_EQ(fake::sounds().size(), 2u);
    settings = 1;
    clickat(500, 500, 2);
    EXPECT_EQ(settings, -1);  // a right click closes it
}

TEST_F(Settings, RowsReactOnlyInsideTheirBands) {
    // Only y 51 to 69 toggle the colour scheme; 50 and 70 are its edges and miss. The other
    // heights lie between or beside the rows used later (100, 140, 180, 220, 260, 300), so they
    // must change none of the watched settings, and no sound shows the update row was not hit
    // either.
    const std::pair<int, bool> cases[] = {{50, false},  {51, true},   {60, true},   {69, true},   {70, false},
                                          {75, false},  {90, false},  {110, false}, {130, false}, {150, false},
                                          {210, false}, {230, false}, {250, false}, {270, false}, {290, false}};
    // colori is compared with its value just before each click, so each of the three hits in the
    // band counts as one flip.
    for (auto [y, light] : cases) {
        const unsigned char before = colori;
        const int details = dettagli, extra = extrarighe, extra2 = extrarighe2, right = rightalign;
        const size_t sounds = fake::sounds().size();
        row(y);
        EXPECT_EQ(colori != before, light) << y;
        EXPECT_EQ(dettagli, details) << y;
        EXPECT_EQ(extrarighe, extra) << y;
        EXPECT_EQ(extrarighe2, extra2) << y;
        EXPECT_EQ(rightalign, right) << y;
        EXPECT_EQ(fake::sounds().size(), sounds) << y;  // the toggles make no sound
    }
    // At y 60, x 830 and 850 both miss, which bounds the band across as well.
    for (int x : {830, 850}) {
        const unsigned char before = colori;
        clickat(x, 60);
        EXPECT_EQ(colori, before) << x;
    }
}

TEST_F(Settings, TogglesTakeEffectAndLeaveTheirMarkers) {
    row(60);
    EXPECT_EQ(colori, 1);
    EXPECT_TRUE(exists("light"));
    passrecorded();
    EXPECT_EQ(rgb(fake::calls().front()), (Rgb{231, 244, 252}));
    row(100);
    EXPECT_EQ(dettagli, -1);
    // Turning details on sets the per-pass wait to 60, which the next pass takes from the fake
    // clock; turning it off again gives 30.
    EXPECT_EQ(attesaf, 60);
    EXPECT_TRUE(exists("details"));
    const int t = fake::now();
    pass();
    EXPECT_EQ(fake::now() - t, 60);
    row(220);
    EXPECT_EQ(rightalign, -1);
    EXPECT_TRUE(exists("left"));

    // A new start reads them back.
    resetall();
    startup();
    EXPECT_EQ(colori, 1);
    EXPECT_EQ(dettagli, -1);
    EXPECT_EQ(rightalign, -1);
    settings = 1;
    passrecorded();
    // Each checked row draws its mark at x 833, seven above the height it is clicked at (60, 100,
    // 220).
    for (int y : {53, 93, 213}) EXPECT_EQ(find("rect", 833, static_cast<float>(y)).size(), 1u) << y;

    for (int y : {60, 100, 220}) row(y);
    EXPECT_EQ(colori, 0);
    EXPECT_EQ(attesaf, 30);
    EXPECT_EQ(rightalign, 1);
    for (const char* m : {"light", "details", "left"}) EXPECT_FALSE(exists(m)) << m;
}

TEST_F(Settings, TheReminderRowTurnsThroughItsHoursAndIsRemembered) {
    EXPECT_EQ(ricordi.ora, 8);  // a planner reminds unless told not to
    // The row steps the hour through 7, 8, 9, 10 and 0 (off) and wraps to 7, so from the default 8
    // the clicks give 9, 10, 0, 7, 8, 9.
    for (int ora : {9, 10, 0, 7, 8, 9}) {
        row(300);
        EXPECT_EQ(ricordi.ora, ora);
        // Among the files checked, only the current hour's exists; at 8 none of them does, while 0
        // has a file of its own.
        for (int altra : {0, 7, 9, 10})
            EXPECT_EQ(exists("remind" + std::to_string(altra)), altra == ora) << ora << " " << altra;
        passrecorded();
        EXPECT_EQ(
            texts(ora ? lingua[testoricordoalle] + std::to_string(ora) + ":00" : lingua[testoricordospento]).size(),
            1u);
        // The mark at (833, 293) is drawn for any set hour and goes only at 0.
        EXPECT_EQ(find("rect", 833, 293).size(), ora ? 1u : 0u) << ora;
    }
    resetall();
    startup();
    EXPECT_EQ(ricordi.ora, 9);
}

TEST_F(Settings, TheLargerWindowsAndTheirFallback) {
    // The panel follows the window's right edge at width minus 360, so its rows are hit at x 840,
    // 1040 and 1440 for widths 1200, 1400 and 1800, and the marks sit at width minus 367.
    row(180);  // (1440)
    EXPECT_EQ(schermox, 1400);
    EXPECT_EQ(schermoy, 840);
    EXPECT_EQ(fake::windowheight(), 840);
    EXPECT_EQ(maxoriz, 14);
    EXPECT_EQ(maxverticale, 17);
    EXPECT_TRUE(exists("extra2"));
    // The first click closes the panel the row click left open, the second opens it again.
    clickat(1370, 20);  // the icon has moved with the window's edge
    clickat(1370, 20);
    ASSERT_EQ(settings, 1);
    fake::advance(400);
    // Choosing (1920) clears (1440): its marker file goes and extrarighe2 turns to -1.
    clickat(1040, 140);  // (1920) while (1440) is marked
    EXPECT_EQ(schermox, 1800);
    EXPECT_EQ(schermoy, 970);
    EXPECT_EQ(extrarighe, 1);
    EXPECT_EQ(extrarighe2, -1);
    EXPECT_TRUE(exists("extra"));
    EXPECT_FALSE(exists("extra2"));
    EXPECT_EQ(maxoriz, 18);
    EXPECT_EQ(offsetgiorno, 6);  // today keeps its column
    passrecorded();
    EXPECT_EQ(find("rect", 1800 - 367, 133).size(), 1u);  // only (1920) is marked
    EXPECT_TRUE(find("rect", 1800 - 367, 173).empty());
    fake::advance(400);
    clickat(1440, 140);
    EXPECT_EQ(schermox, 1200);
    EXPECT_FALSE(exists("extra"));

    fake::setscreenwidth(1600);
    fake::advance(400);
    // After (1920) is chosen on a screen 1600 wide, it still shows as marked, but the window falls
    // back to 1200 by 720 and no marker file is left.
    row(140);
    EXPECT_EQ(schermox, 1200);
    EXPECT_EQ(schermoy, 720);
    EXPECT_EQ(maxoriz, 12);
    EXPECT_EQ(extrarighe, 1);  // still marked
    EXPECT_FALSE(exists("extra"));
    EXPECT_FALSE(exists("extra2"));
    passrecorded();
    EXPECT_EQ(find("rect", 833, 133).size(), 1u);
}

// One scripted answer: body is what the server sends, nullopt standing for no connection; stored
// is what ultimaversione should hold after the check; opens tells whether the home page is opened;
// colour is that of the row's text.
struct Answer {
    const char* name;
    std::optional<std::string> body;
    std::string stored;
    bool opens;
    int shown;  // the text table's entry on the row in the next pass; -1: nothing
    Rgb colour;
};

TEST_F(Settings, TheUpdateCheckComparesTheFirstLineWithTheBuild) {
    // Only the first line is kept: "308\r\nnotes\r\n" stores 308 and opens nothing, "309\n" stores
    // 309 and opens the home page, "0308" is stored as written and opens it too, and five digits
    // store nothing.
    const Answer cases[] = {
        // 35 "no new releases", 34 "new version available", 33 "check for updates"
        {"same build", "308\r\nnotes\r\n", "308", false, 35, {120, 255, 120}},
        {"newer build", "309\n", "309", true, 34, {255, 120, 120}},
        {"same number, other text", "0308", "0308", true, 35, {120, 255, 120}},
        {"too long to show", "30800", "", true, -1, {0, 0, 0}},
        {"empty body", "", "", true, 33, {200, 200, 200}},
        {"no connection", std::nullopt, "", false, 33, {200, 200, 200}},
    };
    for (const Answer& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no stored answer and no opened pages, so what is found after the
        // click comes from that case alone.
        ultimaversione.clear();
        fake::openedaddresses().clear();
        fake::sethttp("", "/nuborelease.txt", c.body);
        const size_t sounds = fake::sounds().size();
        const int t = fake::now();
        fake::clearcalls();
        row(260);
        // The click pass's calls are kept for the case where nothing may be drawn on the row; that
        // pass makes three sounds and takes at least 200 of fake time.
        const std::vector<fake::Call> clickpass = fake::calls();
        EXPECT_EQ(fake::sounds().size(), sounds + 3);
        EXPECT_GE(fake::now() - t, 200);
        EXPECT_EQ(fake::openedaddresses().size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(fake::openedaddresses()[0], NUBO_HOME_PAGE);
        }
        passrecorded();
        EXPECT_EQ(ultimaversione, c.stored);
        auto mark = find("rect", 833, 253);
        if (c.shown >= 0) {
            auto t2 = texts(lingua[c.shown]);
            ASSERT_EQ(t2.size(), 1u);
            EXPECT_EQ(t2[0].x, 860);
            EXPECT_EQ(t2[0].y, 249);
            EXPECT_EQ(rgb(t2[0]), c.colour);
            // The grey rows, after an empty body or no connection, have no mark at (833, 253); the
            // green and red ones have one.
            EXPECT_EQ(mark.size(), c.colour == (Rgb{200, 200, 200}) ? 0u : 1u);
        } else {
            // The pass that read the answer drops it and draws nothing on the row; the next shows
            // the row as before any check.
            for (const fake::Call& call : clickpass) EXPECT_FALSE(call.op == "text" && call.y == 249) << call.what;
            EXPECT_EQ(texts(lingua[33]).size(), 1u);
        }
    }
    EXPECT_EQ(fake::httprequests().back(), std::string(NUBO_UPDATE_HOST) + "/nuborelease.txt");
}

TEST_F(Settings, AFailedCheckKeepsWhatTheRowShowed) {
    fake::sethttp("", "/nuborelease.txt", "309");
    row(260);
    fake::sethttp("", "/nuborelease.txt", std::nullopt);
    row(260);
    // The second check has no connection, so the 309 read by the first is kept.
    EXPECT_EQ(ultimaversione, "309");
}

TEST_F(Settings, ThePanelIsDrawnInBothModes) {
    // The panel looks the same with the editor open or not: one backing, each label once and eight
    // boxes.
    for (bool editor : {false, true}) {
        finestrainserimento = editor;
        passrecorded();
        auto back = find("rect", 820, 20);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].w, 370);
        EXPECT_EQ(back[0].h, 360);
        EXPECT_EQ(rgb(back[0]), (Rgb{100, 100, 100}));
        // Both window sizes share label 31 and differ only by the width in brackets; the reminder
        // label shows the default hour, 8.
        for (const std::string& label :
             {lingua[29], lingua[30], lingua[31] + " (1920)", lingua[31] + " (1440)", lingua[36], lingua[33],
              lingua[testoricordoalle] + "8:00", lingua[testorigasync]})
            EXPECT_EQ(texts(label).size(), 1u) << label;
        int boxes = 0;
        for (const fake::Call& c : fake::callsof("rect"))
            if (c.x == 830 && c.w == 20 && rgb(c) == (Rgb{70, 70, 70})) boxes++;
        EXPECT_EQ(boxes, 8);
    }
    finestrainserimento = false;
    fake::clearcalls();
    clickat(840, 60);  // the editor does not take panel clicks, the board does
    EXPECT_EQ(colori, 1);
}

}  // namespace
}  // namespace nubo

// The editor without a mouse: Tab and Shift+Tab go round its fields and controls in reading order,
// the repeat and icon rows' chips joining while those rows are open; the control with the focus is
// framed and Enter or Space presses it as a click would; a click takes the focus away.
#include <gtest/gtest.h>

#include <vector>

#include "editor/layout.h"
#include "schedule/series.h"
#include "tests/editor_helpers.h"

namespace nubo {
namespace {

using namespace modulo;

// CONTINUE and CANCEL as framed: at their pictures' width.
constexpr Rett bottonecontinua{bottoneconferma.x, bottoneconferma.y, larghezzabottone, bottoneconferma.h};
constexpr Rett bottonecancella{bottoneannulla.x, bottoneannulla.y, larghezzabottone, bottoneannulla.h};

class EditorFocus : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        load({box(T - 1, T + 1, 300, 1, "Boiler")});
        fake::setmouse(1195, 700);  // over nothing
        pass();
    }
    static void tab(bool indietro = false) {
        if (indietro) fake::presskey(plat::kshift);
        fake::type("\t");
        pass();
        fake::releasekey(plat::kshift);
    }
    static void press(const char* key = "\r") {
        fake::type(key);
        pass();
    }
    // The framed control in the last pass's picture, as the rectangle it frames; {} for none.
    static Rett framed() {
        passrecorded();
        for (const fake::Call& c : fake::callsof("rect"))
            if (rgb(c) == (Rgb{40, 140, 255}))
                return {static_cast<int>(c.x) + 3, static_cast<int>(c.y) + 3, static_cast<int>(c.w) - 6, 0};
        return {};
    }
    // Where the focus is: a field (1 description, 2 phone) or a control's corner and width.
    static void expectat(const Rett& r, int campo = 0) {
        const Rett f = framed();
        EXPECT_EQ(inputtesto, campo);
        if (campo != 0) {
            EXPECT_EQ(f, Rett{}) << "a field shows its cursor, no frame";
            return;
        }
        EXPECT_EQ(f.x, r.x);
        EXPECT_EQ(f.y, r.y);
        EXPECT_EQ(f.w, r.w);
    }
};

TEST_F(EditorFocus, TabGoesRoundFieldsAndControlsInReadingOrderAndShiftTabBack) {
    fake::hitkey(plat::kinsert);
    pass();
    ASSERT_TRUE(finestrainserimento);
    expectat({}, 1);
    struct Fermata {
        Rett r;
        int campo;
    };
    const std::vector<Fermata> giro = {
        {casellanota, 0},     {casellaroba, 0},     {rigaripeti, 0},      {presatelefono, 2},   {frecciasu, 0},
        {frecciagiu, 0},      {sceltegiorni[0], 0}, {sceltegiorni[1], 0}, {sceltegiorni[2], 0}, {bottoneicona, 0},
        {bottonecontinua, 0}, {bottonecancella, 0}, {presadescrizione, 1}};
    for (const Fermata& f : giro) {
        tab();
        expectat(f.r, f.campo);
    }
    tab(true);
    expectat(bottonecancella);
    tab(true);
    expectat(bottonecontinua);
    // Typing reaches no field while a control has the focus.
    fake::type("xyz");
    pass(4);
    EXPECT_EQ(row(0), "");
    EXPECT_TRUE(telemail.empty());
}

TEST_F(EditorFocus, EnterOrSpacePressesTheControlAndTheOpenRowsJoinTheRound) {
    fake::hitkey(plat::kinsert);
    pass();
    typein("Gym");
    tab();
    press(" ");  // the note box
    EXPECT_EQ(statoevento, 2);
    press(" ");
    EXPECT_EQ(statoevento, 1);
    tab();
    tab();
    press();  // the repeat line opens its row, whose chips come next
    ASSERT_EQ(apriripeti, 1);
    const Rett chip[] = {menoogni, piuogni, passi[0], passi[1]};
    for (const Rett& r : chip) {
        tab();
        expectat(r);
    }
    press();  // weekly: the weekdays and the ends join
    EXPECT_EQ(editore.cadenza.passo, Cadenza::settimane);
    for (const Rett& r : {passi[2], passi[3], mairipete, giornosettimana(0)}) {
        tab();
        expectat(r);
    }
    press();                                    // Monday too
    for (int k = 0; k < 6 + 7 + 1; k++) tab();  // the other days, the ends' seven chips, the phone
    expectat(presatelefono, 2);
    typein("555");
    tab();
    press();  // the up arrow: a day more
    EXPECT_EQ(giornofinale, 3);
    for (int k = 0; k < 5; k++) tab();
    expectat(bottoneicona);
    press();  // the icon row opens in place of the repeat row; its icons come next
    EXPECT_EQ(apriripeti, 0);
    tab();
    tab();
    expectat({xicone[1], yicone, 50, 0});  // framed at its picture
    press();
    EXPECT_EQ(numerotag, 1);
    for (int k = 0; k < 9; k++) tab();
    expectat({xicone[10], yicone, 50, 0});
    tab();
    expectat(bottonecontinua);
    press();
    ASSERT_FALSE(finestrainserimento);
    ASSERT_EQ(indice, 2);
    EXPECT_EQ(riga1[1], "Gym");
    EXPECT_EQ(telefono[1], "555");
    EXPECT_EQ(tag[1], 1);
    EXPECT_EQ(giornofine[1], giornoinizio[1] + 2);
    EXPECT_NE(seriedi(1).regola.find("FREQ=WEEKLY"), std::string::npos);
    EXPECT_NE(seriedi(1).regola.find("MO"), std::string::npos);
}

TEST_F(EditorFocus, AClickTakesTheFocusAndCancelIsPressedLikeAnyControl) {
    fake::hitkey(plat::kinsert);
    pass();
    tab();
    tab();
    expectat(casellaroba);
    fake::advance(400);
    clickat(500, 200);  // in the description
    expectat({}, 1);
    typein("x");
    EXPECT_EQ(row(0), "x");
    // A click beside the fields leaves the focus nowhere: Tab starts from the first stop, Shift+Tab
    // from the last.
    clickat(250, 480);
    tab();
    expectat({}, 1);
    clickat(250, 480);
    tab(true);
    expectat(bottonecancella);
    press();
    EXPECT_FALSE(finestrainserimento);
    EXPECT_EQ(indice, 1);
}

TEST_F(EditorFocus, ConcludingHasNoKindBoxesNorRepeatLineToStopAt) {
    clickat((T - F) * 100 + 40, 320, 2);
    menurow(1);  // CLOSE
    ASSERT_TRUE(concludi);
    tab();
    expectat(presatelefono, 2);
    tab(true);
    tab(true);
    expectat(bottonecancella);
    tab(true);
    press(" ");  // CONTINUE
    EXPECT_FALSE(finestrainserimento);
    EXPECT_EQ(stato[0], 6);
}

}  // namespace
}  // namespace nubo

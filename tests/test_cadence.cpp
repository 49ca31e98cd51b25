// The repeats the control makes: each becomes a rule and is read back from it, rules it cannot
// make are told apart, and the words that tell a repeat.
#include <gtest/gtest.h>

#include "common/lingua.h"
#include "schedule/cadence.h"
#include "schedule/days.h"
#include "tests/fixture.h"

namespace nubo {
namespace {

const int venerdi = numerodadata(2026, 12, 11);  // a Friday, the second of its month
const int ultimovenerdi = numerodadata(2026, 12, 25);
const int trentuno = numerodadata(2026, 12, 31);

Cadenza cadenza(int passo, int ogni = 1, int settimana = 0, bool delmese = false, int fine = Cadenza::sempre,
                int ultimo = 0, int quante = 2) {
    return Cadenza{passo, ogni, settimana, delmese, fine, ultimo, quante};
}

class Cadence : public Nubo {
protected:
    void SetUp() override {
        Nubo::SetUp();
        linguascelta = inglese;
        costruiscilingua();
    }
};

TEST_F(Cadence, EachRepeatOfTheControlIsARuleThatReadsBackAsIt) {
    struct Caso {
        Cadenza c;
        int primo;
        const char* regola;
        const char* parole;
    };
    const int lunedi = 1 << 1, giovedi = 1 << 4, venerdibit = 1 << 5;
    const Caso casi[] = {
        {cadenza(Cadenza::giorni), venerdi, "FREQ=DAILY", "every day"},
        {cadenza(Cadenza::giorni, 3), venerdi, "FREQ=DAILY;INTERVAL=3", "every 3 days"},
        {cadenza(Cadenza::settimane, 1, lunedi | giovedi | venerdibit), venerdi, "FREQ=WEEKLY;BYDAY=MO,TH,FR",
         "every week: Mon Thu Fri"},
        {cadenza(Cadenza::settimane, 2, venerdibit, false, Cadenza::volte, 0, 6), venerdi,
         "FREQ=WEEKLY;COUNT=6;INTERVAL=2;BYDAY=FR", "every 2 weeks: Fri, 6 times"},
        {cadenza(Cadenza::mesi), trentuno, "FREQ=MONTHLY", "every month, day 31"},
        {cadenza(Cadenza::mesi, 1, 0, true), venerdi, "FREQ=MONTHLY;BYDAY=2FR", "every month, 2nd Fri"},
        {cadenza(Cadenza::mesi, 1, 0, true), ultimovenerdi, "FREQ=MONTHLY;BYDAY=4FR", "every month, 4th Fri"},
        {cadenza(Cadenza::mesi, 1, 0, true), trentuno, "FREQ=MONTHLY;BYDAY=-1TH", "every month, last Thu"},
        {cadenza(Cadenza::anni, 1, 0, false, Cadenza::finoal, numerodadata(2030, 12, 11)), venerdi,
         "FREQ=YEARLY;UNTIL=20301211", "every year, until 11 dec. 2030"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.regola);
        const std::string regola = regoladi(k.c, k.primo);
        EXPECT_EQ(regola, k.regola);
        Cadenza letta;
        ASSERT_TRUE(cadenzadi(regola, k.primo, letta));
        Cadenza attesa = k.c;
        if (attesa.passo == Cadenza::settimane) attesa.settimana |= venerdibit;
        EXPECT_EQ(letta, attesa);
        EXPECT_EQ(comesiripete(regola, k.primo), k.parole);
    }
    // A weekly repeat always holds its first day's weekday.
    EXPECT_EQ(regoladi(cadenza(Cadenza::settimane, 1, lunedi), venerdi), "FREQ=WEEKLY;BYDAY=MO,FR");
    EXPECT_EQ(regoladi(cadenza(Cadenza::mai), venerdi), "");
}

TEST_F(Cadence, RulesTheControlCannotMakeAreKeptAndOnlySaidToRepeat) {
    for (const char* r : {"FREQ=MONTHLY;BYMONTHDAY=1,15", "FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=-1",
                          "FREQ=WEEKLY;BYDAY=MO", "FREQ=MONTHLY;BYMONTHDAY=12", "FREQ=MONTHLY;BYDAY=3FR",
                          "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", "FREQ=DAILY;BYHOUR=9,17", "FREQ=HOURLY"}) {
        SCOPED_TRACE(r);
        Cadenza c;
        EXPECT_FALSE(cadenzadi(r, venerdi, c));
        EXPECT_EQ(comesiripete(r, venerdi), "repeats as its calendar says");
    }
    linguascelta = italiano;
    costruiscilingua();
    EXPECT_EQ(comesiripete("FREQ=MONTHLY;BYDAY=2FR;COUNT=4", venerdi), "ogni mese, 2\xb0 Ven, 4 volte");
}

}  // namespace
}  // namespace nubo

// Series through the sync: one resource per series both ways, an occurrence concluded on either side
// concluded on the other inside that resource, and what the other program wrote kept.
#include <gtest/gtest.h>

#include "schedule/series.h"
#include "tests/sync_engine_helpers.h"

namespace nubo {
namespace {

using namespace motoretest;

class SyncSeries : public SyncEngine {};

int quante(const std::string& testo, const std::string& cosa) {
    int n = 0;
    for (size_t p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + 1)) n++;
    return n;
}

// Another program's weekly to-do, due on Mondays from 14 December.
const std::string settimanale =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\nBEGIN:VTODO\r\nUID:bins@other\r\n"
    "DTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20261214\r\nDUE;VALUE=DATE:20261214\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nSUMMARY:Bins out\r\nCATEGORIES:HOME\r\nX-OTHER-LIST:chores\r\n"
    "END:VTODO\r\nEND:VCALENDAR\r\n";

TEST_P(SyncSeries, ASeriesMadeHereIsOneResourceAndAnOccurrenceClosedHereAnOverrideInIt) {
    settable({box(oggi, oggi, 70, 1, "Van check")});
    mettiregola(0, "FREQ=WEEKLY;BYDAY=FR");
    Esitosync e = sync();
    ASSERT_TRUE(e.errore.empty()) << e.errore;
    ASSERT_EQ(server.risorse.size(), 1u);
    const std::string href = server.risorse.begin()->first;
    const std::string& la = server.risorse.begin()->second.dati;
    EXPECT_EQ(quante(la, "RRULE:FREQ=WEEKLY;BYDAY=FR\r\n"), 1) << la;
    EXPECT_EQ(quante(la, "BEGIN:VTODO"), 1) << la;

    // The second Friday closed here: the same resource, with an override of that occurrence.
    Occorrenza o;
    ASSERT_TRUE(occorrenza(0, oggi + 7, o));
    o.e.stato = 6;
    mettivariante(0, {oggi + 7, false, o.e});
    e = sync();
    ASSERT_TRUE(e.errore.empty()) << e.errore;
    EXPECT_EQ(e.mandati, 1);
    ASSERT_EQ(server.risorse.size(), 1u);
    const std::string& dopo = server.risorse.at(href).dati;
    EXPECT_EQ(quante(dopo, "RECURRENCE-ID;VALUE=DATE:20261218\r\n"), 1) << dopo;
    EXPECT_EQ(quante(dopo, "STATUS:COMPLETED\r\n"), 1) << dopo;
    EXPECT_EQ(quante(dopo, "RRULE:FREQ=WEEKLY;BYDAY=FR\r\n"), 1) << dopo;
    // Nothing more to say: the next sync sends nothing.
    EXPECT_EQ(sync().mandati, 0);
}

TEST_P(SyncSeries, AnotherProgramsSeriesIsOneItemAndWhatItClosesIsClosedHere) {
    server.risorse["/u/c/bins.ics"] = {"\"b1\"", settimanale};
    settable({});
    Esitosync e = sync();
    ASSERT_TRUE(e.errore.empty()) << e.errore;
    ASSERT_EQ(indice, 1);
    EXPECT_EQ(seriedi(0).regola, "FREQ=WEEKLY;BYDAY=MO");
    EXPECT_EQ(giornoinizio[0], oggi + 3);

    // The other program completes the first Monday as an override of it.
    server.edita("/u/c/bins.ics", "END:VTODO\r\nEND:VCALENDAR",
                 "END:VTODO\r\nBEGIN:VTODO\r\nUID:bins@other\r\nDTSTAMP:20261214T100000Z\r\n"
                 "RECURRENCE-ID;VALUE=DATE:20261214\r\nDTSTART;VALUE=DATE:20261214\r\nDUE;VALUE=DATE:20261214\r\n"
                 "SUMMARY:Bins out\r\nSTATUS:COMPLETED\r\nCOMPLETED:20261214T100000Z\r\nEND:VTODO\r\nEND:VCALENDAR");
    e = sync();
    ASSERT_TRUE(e.errore.empty()) << e.errore;
    EXPECT_EQ(e.ricevuti, 1);
    ASSERT_EQ(indice, 1);
    Occorrenza o;
    ASSERT_TRUE(occorrenza(0, oggi + 3, o));
    EXPECT_EQ(o.e.stato, 6);
    ASSERT_TRUE(occorrenza(0, oggi + 10, o));
    EXPECT_EQ(o.e.stato, 1);

    // Here the next Monday is closed: it goes back in the same resource, the rest as it was.
    o.e.stato = 6;
    mettivariante(0, {oggi + 10, false, o.e});
    e = sync();
    ASSERT_TRUE(e.errore.empty()) << e.errore;
    EXPECT_EQ(e.mandati, 1);
    ASSERT_EQ(server.risorse.size(), 1u);
    const std::string& la = server.risorse.at("/u/c/bins.ics").dati;
    for (const char* riga : {"RRULE:FREQ=WEEKLY;BYDAY=MO\r\n", "X-OTHER-LIST:chores\r\n", "CATEGORIES:HOME\r\n",
                             "RECURRENCE-ID;VALUE=DATE:20261214\r\n", "RECURRENCE-ID;VALUE=DATE:20261221\r\n"})
        EXPECT_GE(quante(la, riga), 1) << riga << la;
    EXPECT_EQ(quante(la, "STATUS:COMPLETED\r\n"), 2) << la;
    EXPECT_EQ(quante(la, "UID:bins@other\r\n"), 3) << la;
}

TEST_P(SyncSeries, ASeriesChangedOnBothSidesInDifferentOccurrencesKeepsBoth) {
    server.risorse["/u/c/bins.ics"] = {"\"b1\"", settimanale};
    settable({});
    ASSERT_TRUE(sync().errore.empty());
    // Here the third Monday is closed; there, the rule ends after the fourth.
    Occorrenza o;
    ASSERT_TRUE(occorrenza(0, oggi + 17, o));
    o.e.stato = 6;
    mettivariante(0, {oggi + 17, false, o.e});
    server.edita("/u/c/bins.ics", "RRULE:FREQ=WEEKLY;BYDAY=MO", "RRULE:FREQ=WEEKLY;COUNT=4;BYDAY=MO");
    const Esitosync e = sync();
    ASSERT_TRUE(e.errore.empty()) << e.errore;
    // The rule and each occurrence are merged as fields: both changes stand, with no copy.
    EXPECT_EQ(e.conflitti, 0);
    EXPECT_EQ(seriedi(0).regola, "FREQ=WEEKLY;COUNT=4;BYDAY=MO");
    ASSERT_TRUE(occorrenza(0, oggi + 17, o));
    EXPECT_EQ(o.e.stato, 6);
    EXPECT_FALSE(occorrenza(0, oggi + 31, o));
    const std::string& la = server.risorse.at("/u/c/bins.ics").dati;
    EXPECT_EQ(quante(la, "RECURRENCE-ID;VALUE=DATE:20261228\r\n"), 1) << la;
    EXPECT_EQ(quante(la, "RRULE:FREQ=WEEKLY;COUNT=4;BYDAY=MO\r\n"), 1) << la;

    // The same occurrence changed both ways: this side's goes out, theirs stays as a concluded copy.
    ASSERT_TRUE(occorrenza(0, oggi + 24, o));
    o.e.righe[0] = "Ours";
    mettivariante(0, {oggi + 24, false, o.e});
    server.edita("/u/c/bins.ics", "END:VTODO\r\nEND:VCALENDAR",
                 "END:VTODO\r\nBEGIN:VTODO\r\nUID:bins@other\r\nDTSTAMP:20261214T100000Z\r\n"
                 "RECURRENCE-ID;VALUE=DATE:20270104\r\nDTSTART;VALUE=DATE:20270104\r\nDUE;VALUE=DATE:20270104\r\n"
                 "SUMMARY:Theirs\r\nEND:VTODO\r\nEND:VCALENDAR");
    EXPECT_EQ(sync().conflitti, 1);
    ASSERT_TRUE(occorrenza(0, oggi + 24, o));
    EXPECT_EQ(o.e.righe[0], "Ours");
}

TEST_P(SyncSeries, AnOccurrenceAnEarlierSyncBroughtInBecomesItsSeries) {
    server.risorse["/u/c/bins.ics"] = {"\"b1\"", settimanale};
    settable({});
    ASSERT_TRUE(sync().errore.empty());
    // As an earlier version left it: the series' next occurrence, a single item.
    const auto dacome = [&] {
        mettiserie(0, Serie{});
        giornoinizio[0] = giornofine[0] = oggi + 10;
        verticale[0] = 170;
        sincronia.accordi.at(0).impronta = improntadi(elementodi(0));
    };
    dacome();
    Esitosync e = sync();
    ASSERT_TRUE(e.errore.empty()) << e.errore;
    EXPECT_EQ(e.mandati, 0);
    EXPECT_EQ(seriedi(0).regola, "FREQ=WEEKLY;BYDAY=MO");
    EXPECT_EQ(giornoinizio[0], oggi + 3);
    EXPECT_EQ(verticale[0], 170);  // this machine's row stays
    EXPECT_EQ(sync().mandati, 0);

    // One changed here since stays as it is, its change kept here.
    dacome();
    riga1[0] = "Edited";
    e = sync();
    EXPECT_EQ(e.mandati, 0);
    EXPECT_EQ(e.tenuti, 1);
    EXPECT_FALSE(ripete(0));
    EXPECT_EQ(riga1[0], "Edited");
}

INSTANTIATE_TEST_SUITE_P(Listings, SyncSeries, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Changes" : "Whole"; });

}  // namespace
}  // namespace nubo

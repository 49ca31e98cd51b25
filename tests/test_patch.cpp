// An item changed here written into the version of another program's resource: only the
// properties of the fields that changed are rewritten, everything else comes back as it came.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "exchange/patch.h"
#include "exchange/splice.h"
#include "exchange/text.h"

namespace nubo {
namespace {

constexpr int oggi = 3267;  // 13 December 2026
// The instant that the tests expect back as DTSTAMP, LAST-MODIFIED and COMPLETED,
// 20261213T120000Z.
constexpr std::int64_t adesso = 1797163200;

// Wraps a body in a calendar with a foreign PRODID, which estranee checks comes back unchanged
// after each patch.
std::string calendario(const std::string& corpo) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Calendar 1.0//EN\r\n" + corpo + "END:VCALENDAR\r\n";
}

// An all-day event at SEQUENCE 2 with a two-row description. It also carries properties the item
// does not own, such as a location, an attendee, a custom X- property and an alarm.
const std::string riunione = calendario(
    "BEGIN:VEVENT\r\nUID:meet-1@other\r\nDTSTAMP:20261201T090000Z\r\nSEQUENCE:2\r\n"
    "DTSTART;VALUE=DATE:20261215\r\nDTEND;VALUE=DATE:20261216\r\nSUMMARY:Team meeting\r\n"
    "DESCRIPTION:Agenda first\\nThen lunch\r\nLOCATION:Sala 3\r\nCATEGORIES:WORK\r\n"
    "ATTENDEE;CN=Anna;PARTSTAT=ACCEPTED:mailto:anna@example.org\r\nURL:https://example.org/m\r\n"
    "X-OTHER-COLOUR:teal\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nTRIGGER:-PT15M\r\n"
    "END:VALARM\r\nEND:VEVENT\r\n");

// A timed event in a zone defined by its own VTIMEZONE and with no SEQUENCE, so a change of day
// must keep the zone and the time of day.
const std::string roma = calendario(
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Rome\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:rome-1@other\r\nDTSTAMP:20261201T090000Z\r\n"
    "DTSTART;TZID=Europe/Rome:20261215T100000\r\nDTEND;TZID=Europe/Rome:20261215T110000\r\n"
    "SUMMARY:Call\r\nGEO:41.9;12.5\r\nEND:VEVENT\r\n");

const std::string greco = calendario(
    "BEGIN:VEVENT\r\nUID:greek-1@other\r\nDTSTAMP:20261201T090000Z\r\nDTSTART;VALUE=DATE:20261215\r\n"
    "SUMMARY:\xce\x9a\xce\xb1\xce\xbb\xce\xb7\xce\xbc\xce\xad\xcf\x81\xce\xb1 \xf0\x9f\x8e\x89\r\n"
    "DESCRIPTION:one\\ntwo\r\nEND:VEVENT\r\n");

// A paragraph of eight rows of eight words, "word01" to "word60": the item shows four and a cut.
std::string parole(int da, int a) {
    std::string t;
    // Joins words with single spaces and pads numbers below 10 with a zero: parole(1, 3) is
    // "word01 word02 word03".
    for (int k = da; k <= a; k++) t += (k > da ? " word" : "word") + std::string(k < 10 ? "0" : "") + std::to_string(k);
    return t;
}
const std::string paragrafo = calendario(
    "BEGIN:VEVENT\r\nUID:long-1@other\r\nDTSTAMP:20261201T090000Z\r\nDTSTART;VALUE=DATE:20261215\r\n"
    "SUMMARY:Long\r\nDESCRIPTION:" +
    parole(1, 60) + "\\nAfter\r\nEND:VEVENT\r\n");

// A to-do that is in process at 40 percent, with a due date and a priority, to be marked
// concluded.
const std::string compito = calendario(
    "BEGIN:VTODO\r\nUID:todo-1@other\r\nDTSTAMP:20261201T090000Z\r\nDUE;VALUE=DATE:20261218\r\n"
    "STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40\r\nPRIORITY:1\r\nSUMMARY:Report\r\nEND:VTODO\r\n");

// A weekly series, which a patch must refuse rather than send without its rule.
const std::string serie = calendario(
    "BEGIN:VEVENT\r\nUID:weekly-1@other\r\nDTSTAMP:20261201T090000Z\r\nDTSTART;VALUE=DATE:20261215\r\n"
    "RRULE:FREQ=WEEKLY\r\nSUMMARY:Weekly\r\nEND:VEVENT\r\n");

// The main component's properties of one name, as lines.
std::string proprieta(const std::string& testo, icalproperty_kind k) {
    // Takes the first VEVENT, or else the first VTODO, and joins the serialized text of every
    // property of kind k. It returns an empty string when there is no such component or property.
    icalcomponent* r = icalparser_parse_string(testo.c_str());
    icalcomponent* c = icalcomponent_get_first_component(r, ICAL_VEVENT_COMPONENT);
    if (!c) c = icalcomponent_get_first_component(r, ICAL_VTODO_COMPONENT);
    std::string s;
    for (icalproperty* p = c ? icalcomponent_get_first_property(c, k) : nullptr; p;
         p = icalcomponent_get_next_property(c, k))
        s += icalproperty_as_ical_string(p);
    icalcomponent_free(r);
    return s;
}

// The same, for everything the item does not own.
std::string estranee(const std::string& testo) {
    // Gathers the properties the item does not own, plus raw substrings for what libical may not
    // list as properties. Comparing the result before and after a patch shows that nothing foreign
    // was lost or added.
    std::string s;
    for (icalproperty_kind k : {ICAL_LOCATION_PROPERTY, ICAL_CATEGORIES_PROPERTY, ICAL_ATTENDEE_PROPERTY,
                                ICAL_URL_PROPERTY, ICAL_GEO_PROPERTY, ICAL_PRIORITY_PROPERTY, ICAL_UID_PROPERTY})
        s += proprieta(testo, k);
    for (const char* parte : {"X-OTHER-COLOUR:teal", "BEGIN:VALARM", "TRIGGER:-PT15M", "BEGIN:VTIMEZONE",
                              "TZOFFSETFROM:+0100", "PRODID:-//Other//Calendar 1.0//EN"})
        if (testo.find(parte) != std::string::npos) s += parte;
    return s;
}

struct Caso {
    const char* nome;
    // A reference to one of the calendars defined at namespace level, which outlive the case
    // table.
    const std::string& versione;
    std::function<void(Elemento&)> cambia;
    std::function<void(const std::string& prima, const std::string& dopo)> verifica;
};

TEST(Patch, OnlyThePropertiesOfTheChangedFieldsAreRewritten) {
    // uguale checks that property k is identical before and after; vale checks that it equals the
    // expected text after.
    const auto uguale = [](icalproperty_kind k) {
        return [k](const std::string& a, const std::string& b) { EXPECT_EQ(proprieta(a, k), proprieta(b, k)); };
    };
    const auto vale = [](icalproperty_kind k, const std::string& atteso) {
        return [k, atteso](const std::string&, const std::string& b) { EXPECT_EQ(proprieta(b, k), atteso); };
    };
    // clang-format off
    const Caso casi[] = {
        {"the first line", riunione, [](Elemento& e) { e.righe[0] = "Team meeting moved"; },
         [&](const std::string& a, const std::string& b) {
             EXPECT_EQ(proprieta(b, ICAL_SUMMARY_PROPERTY), "SUMMARY:Team meeting moved\r\n");
             uguale(ICAL_DESCRIPTION_PROPERTY)(a, b);
             uguale(ICAL_DTSTART_PROPERTY)(a, b);
             EXPECT_EQ(proprieta(b, ICAL_SEQUENCE_PROPERTY), "SEQUENCE:2\r\n");  // only the text changed
         }},
        {"a later line", riunione, [](Elemento& e) { e.righe[2] = "Then coffee"; },
         [&](const std::string& a, const std::string& b) {
             uguale(ICAL_SUMMARY_PROPERTY)(a, b);
             EXPECT_EQ(proprieta(b, ICAL_DESCRIPTION_PROPERTY), "DESCRIPTION:Agenda first\\nThen coffee\r\n");
         }},
        {"the days, all-day", riunione, [](Elemento& e) { e.giornoinizio++, e.giornofine += 2; },
         [&](const std::string&, const std::string& b) {
             // DTSTART moves one day and DTEND two, from 16 to 18, and the changed days raise
             // SEQUENCE from 2 to 3.
             vale(ICAL_DTSTART_PROPERTY, "DTSTART;VALUE=DATE:20261216\r\n")("", b);
             vale(ICAL_DTEND_PROPERTY, "DTEND;VALUE=DATE:20261218\r\n")("", b);
             vale(ICAL_SEQUENCE_PROPERTY, "SEQUENCE:3\r\n")("", b);
         }},
        {"the days, timed in a zone", roma, [](Elemento& e) { e.giornoinizio++, e.giornofine++; },
         [&](const std::string&, const std::string& b) {
             // The zone and the time of day are kept. SEQUENCE, which was absent, starts at 1.
             vale(ICAL_DTSTART_PROPERTY, "DTSTART;TZID=Europe/Rome:20261216T100000\r\n")("", b);
             vale(ICAL_DTEND_PROPERTY, "DTEND;TZID=Europe/Rome:20261216T110000\r\n")("", b);
             vale(ICAL_SEQUENCE_PROPERTY, "SEQUENCE:1\r\n")("", b);
         }},
        {"a line of a text Nubo cannot hold", greco, [](Elemento& e) { e.righe[1] = "uno"; },
         [&](const std::string& a, const std::string& b) {
             uguale(ICAL_SUMMARY_PROPERTY)(a, b);  // Greek and an emoji, as they came
             // Only the changed description row is rewritten; "two" stays as it came.
             vale(ICAL_DESCRIPTION_PROPERTY, "DESCRIPTION:uno\\ntwo\r\n")(a, b);
         }},
        {"a row of a paragraph cut on the last row: its unseen rest stays", paragrafo,
         [](Elemento& e) { e.righe[2] = "changed"; },
         [&](const std::string&, const std::string& b) {
             // righe[0] is the summary, so righe[2] is the description's second row, words 9–16.
             // The rows the item holds are joined by line feeds, while the cut rest (words 25–60)
             // and the "After" line come back unchanged.
             icalcomponent* r = icalparser_parse_string(b.c_str());
             icalcomponent* c = icalcomponent_get_first_component(r, ICAL_VEVENT_COMPONENT);
             EXPECT_EQ(std::string(icalcomponent_get_description(c)),
                       parole(1, 8) + "\nchanged\n" + parole(17, 24) + "\n" + parole(25, 60) + "\nAfter");
             icalcomponent_free(r);
         }},
        {"a to-do concluded", compito, [](Elemento& e) { e.stato = 6; },
         [&](const std::string& a, const std::string& b) {
             // Concluding writes status, percent complete and a completion time taken from adesso,
             // and raises SEQUENCE from absent to 1. The due date stays as it was.
             vale(ICAL_STATUS_PROPERTY, "STATUS:COMPLETED\r\n")(a, b);
             vale(ICAL_PERCENTCOMPLETE_PROPERTY, "PERCENT-COMPLETE:100\r\n")(a, b);
             vale(ICAL_COMPLETED_PROPERTY, "COMPLETED:20261213T120000Z\r\n")(a, b);
             vale(ICAL_SEQUENCE_PROPERTY, "SEQUENCE:1\r\n")(a, b);
             uguale(ICAL_DUE_PROPERTY)(a, b);
         }},
        {"the row and the icon", riunione, [](Elemento& e) { e.verticale = 270, e.tag = 4; },
         [&](const std::string& a, const std::string& b) {
             // Row and icon go into Nubo's own X- properties, and neither text, days nor SEQUENCE
             // change.
             EXPECT_NE(b.find("X-NUBO-ROW:270\r\n"), std::string::npos);
             EXPECT_NE(b.find("X-NUBO-ICON:4\r\n"), std::string::npos);
             for (icalproperty_kind k : {ICAL_SUMMARY_PROPERTY, ICAL_DESCRIPTION_PROPERTY, ICAL_DTSTART_PROPERTY,
                                         ICAL_DTEND_PROPERTY, ICAL_SEQUENCE_PROPERTY})
                 uguale(k)(a, b);
         }},
    };
    // clang-format on
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case reads the version with no earlier item, edits it, and patches it at adesso; an
        // empty reason means the patch succeeded.
        const Lettura l = leggiversione(c.versione, nullptr, oggi);
        ASSERT_TRUE(l.letto) << l.perche;
        Elemento e = l.e;
        c.cambia(e);
        const Rattoppo r = rattoppa(c.versione, e, {}, "", oggi, adesso);
        ASSERT_TRUE(r.perche.empty()) << r.perche;
        c.verifica(c.versione, r.testo);
        // Besides each case's own check, every patch keeps the foreign content, stamps DTSTAMP and
        // LAST-MODIFIED with adesso, and leaves no libical error notes.
        EXPECT_EQ(estranee(r.testo), estranee(c.versione));
        EXPECT_EQ(proprieta(r.testo, ICAL_DTSTAMP_PROPERTY), "DTSTAMP:20261213T120000Z\r\n");
        EXPECT_EQ(proprieta(r.testo, ICAL_LASTMODIFIED_PROPERTY), "LAST-MODIFIED:20261213T120000Z\r\n");
        EXPECT_EQ(r.testo.find("X-LIC-ERROR"), std::string::npos);
        // Read again, it is the item.
        const Lettura dopo = leggiversione(r.testo, &e, oggi);
        ASSERT_TRUE(dopo.letto);
        EXPECT_EQ(dopo.e, e);
    }
}

TEST(Patch, WhatLibicalCannotWriteGoesBackByteForByte) {
    // An escaped comma in a list, a component libical does not know, lines folded their own way,
    // an empty place: only the changed summary's line is new.
    const std::string v = calendario(
        "BEGIN:VEVENT\r\nUID:x@other\r\nDTSTAMP:20261201T090000Z\r\nDTSTART;VALUE=DATE:20261215\r\n"
        "SUMMARY:Old title\r\nCATEGORIES:Rossi\\, Anna,Work\r\nLOCATION:\r\nDESCRIPTION:A long line fol\r\n ded "
        "by the other program\r\nBEGIN:VLOCATION\r\nUID:loc-1\r\nNAME:Sala 3\r\nEND:VLOCATION\r\n"
        "X-OTHER;X-P=1:keep\r\nEND:VEVENT\r\n");
    const Lettura l = leggiversione(v, nullptr, oggi);
    ASSERT_TRUE(l.letto);
    Elemento e = l.e;
    e.righe[0] = "New title";
    const Rattoppo r = rattoppa(v, e, {}, "", oggi, adesso);
    ASSERT_TRUE(r.perche.empty()) << r.perche;
    // Each raw piece must appear byte for byte: the escaped comma, the empty place, the other
    // program's folding, the unknown component, the parameterised X- line and the PRODID.
    for (const char* riga : {"CATEGORIES:Rossi\\, Anna,Work\r\n", "LOCATION:\r\n",
                             "DESCRIPTION:A long line fol\r\n ded by the other program\r\n",
                             "BEGIN:VLOCATION\r\nUID:loc-1\r\nNAME:Sala 3\r\nEND:VLOCATION\r\n",
                             "X-OTHER;X-P=1:keep\r\n", "PRODID:-//Other//Calendar 1.0//EN\r\n"})
        EXPECT_NE(r.testo.find(riga), std::string::npos) << riga << "\n" << r.testo;
    EXPECT_NE(r.testo.find("SUMMARY:New title\r\n"), std::string::npos);
    // The old summary must be gone entirely, not kept next to the new one.
    EXPECT_EQ(r.testo.find("Old title"), std::string::npos);
    EXPECT_EQ(r.testo.find("X-LIC-ERROR"), std::string::npos);
}

TEST(Patch, LibicalsNotesGoInOnePassAsTheSpliceTakesThemOut) {
    // Each text with libical's notes left out as the splice leaves them out: every line of that
    // name, folded ones whole, at any depth, and nothing else.
    const std::string nota = "X-LIC-ERROR;X-LIC-ERRORTYPE=VALUE-PARSE-ERROR:No value for DTSTAMP\r\n";
    struct Caso {
        const char* nome;
        std::string testo, atteso;
    };
    const Caso casi[] = {
        {"in the main component, folded",
         calendario("BEGIN:VEVENT\r\nUID:a\r\nX-LIC-ERROR:bad\r\n  line\r\n\tand more\r\n"
                    "SUMMARY:kept\r\nEND:VEVENT\r\n"),
         calendario("BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:kept\r\nEND:VEVENT\r\n")},
        {"in the calendar, an alarm and a changed occurrence",
         calendario(nota + "BEGIN:VEVENT\r\nUID:a\r\nBEGIN:VALARM\r\n" + nota +
                    "END:VALARM\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:a\r\nRECURRENCE-ID:20261215T090000Z\r\n" + nota +
                    "END:VEVENT\r\n"),
         calendario("BEGIN:VEVENT\r\nUID:a\r\nBEGIN:VALARM\r\nEND:VALARM\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                    "RECURRENCE-ID:20261215T090000Z\r\nEND:VEVENT\r\n")},
        {"in small letters, with line feeds alone",
         "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:t\nx-lic-error:bad\nEND:VTODO\nEND:VCALENDAR\n",
         "BEGIN:VCALENDAR\nBEGIN:VTODO\nUID:t\nEND:VTODO\nEND:VCALENDAR\n"},
        {"names alike and a folded line that reads like one",
         calendario(
             "BEGIN:VEVENT\r\nUID:a\r\nX-LIC-ERRORS:other\r\nDESCRIPTION:a\r\n X-LIC-ERROR:text\r\nEND:VEVENT\r\n"),
         calendario(
             "BEGIN:VEVENT\r\nUID:a\r\nX-LIC-ERRORS:other\r\nDESCRIPTION:a\r\n X-LIC-ERROR:text\r\nEND:VEVENT\r\n")},
    };
    // innesta given no pieces and senzanote must both drop exactly the same lines. The last case
    // shows that a longer name and a continuation line beginning with X-LIC-ERROR are not removed.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::string giuntato;
        ASSERT_TRUE(innesta(c.testo, {}, giuntato));
        EXPECT_EQ(giuntato, c.atteso);
        EXPECT_EQ(senzanote(c.testo), c.atteso);
    }
}

TEST(Patch, ALinkToAnItemNotHereStaysAndOneTakenAwayHereGoes) {
    // The item has no link here, for the parent lives in another calendar (or was unlinked here).
    const std::string v = calendario(
        "BEGIN:VTODO\r\nUID:child@other\r\nDTSTAMP:20261201T090000Z\r\nDUE;VALUE=DATE:20261218\r\n"
        "SUMMARY:Child\r\nRELATED-TO:parent@other\r\nEND:VTODO\r\n");
    const Lettura l = leggiversione(v, nullptr, oggi);
    ASSERT_TRUE(l.letto);
    Elemento e = l.e;
    e.giornofine++;
    struct Link {
        const char* nome;
        bool noto;              // the parent is an item here
        const char* collegato;  // what the item links to here
        const char* atteso;     // the resource's RELATED-TO after
    };
    // Each case is whether the parent UID is an item here, what the item links to here, and the
    // expected RELATED-TO. An unknown parent keeps its link; a known parent is removed when
    // unlinked and replaced when relinked.
    for (const Link& k : {Link{"the parent lives elsewhere", false, "", "RELATED-TO:parent@other\r\n"},
                          Link{"unlinked here", true, "", ""},
                          Link{"linked to another here", true, "other@other", "RELATED-TO:other@other\r\n"}}) {
        SCOPED_TRACE(k.nome);
        // The callback answers, for a UID, whether that item exists here.
        const Rattoppo r = rattoppa(v, e, {}, k.collegato, oggi, adesso, [&](const std::string&) { return k.noto; });
        ASSERT_TRUE(r.perche.empty()) << r.perche;
        EXPECT_EQ(proprieta(r.testo, ICAL_RELATEDTO_PROPERTY), k.atteso);
        // The due date moves from the 18th to the 19th in every case, whatever happens to the
        // link.
        EXPECT_EQ(proprieta(r.testo, ICAL_DUE_PROPERTY), "DUE;VALUE=DATE:20261219\r\n");
    }
}

TEST(Patch, ASeriesIsNeverSentWithoutItsRule) {
    const Lettura l = leggiversione(serie, nullptr, oggi);
    ASSERT_TRUE(l.letto);
    Elemento e = l.e;
    e.righe[0] = "Changed here";
    const Rattoppo r = rattoppa(serie, e, {}, "", oggi, adesso);
    // A patch to a series is refused: it flags the series, sends no text, and gives a reason.
    EXPECT_TRUE(r.serie);
    EXPECT_TRUE(r.testo.empty());
    EXPECT_FALSE(r.perche.empty());
}

TEST(Patch, AVersionThatCannotBeReadGivesNothingToSend) {
    // An empty text, text that is not a calendar, and a calendar holding only a VJOURNAL all yield
    // no text and a reason.
    for (const std::string& v :
         {std::string(""), std::string("garbage"), calendario("BEGIN:VJOURNAL\r\nEND:VJOURNAL\r\n")}) {
        const Rattoppo r = rattoppa(v, Elemento{}, {}, "", oggi, adesso);
        EXPECT_TRUE(r.testo.empty());
        EXPECT_FALSE(r.perche.empty());
    }
}

}  // namespace
}  // namespace nubo

// The text table: every text Nubo shows apart from item texts, error codes, numbers and a few
// short labels, in the language chosen for the run.
#pragma once

#include <string>

namespace nubo {

// Languages of the text table.
constexpr int italiano = 1, inglese = 2;
// The language when neither the command line nor the locale names one: NUBO_LANGUAGE, a build setting.
constexpr int linguacompilazione = NUBO_LANGUAGE;
static_assert(linguacompilazione == italiano || linguacompilazione == inglese,
              "NUBO_LANGUAGE is 1 (Italian) or 2 (English): fix the CMake cache variable");

// The language of the run, italiano or inglese: set by main before start-up (app/language.h), kept
// by a start-up, which builds the table in it; a test fixture sets it for each test.
extern int linguascelta;

constexpr int numerotesti = 145;
extern std::string lingua[numerotesti];

// Entries of the undo line and the find field.
constexpr int testoannullato = 38, testoripristinato = 39;                    // "Undo: ", "Redo: "
constexpr int testoaggiunto = 40, testomodificato = 41, testocollegato = 42;  // what the step did
constexpr int testoconcluso = 43, testospostato = 44, testoriga = 45;
constexpr int testotrova = 46, testonessuno = 47;  // "find:", "no match"
constexpr int testoentro = 48;                     // "due ": the time a to-do is due, in the enlarged view
// How an item repeats: "every 2 weeks: Mon Thu, until 1 mar. 2027".
constexpr int testoogni = 49;         // "every "
constexpr int testopassi = 50;        // the steps, one and many: day, days, week, weeks, month, ..., years
constexpr int testoilgiorno = 58;     // ", day ": a month's day
constexpr int testofinoal = 59;       // ", until "
constexpr int testovolte = 60;        // " times"
constexpr int testoaltraregola = 61;  // a rule from another calendar that the words do not tell
constexpr int testoordinali = 62;     // "1st" .. "4th", "last": a weekday of the month
constexpr int testononripete = 67;    // "does not repeat"
constexpr int testosempre = 68;       // "for ever"
// The day's reminder: its title after "Nubo", its counts (one and many), the settings row.
constexpr int testofoglio = 69;       // ", sheet "
constexpr int testoscade = 70;        // " due today", one and many
constexpr int testoscaduto = 72;      // " overdue", one and many
constexpr int testoinizia = 74;       // " starts today", one and many
constexpr int testoricordoalle = 76;  // "daily reminder at "
constexpr int testoricordospento = 77;
// Calendar files dropped on the board: the undo line's "import of", the line saying what came in
// ("Imported 3 items; a.ics not imported: it is not a calendar (+2 more)") or why nothing did.
constexpr int testoimportazione = 78;
constexpr int testoelemento = 79;       // "item", one and many
constexpr int testoimportati = 81;      // "Imported ", one and many
constexpr int testononimportato = 83;   // " not imported: "
constexpr int testoniente = 84;         // "Nothing imported: ", then why
constexpr int testoconeditor = 85;      // the editor is open
constexpr int testosolalettura = 86;    // the data folder could not be locked
constexpr int testononletto = 87;       // the sheet shown could not be read
constexpr int testosenzaidentita = 88;  // the data folder's identity can be neither read nor made
constexpr int testorifiuti = 89;        // why a file was refused, in the order of Rifiuto from illeggibile
constexpr int testoaltri = 94;          // " more)": further files refused
// What the sync did, shown when the sync mark is pointed at; %1, %2, %3 stand for what varies.
constexpr int testosincronizzato = 95;    // "Synced %1: %2 in, %3 out"
constexpr int testoadesso = 96;           // "just now"
constexpr int testounminuto = 97;         // "a minute ago"
constexpr int testominuti = 98;           // "%1 minutes ago"
constexpr int testoalle = 99;             // "at %1": a time of day
constexpr int testosincronizzando = 100;  // "Syncing"
constexpr int testononinlinea = 101;      // "Offline since %1"
constexpr int testopassword = 102;        // "The password was not accepted"
constexpr int testononcalendario = 103;   // "This address is not a calendar"
constexpr int testocertificato = 104;     // "The server's certificate is not trusted"
constexpr int testoguastoserver = 105;    // "The server failed: %1"
constexpr int testosyncfermo = 106;       // "Sync stopped: %1"
// The sync set-up: the settings row, the form's title, fields and buttons, and what it says.
constexpr int testorigasync = 107;          // "sync with a calendar server"
constexpr int testotitolosync = 108;        // "Sync sheet %1 with a CalDAV calendar server"
constexpr int testocampi = 109;             // "address", "user", "password"
constexpr int testobottoni = 112;           // "CONNECT", "OFF", "CANCEL"
constexpr int testoverifico = 115;          // the check is under way
constexpr int testoindirizzosync = 116;     // not an http:// or https:// address
constexpr int testocredenziali = 117;       // the user or the password is missing
constexpr int testobarra = 118;             // a | the sync file cannot keep
constexpr int testoinchiaro = 119;          // plain http to another machine: confirm
constexpr int testosenzaportachiavi = 120;  // no keyring: confirm the password file
constexpr int testononrisponde = 121;       // "The server did not answer"
constexpr int testoverificafallita = 122;   // "The check failed: %1"
constexpr int testononsalvato = 123;        // the sync file or the password file cannot be written
// The quick-add field: its label, and the kinds its line above names.
constexpr int testonuovo = 124;  // "new:"
constexpr int testotipi = 125;   // "job", "note", "stuff"
// The keys' help: its title, then a line a key, "keys\twhat they do".
constexpr int testotasti = 128;
constexpr int righeaiuto = 16;

// "3 items": a count of items in words.
std::string quantielementi(int n);

// Fills lingua in linguascelta.
void costruiscilingua();
// Every entry empty again, as before start-up; linguascelta stays.
void resetlingua();

}  // namespace nubo

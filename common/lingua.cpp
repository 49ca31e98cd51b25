/*
 * Holds the run's text table and fills it from one of two compiled-in string arrays, Italian and
 * English, kept in the same order so each text constant in the header names the same sentence in
 * both. costruiscilingua copies the chosen array into lingua according to linguascelta. Until it
 * runs, every entry is an empty string, and resetlingua returns the table to that state. Readers
 * such as quantielementi go through lingua, so they give the chosen language only after
 * costruiscilingua has run. The static_assert ties both arrays to numerotesti, so the build fails
 * when either list is longer or shorter.
 */
#include "common/lingua.h"

#include <iterator>

namespace nubo {

// Starts at the build's language. It is not part of the table, so clearing the table leaves
// whatever value main or a test fixture put here.
int linguascelta = linguacompilazione;
// Each entry is an empty std::string from program start until costruiscilingua copies the texts
// in, so code that reads it earlier gets empty text.
std::string lingua[numerotesti];

namespace {

// clang-format off
const char* const testiitaliani[] = {
    "Domenica", "Lunedi", "Martedi", "Mercoledi", "Giovedi", "Venerdi", "Sabato",
    "gen.", "feb.", "mar.", "apr.", "mag.", "giu.", "lug.", "ago.", "set.", "ott.", "nov.", "dic.",
    "Concluso, ", "Materiale ", "Descrizione:", "materiale", "nota", "telefono/e-mail:",
    "numero giorni", "preventivati", "ritardo", "segnalazione",
    "colori chiari", "dettagli grafici ridotti", "aumenta caselle",
    "premere il tasto destro del mouse per aggiungere un promemoria.",
    "verifica aggiornamenti", "aggiornamento disponibile", "questa e' l'ultima versione",
    "allinea tutti i testi a sinistra", "premere F1-F2-F3 per cambiare foglio",
    "Annullato: ", "Ripristinato: ", "aggiunto", "modificato", "collegato", "concluso", "spostato", "cambiato di riga",
    "trova:", "nessun risultato", "entro le ",
    "ogni ", "giorno", "giorni", "settimana", "settimane", "mese", "mesi", "anno", "anni",
    ", il ", ", fino al ", " volte", "si ripete come dice il suo calendario",
    "1\xb0", "2\xb0", "3\xb0", "4\xb0", "ultimo", "non si ripete", "per sempre",
    ", foglio ", " scade oggi", " scadono oggi", " scaduto", " scaduti", " inizia oggi", " iniziano oggi",
    "promemoria del giorno alle ", "promemoria del giorno: no",
    "importazione di", "elemento", "elementi", "Importato ", "Importati ", " non importato: ", "Niente importato: ",
    "prima chiudere l'editor", "il foglio e' in sola lettura", "il foglio non e' stato letto",
    "la cartella dati non ha un'identita'",
    "non si puo' leggere", "supera i 16 MB", "non e' un calendario", "e' danneggiato o troncato", "il foglio e' pieno",
    " altri)",
    "Sincronizzato %1: %2 ricevuti, %3 inviati", "ora", "un minuto fa", "%1 minuti fa", "alle %1",
    "Sincronizzazione in corso", "Non in linea dalle %1", "La password non \xe8 stata accettata",
    "Questo indirizzo non \xe8 un calendario", "Il certificato del server non \xe8 attendibile",
    "Errore del server: %1", "Sincronizzazione interrotta: %1",
    "sincronizzazione calendario", "Sincronizza il foglio %1 con un server CalDAV",
    "indirizzo", "utente", "password", "COLLEGA", "SPEGNI", "ANNULLA",
    "Verifico il server...", "Scrivi l'indirizzo del calendario, che comincia con https://",
    "Scrivi il nome utente e la password", "L'indirizzo e il nome utente non possono contenere |",
    "Con http semplice la password e gli elementi viaggiano in chiaro: COLLEGA di nuovo per procedere",
    "Qui non c'\xe8 un portachiavi: COLLEGA di nuovo per tenere la password in un file che solo tu puoi leggere",
    "Il server non ha risposto", "Verifica non riuscita: %1",
    "Non si pu\xf2 scrivere nella cartella dati: niente \xe8 stato salvato",
    "nuovo:", "lavoro", "nota", "materiale",
    "Tasti",
    "Tab, Maiusc+Tab\tinquadra la casella dopo, quella prima",
    "Alt + frecce\tinquadra la casella pi\xf9 vicina in quella direzione",
    "Invio\tapre la casella inquadrata",
    "Menu, Maiusc+F10\til suo menu: su, gi\xf9 e Invio scelgono",
    "Esc\tchiude ci\xf2 che \xe8 aperto",
    "Sinistra, Destra, rotella\tun giorno indietro, uno avanti",
    "Home\toggi",
    "Pag su, Pag gi\xf9\tuna settimana indietro, una avanti",
    "Ins, Ctrl+N\tun nuovo elemento",
    "Ctrl+L\taggiunta rapida: \"chiamare Rossi ven\"",
    "Ctrl+F\tcerca nei tre fogli",
    "Ctrl+Z, Ctrl+Y\tannulla, ripristina",
    "F1, F2, F3\tfoglio I, II, III",
    "Ctrl+Invio, Esc\tnell'editor: continua, annulla",
    "Tab, Invio\tnell'editor: campo o pulsante seguente, premerlo",
    "?, Ctrl+/\tquesti tasti"};
// clang-format on

// clang-format off
const char* const testiinglesi[] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "jan.", "feb.", "mar.", "apr.", "may", "jun.", "jul.", "aug.", "sep.", "oct.", "nov.", "dec.",
    "Closed, ", "Item ", "Description:", "stuff", "note", "telephone/e-mail:",
    "estimated", "days", "report", "delay",
    "light theme", "reduce graphic details", "increase boxes",
    "press the right mouse button to add a reminder.",
    "check for updates", "new version available", "no new releases",
    "align all texts on left", "press F1-F2-F3 to change sheet",
    "Undo: ", "Redo: ", "added", "changed", "linked", "closed", "moved", "new row for",
    "find:", "no match", "due ",
    "every ", "day", "days", "week", "weeks", "month", "months", "year", "years",
    ", day ", ", until ", " times", "repeats as its calendar says",
    "1st", "2nd", "3rd", "4th", "last", "does not repeat", "for ever",
    ", sheet ", " due today", " due today", " overdue", " overdue", " starts today", " start today",
    "daily reminder at ", "daily reminder: off",
    "import of", "item", "items", "Imported ", "Imported ", " not imported: ", "Nothing imported: ",
    "close the editor first", "the sheet is read-only", "the sheet could not be read",
    "the data folder has no identity",
    "it cannot be read", "it is larger than 16 MB", "it is not a calendar", "it is damaged or cut off",
    "the sheet is full", " more)",
    "Synced %1: %2 in, %3 out", "just now", "a minute ago", "%1 minutes ago", "at %1",
    "Syncing", "Offline since %1", "The password was not accepted",
    "This address is not a calendar", "The server's certificate is not trusted",
    "The server failed: %1", "Sync stopped: %1",
    "sync with a calendar server", "Sync sheet %1 with a CalDAV calendar server",
    "address", "user", "password", "CONNECT", "OFF", "CANCEL",
    "Checking the server...", "Type the calendar's address, beginning with https://",
    "Type the user name and the password", "The address and the user name cannot hold |",
    "Over plain http the password and the items travel unencrypted: CONNECT again to go on",
    "No keyring runs here: CONNECT again to keep the password in a file only you can read",
    "The server did not answer", "The check failed: %1",
    "The data folder cannot be written: nothing was kept",
    "new:", "job", "note", "stuff",
    "Keys",
    "Tab, Shift+Tab\tframe the next box, the one before",
    "Alt + arrows\tframe the nearest box that way",
    "Enter\topen the framed box",
    "Menu, Shift+F10\tits menu: Up, Down and Enter choose",
    "Esc\tclose what is open",
    "Left, Right, wheel\ta day back, a day on",
    "Home\ttoday",
    "Page Up, Page Down\ta week back, a week on",
    "Insert, Ctrl+N\ta new item",
    "Ctrl+L\tquick add: \"call Rossi fri\"",
    "Ctrl+F\tfind in the three sheets",
    "Ctrl+Z, Ctrl+Y\tundo, redo",
    "F1, F2, F3\tsheet I, II, III",
    "Ctrl+Enter, Esc\tin the editor: continue, cancel",
    "Tab, Enter\tin the editor: next field or button, press it",
    "?, Ctrl+/\tthese keys"};
// clang-format on

// Every entry in both languages: a sentence missing from one would shift all those after it.
static_assert(std::size(testiitaliani) == numerotesti && std::size(testiinglesi) == numerotesti,
              "add each text of the table to both languages, at the same place");

}  // namespace

// Overwrites every entry and touches nothing else, so calling it again after linguascelta changes
// switches the whole table at once.
void costruiscilingua() {
    // Any value other than italiano selects the English array, so an unexpected language number
    // still fills the table rather than leaving it empty.
    const char* const* testi = linguascelta == italiano ? testiitaliani : testiinglesi;
    // Both arrays have exactly numerotesti entries, as the static_assert checks, so i never reads
    // past the end of either.
    for (int i = 0; i < numerotesti; i++) lingua[i] = testi[i];
}

// Picks the singular entry only for exactly one, and the plural entry that follows it for every
// other count: 1 gives "1 item", while 0 gives "0 items" and -2 gives "-2 items". Before
// costruiscilingua the word is empty, so 3 yields "3 " with a trailing space.
std::string quantielementi(int n) { return std::to_string(n) + " " + lingua[testoelemento + (n == 1 ? 0 : 1)]; }

// Empties the strings in place and leaves linguascelta alone, so a later costruiscilingua rebuilds
// the table in the language last chosen.
void resetlingua() {
    for (std::string& t : lingua) t.clear();
}

}  // namespace nubo

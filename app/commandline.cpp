/*
 * Turns the argument list into one Comando in two stages: a loop that reads every argument into
 * local strings and given-flags, then checks in a fixed order that settle how the options combine.
 * The first problem found ends the reading with tipo sbagliato and its message, so later arguments
 * are never looked at. Help and version win over every combination check, but not over an error
 * met in the loop. With no mode option the result stays a window command carrying only the folder,
 * language and scale.
 */
#include "app/commandline.h"

#include <charconv>

#include "common/lingua.h"
#include "platform/network_rules.h"
#include "platform/platform.h"

namespace nubo {

Comando leggicomando(const std::vector<std::string>& argomenti) {
    Comando c;
    std::string esporta, importa, foglio, lingua, scala;
    bool aiuto = false, versione = false, datofoglio = false, datoesporta = false, datoimporta = false;
    bool datalingua = false;
    bool datacartella = false, datourl = false, datoutente = false, datoca = false, imposta = false,
         sincronizza = false, datascala = false, ricordare = false;
    // Marks c wrong and returns a copy of it, so any check can stop parsing with a single return.
    auto sbagliato = [&](const std::string& perche) {
        c.tipo = Comando::Tipo::sbagliato;
        c.errore = perche;
        return c;
    };
    for (size_t i = 0; i < argomenti.size(); i++) {
        std::string nome = argomenti[i], valore;
        const size_t uguale = nome.find('=');
        // Only long options split, at the first '=': "--sheet=2" gives name "--sheet" and value
        // "2", "--user=a=b" gives value "a=b", while "-h=x" stays whole and is refused as unknown.
        const bool conuguale = nome.rfind("--", 0) == 0 && uguale != std::string::npos;
        if (conuguale) {
            valore = nome.substr(uguale + 1);
            nome.resize(uguale);
        }
        // The conditional chain picks which bool a flag sets; giving a flag twice is accepted,
        // since it only sets true again.
        if (nome == "--help" || nome == "-h" || nome == "--version" || nome == "--sync" || nome == "--off" ||
            nome == "--remind") {
            if (conuguale) return sbagliato(nome + " takes no value");
            (nome == "--version"  ? versione
             : nome == "--sync"   ? sincronizza
             : nome == "--off"    ? c.spento
             : nome == "--remind" ? ricordare
                                  : aiuto) = true;
            continue;
        }
        // The collection's address, or none before --off.
        if (nome == "--sync-setup" && !conuguale && (i + 1 >= argomenti.size() || argomenti[i + 1] == "--off")) {
            // Bare --sync-setup, given last or before --off, is the off form; with anything else
            // after it the table below takes that argument as the URL, so "--sync-setup --user x"
            // fails as needing a value.
            imposta = true;
            continue;
        }
        struct Opzione {
            const char* nome;
            std::string* valore;
            bool* dato;
        };
        // Each valued option points at the string it fills and at the flag that records it was
        // given, so a repeat is caught per option.
        const Opzione opzioni[] = {{"--data-dir", &c.cartella, &datacartella},
                                   {"--export-ics", &esporta, &datoesporta},
                                   {"--import-ics", &importa, &datoimporta},
                                   {"--sheet", &foglio, &datofoglio},
                                   {"--sync-setup", &c.url, &datourl},
                                   {"--user", &c.utente, &datoutente},
                                   {"--ca-file", &c.ca, &datoca},
                                   {"--language", &lingua, &datalingua},
                                   {"--scale", &scala, &datascala}};
        const Opzione* o = nullptr;
        for (const Opzione& x : opzioni)
            if (nome == x.nome) o = &x;
        if (!o) {
            // A lone "-" is not taken as an option and is reported as an unexpected argument.
            if (nome.size() > 1 && nome[0] == '-') return sbagliato("unknown option " + nome);
            return sbagliato("unexpected argument \"" + nome + "\"");
        }
        if (*o->dato) return sbagliato(nome + " is given twice");
        if (!conuguale) {
            // In the separate form an argument starting with "--" is the next option, not a value;
            // the "=" form accepts such a value, and "-" is accepted as a value either way.
            if (i + 1 >= argomenti.size() || argomenti[i + 1].rfind("--", 0) == 0)
                return sbagliato(nome + " needs a value");
            valore = argomenti[++i];
        }
        // Catches "--sheet=" and an empty argument after the option.
        if (valore.empty()) return sbagliato(nome + " needs a value");
        *o->valore = valore;
        *o->dato = true;
    }
    // Checked before the language and every combination, so "--help --language fr" still shows the
    // help.
    if (aiuto) {
        c.tipo = Comando::Tipo::aiuto;
        return c;
    }
    if (versione) {
        c.tipo = Comando::Tipo::versione;
        return c;
    }
    if (datalingua) {
        if (lingua != "en" && lingua != "it") return sbagliato("--language takes en or it, not " + lingua);
        c.lingua = lingua == "it" ? italiano : inglese;
    }
    // The off form and the URL form both count as sync setup from here on.
    imposta = imposta || datourl;
    if (datascala) {
        if (datoesporta || datoimporta || imposta || sincronizza)
            return sbagliato(
                "--scale goes with the window, not with --export-ics, --import-ics, --sync-setup or --sync");
        double v = 0;
        // Fixed format plus the end check ask for a plain decimal taking the whole text: "1.50"
        // reads as 1.5 and matches, "1.5x" and "1e0" do not. c.scala stays 0 unless an entry of
        // plat::scales equals the value.
        const auto [fine, errore] =
            std::from_chars(scala.data(), scala.data() + scala.size(), v, std::chars_format::fixed);
        for (float s : plat::scales)
            if (errore == std::errc() && fine == scala.data() + scala.size() && v == s) c.scala = s;
        if (c.scala == 0) return sbagliato("--scale takes 1, 1.25, 1.5, 1.75, 2, 2.5 or 3, not " + scala);
    }
    if (ricordare) {
        // Checked before the mode conflicts, so --remind with any mode option gets this message
        // rather than the one below.
        if (datoesporta || datoimporta || imposta || sincronizza || datofoglio || datascala || c.spento)
            return sbagliato("--remind goes alone, with --data-dir and --language at most");
        c.tipo = Comando::Tipo::ricorda;
        return c;
    }
    // Each bool adds as 0 or 1, so a sum above 1 means two modes were given.
    if (datoesporta + datoimporta + imposta + sincronizza > 1)
        return sbagliato("--export-ics, --import-ics, --sync-setup and --sync cannot be given together");
    if (datofoglio) {
        // Exact text only: "01" or " 1" is refused, and the one digit left becomes 1 to 3 below.
        if (foglio != "1" && foglio != "2" && foglio != "3") return sbagliato("--sheet takes 1, 2 or 3, not " + foglio);
        // A sheet with --sync, or with no mode at all, is refused here.
        if (!datoesporta && !datoimporta && !imposta)
            return sbagliato("--sheet goes with --export-ics, --import-ics or --sync-setup");
        c.foglio = foglio[0] - '0';
    }
    // --user and --ca-file need the URL form; with --off they are refused.
    if ((datoutente || datoca) && !datourl) return sbagliato("--user and --ca-file go with --sync-setup URL");
    // Refuses --off without --sync-setup, and "--sync-setup URL --off".
    if (c.spento && (!imposta || datourl)) return sbagliato("--off goes with --sync-setup alone: --sync-setup --off");
    if (imposta) {
        // Left only for a bare --sync-setup given last.
        if (!c.spento && !datourl) return sbagliato("--sync-setup needs the collection's address, or --off");
        // Said before anything that shows the address: what stands before '@' may be a password.
        if (!net::parseaddress(c.url).userinfo.empty())
            return sbagliato(
                "--sync-setup takes the address without a user name or password in it: give the user with "
                "--user, and the password in the keyring, NUBO_SYNC_PASSWORD or the sync-password file");
        if (!c.spento && !datoutente) return sbagliato("--sync-setup URL needs --user NAME");
        // In the off form these strings are empty, so nothing is found; bytes are tested as
        // unsigned, so those at 128 and above pass.
        for (const std::string* s : {&c.url, &c.utente, &c.ca})
            for (char ch : *s)
                if (ch == '|' || static_cast<unsigned char>(ch) < 32)
                    return sbagliato("--sync-setup, --user and --ca-file cannot hold | or control characters");
        if (!c.spento && !net::parseaddress(c.url).ok)
            return sbagliato("--sync-setup takes an http:// or https:// address, not " + c.url);
        if (!c.spento && c.url.back() != '/') c.url += '/';
        // Sync setup without --sheet takes sheet 1, unlike export, where 0 means all three.
        if (!c.foglio) c.foglio = 1;
        c.tipo = Comando::Tipo::impostasync;
        return c;
    }
    if (sincronizza) {
        c.tipo = Comando::Tipo::sincronizza;
        return c;
    }
    if (datoimporta && !datofoglio) return sbagliato("--import-ics needs --sheet N, the sheet (1, 2 or 3) to add to");
    // The check at 108 leaves at most one of these set; with neither, tipo stays finestra.
    if (datoesporta) {
        c.tipo = Comando::Tipo::esporta;
        c.file = esporta;
    }
    if (datoimporta) {
        c.tipo = Comando::Tipo::importa;
        c.file = importa;
    }
    return c;
}

}  // namespace nubo

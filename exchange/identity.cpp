/*
 * Gives each data folder a lasting random identity of 32 lowercase hex digits, read from its
 * identity file or made and written once. It also turns an identity, a sheet and an index into a
 * UID and back again. uiddi and daluid need the identity that identitacartella returns, and daluid
 * accepts only UIDs whose middle holds two small numbers.
 */
#include "exchange/identity.h"

#include "common/state.h"
#include "platform/platform.h"

namespace nubo {

namespace {

constexpr int cifre = 32;  // 128 random bits

bool identitabuona(const std::string& s) {
    if (s.size() != cifre) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A number of at most six digits, all of `s`.
bool piccolo(const std::string& s, int& v) {
    // Leading zeros are refused so that only the spelling std::to_string writes is matched, and
    // six digits keep v at most 999999.
    if (s.empty() || s.size() > 6 || (s.size() > 1 && s[0] == '0')) return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::string identitacartella(std::string& errore) {
    const std::string file = nellacartella("nubo.identity");
    std::string bytes;
    const int letto = plat::readfile(file, 4096, bytes);
    // A result of 1 gives the file's bytes, 0 leads on to making a new identity, and any other
    // value is reported as unreadable.
    if (letto == 1) {
        while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
        if (identitabuona(bytes)) return bytes;
        errore = file + " is damaged; remove it and Nubo makes a new one (items exported before get new UIDs)";
        return "";
    }
    if (letto != 0) {
        errore = file + " cannot be read";
        return "";
    }
    static const char hex[] = "0123456789abcdef";
    std::string nuova;
    for (int k = 0; k < cifre; k++) nuova.push_back(hex[plat::randomint(0, 15)]);
    // Written whole beside its place first: a cut-off write never leaves half an identity.
    plat::Stream s = plat::openwrite(file + ".new");
    const bool scritto = plat::isopen(s) && plat::writeline(s, nuova);
    if (!(plat::isopen(s) && plat::closestream(s) && scritto && plat::renamefile(file + ".new", file) &&
          plat::syncfolder(path))) {
        plat::deletefile(file + ".new");
        errore = "cannot write " + file;
        return "";
    }
    return nuova;
}

std::string uiddi(const std::string& identita, int foglio, int indice) {
    return identita + "-" + std::to_string(foglio) + "-" + std::to_string(indice) + "@nubo";
}

bool daluid(const std::string& uid, const std::string& identita, int& foglio, int& indice) {
    const std::string fine = "@nubo";
    // The size check asks for at least a dash after the identity, one digit, a dash and one digit.
    // For example, identity-3-17@nubo splits into sheet 3 and index 17.
    if (uid.size() < identita.size() + fine.size() + 4 || uid.compare(0, identita.size(), identita) != 0 ||
        uid[identita.size()] != '-' || uid.compare(uid.size() - fine.size(), fine.size(), fine) != 0)
        return false;
    const std::string mezzo = uid.substr(identita.size() + 1, uid.size() - identita.size() - 1 - fine.size());
    const size_t trattino = mezzo.find('-');
    return trattino != std::string::npos && piccolo(mezzo.substr(0, trattino), foglio) &&
           piccolo(mezzo.substr(trattino + 1), indice);
}

}  // namespace nubo

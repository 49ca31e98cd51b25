// Stable identities for items outside Nubo: each data folder gets a random identity once, kept in
// the file "nubo.identity" in it, and an item's UID is made of that identity, its sheet and its
// index (items are never deleted or reordered). Exporting again gives the same UIDs, and a file
// that comes back updates the items it came from.
#pragma once

#include <string>

namespace nubo {

// The data folder's identity, made and kept the first time it is asked for; "" when it can be
// neither read nor made, with `errore` saying why.
std::string identitacartella(std::string& errore);

std::string uiddi(const std::string& identita, int foglio, int indice);
// The sheet and index a UID made by uiddi() with this identity names; false for any other UID.
bool daluid(const std::string& uid, const std::string& identita, int& foglio, int& indice);

}  // namespace nubo

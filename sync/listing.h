// What the collection holds at the start of a pass: each resource's ETag by its href, from the
// changes since the last sync laid over what the state knew, or from the whole listing where the
// server cannot say what changed.
#pragma once

#include <map>
#include <string>

#include "sync/caldav.h"
#include "sync/state.h"

namespace nubo {

// The resources as href -> ETag ("unknown" where the state forgot one, so that it is fetched),
// and in `token` the server's new sync-token, "" when it gave none. False, with `errore`, when
// neither way worked: a server that gave no answer to the changes is not asked for the listing,
// which would only wait as long again.
bool risorseremote(const Collezione& c, const Statosync& stato, std::map<std::string, std::string>& remoti,
                   std::string& token, std::string& errore);

}  // namespace nubo

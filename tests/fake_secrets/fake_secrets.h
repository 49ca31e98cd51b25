// The fake password store's controls for tests: secrets::lookup reads what set() and
// secrets::store wrote; with the service stopped, lookup finds nothing and store keeps nothing,
// as the real one does where no Secret Service runs. Safe to use from the sync's thread.
#pragma once

#include <string>

namespace fakesecrets {

void set(const std::string& url, const std::string& user, const std::string& password);
void clear();                   // no passwords, the service running
void setrunning(bool running);  // false: as if no Secret Service ran

}  // namespace fakesecrets

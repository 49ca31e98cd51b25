// The fake notification service's controls for tests: what notes::show was asked to show, a
// service that is missing, and a click on the last notification shown.
#pragma once

#include <string>
#include <vector>

namespace fakenotes {

struct Shown {
    std::string title, body;
};
const std::vector<Shown>& shown();
void clear();                   // nothing shown, the service running, no click waiting
void setrunning(bool running);  // false: as if no notification service ran
void click();                   // the user clicks a notification shown: clicked() says so once

}  // namespace fakenotes

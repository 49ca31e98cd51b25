// The fake notification service's controls for tests: what notes::show was asked to show, a
// service that is missing, slow or stops answering, and a click on the last notification shown.
// The service's time is the fake clock's (plat::millisecs()).
#pragma once

#include <string>
#include <vector>

namespace fakenotes {

struct Shown {
    std::string title, body;
    long long when = 0;  // plat::epochseconds() as it was handed to the service
};
// What the service has shown by now, in order.
std::vector<Shown> shown();
void clear();                   // nothing shown, the service running and quick, no click waiting
void setrunning(bool running);  // false: as if no notification service ran: each fails at once
// The service takes `ms` over each notification, one after the other (0: it answers at once).
void setslow(int ms);
// The service shows `n` more notifications, then hangs: each one after fails when the wait for it
// (5 s) runs out.
void answeronly(int n);
void click();  // the user clicks a notification shown: clicked() says so once

}  // namespace fakenotes

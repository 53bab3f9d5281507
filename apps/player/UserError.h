#pragma once

#include <string_view>

namespace Player {

// Logs an error the user can mend (an option, the package, a folder, a file): the message alone,
// without the stack trace an internal fault carries.
void ReportUserError(std::string_view message);

}  // namespace Player

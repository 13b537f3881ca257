// What both programs' --version says after their name and version: who
// holds the copyright, the licence (as LICENSE gives them) and that there is
// no warranty.
#ifndef SWLEDIT_SERVICES_FAILURE_VERSION_NOTICE_H_
#define SWLEDIT_SERVICES_FAILURE_VERSION_NOTICE_H_

#include <string_view>

inline constexpr std::string_view kVersionNotice =
    "Copyright (C) 2026 the swledit authors\n"
    "License MIT: <https://opensource.org/licenses/MIT>\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

#endif  // SWLEDIT_SERVICES_FAILURE_VERSION_NOTICE_H_

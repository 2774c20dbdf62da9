// The names resource as read: its "names", in file order.
#pragma once

#include <string>
#include <vector>

namespace Tovik::Common {

struct NamesList {
    std::vector<std::string> names;
};

}  // namespace Tovik::Common

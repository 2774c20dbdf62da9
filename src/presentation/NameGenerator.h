// Random names from the names resource "Texts/NamesList" ({"names": ["Ada", ...]}), read on first
// use and kept for the rest of the run.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "presentation/NamesList.h"

namespace Tovik::Common {

class NameGenerator {
  public:
    static constexpr const char* kResource = "Texts/NamesList";

    // One name of the list, each equally likely. With no names (an empty or unreadable list) it
    // logs an error and gives an empty name.
    static std::string GetRandomName();
    // `nbNames` different entries of the list, in the order drawn; none for 0 or less. Throws
    // std::out_of_range "Asking for more random names than there actually are!" when the list
    // is shorter.
    static std::vector<std::string> GetRandomNames(int nbNames);

    // Tests only: the next use reads the resource again, as at the start of a run.
    static void ForgetNamesList() { namesList.reset(); }

  private:
    static const NamesList& CurrentNamesList();

    static inline std::optional<NamesList> namesList;
};

}  // namespace Tovik::Common

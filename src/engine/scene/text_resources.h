// Text resources: files the game reads whole by a resource path, kept under the assets folder's
// resources/ ("Texts/NamesList" is resources/Texts/NamesList.json, else .txt). The folder is the
// open asset store's, else the built-in assets.
//
// A resource path is relative, with '/' between its parts, and never leaves resources/. A file
// larger than kMaxBytes is refused.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/service.h"

namespace engine {

class TextResources : public Service {
  public:
    using Service::Service;

    static constexpr std::size_t kMaxBytes = 1 << 20;

    // The whole text of the resource. False with `error` (naming the path and why) when the path
    // is refused, no file has it, or it cannot be read.
    bool load(const std::string& path, std::string& text, std::string& error);

    // Where resource paths start from.
    std::filesystem::path folder() const;
};

}  // namespace engine

// Reading a description file as JSON, with parse errors placed by line and column.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Reads and parses `path`. On failure answers false with `error` saying why ("line 3, column 7:
// ..."), without naming the file: callers name it as their readers know it.
// Only a regular file is read, and at most limits::kDescriptionBytes of it.
bool readJsonFile(const std::filesystem::path& path, nlohmann::json& out, std::string& error);
// The reading half of readJsonFile: the file's bytes, with the same refusals. `notRegular`, when
// given, is set when the refusal is that there is no regular file at `path`.
bool readDescriptionText(const std::filesystem::path& path, std::string& text, std::string& error,
                         bool* notRegular = nullptr);

// Parses description text as readJsonFile does, with the same nesting limit and errors.
bool parseDescription(const std::string& text, nlohmann::json& out, std::string& error);

// A name that stands for one file of a folder: no separators, not "." or "..", not empty.
bool isPlainName(const std::string& name);

}  // namespace engine
